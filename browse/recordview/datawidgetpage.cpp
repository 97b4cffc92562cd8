// The page-only mode of the page canvas: a page image alone, by image id or
// as the image of a record, zoomable, with the marks of a scale measurement.
#include "recordview/datawidget.h"

#include "model/study.h"
#include "records/record.h"
#include "records/keytexts.h"

void DataWidget::showPageImage(const QString &name)
{
    hd300 = false;
    widthRatio = 1.0;
    m_record = nullptr;
    canvasMode = PageOnlyMode;
    imageName = name;
    Q_EMIT HD300Available(false);
    if (isImageId(name)) {
        Q_EMIT CRFisAvailable(true);
        if (parentWidget() && !parentWidget()->isVisible())
            return;
    } else {
        imageName.clear();
        Q_EMIT CRFisAvailable(false);
    }
    const double stored = m_study ? m_study->imageScale(imageName) : 0.0;
    if (stored > 0) {
        pageZoom = stored;
        fitPending = false;
    } else {
        fitPending = true;
    }
    loadPageImage();
}

void DataWidget::showRecordImage(Record *record)
{
    for (QPoint &mark : m_marks)
        mark = QPoint();
    const QString name = record && record->fieldCount() > 0 ? record->imageId() : QString();
    showPageImage(name);
    m_record = record;
}

void DataWidget::zoomBy(double factor)
{
    if (canvasMode != PageOnlyMode)
        return;
    pageZoom = factor == 1.0 ? 1.0 : pageZoom * factor;
    repaint();
    if (m_study)
        m_study->setImageScale(imageName, pageZoom);
}

void DataWidget::restorePageZoom()
{
    if (canvasMode != PageOnlyMode || !m_study)
        return;
    const double stored = m_study->imageScale(imageName);
    if (stored > 0) {
        pageZoom = stored;
        fitPending = false;
        repaint();
    }
}

void DataWidget::setMarks(const QPoint &m1, const QPoint &m2, const QPoint &m3)
{
    m_marks[0] = m1;
    m_marks[1] = m2;
    m_marks[2] = m3;
    applyDisplayColors();
}
