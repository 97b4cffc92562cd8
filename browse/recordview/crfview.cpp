#include "recordview/crfview.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/ztvaswidget.h"
#include "model/field.h"
#include "recordview/datawidget.h"
#include "records/displaycolors.h"
#include "records/keytexts.h"
#include "widgets/filedialogs.h"
#include "widgets/mesgform.h"

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardPaths>

QRect CrfView::lastRequestedRect;

namespace {

// The folder snapshots are proposed in, kept for the program's run.
QString &snapshotFolder()
{
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return folder;
}

} // namespace

CrfView::CrfView(QWidget *parent)
    : QScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    applyDisplayPalette();
    resize(864, 1100);
    m_resetTimer.setSingleShot(true);
    connect(&m_resetTimer, &QTimer::timeout, this, &CrfView::slotResetClick);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CrfView::slotResetClick);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CrfView::slotResetClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_fileAsker = [this](const QString &title, const QString &proposed) {
        return askSaveFileName(this, title, proposed, QString());
    };
}

CrfView::~CrfView() = default;

void CrfView::setStudy(Study *study)
{
    m_study = study;
    auto *canvas = new DataWidget(study, this);
    canvas->canvasMode = DataWidget::PageOnlyMode;
    canvas->setFocusPolicy(Qt::NoFocus);
    connect(canvas, &DataWidget::DrawImageDone, this, &CrfView::slotShowCRF);
    connect(canvas, &DataWidget::CRFisAvailable, this, &CrfView::CRFisAvailable);
    connect(canvas, &DataWidget::HD300Available, this, &CrfView::HD300Available);
    setWidget(canvas);
    m_canvas = canvas;
    m_zoom = 1.0;
    lastRequestedRect = QRect();
}

void CrfView::showImage(const QString &imageName, QList<QRect> *blindedRects)
{
    lastRequestedRect = QRect();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    m_imageName = imageName;
    if (isImageId(imageName) && m_study) {
        const double stored = m_study->imageScale(imageName);
        m_zoom = stored > 0 ? stored : 1.0;
    }
    if (!m_canvas)
        return;
    m_measuredEditor = nullptr;
    m_record = nullptr;
    m_canvas->setRevealBlinded(m_revealBlinded);
    m_canvas->setBlindedRects(blindedRects);
    m_canvas->showPageImage(imageName);
}

void CrfView::showRecord(Record *record, QList<QRect> *blindedRects)
{
    lastRequestedRect = QRect();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    if (record && record == m_record)
        return;
    m_measuredEditor = nullptr;
    m_record = record;
    m_imageName = record && record->fieldCount() > 0 ? record->imageId() : QString();
    if (isImageId(m_imageName) && m_study) {
        const double stored = m_study->imageScale(m_imageName);
        m_zoom = stored > 0 ? stored : 1.0;
    }
    if (!m_canvas)
        return;
    m_canvas->setRevealBlinded(m_revealBlinded);
    m_canvas->setBlindedRects(blindedRects);
    m_canvas->showRecordImage(record);
}

void CrfView::retainPosition(int x, int y)
{
    m_retainedX = x;
    m_retainedY = y;
}

void CrfView::restorePageZoom()
{
    if (m_canvas)
        m_canvas->restorePageZoom();
}

void CrfView::applyDisplayPalette()
{
    const int scheme = displayColors().scheme;
    const QColor colour = scheme == 0 ? QColor(Qt::black) : QColor(252, 252, 252);
    applyAreaPalette(this, colour);
    const QPalette shade = palette();
    if (m_canvas) {
        m_canvas->setPalette(shade);
        m_canvas->setAutoFillBackground(true);
        m_canvas->setBackgroundRole(QPalette::Base);
        m_canvas->applyDisplayColors();
    }
}

void CrfView::applyAreaPalette(QAbstractScrollArea *area, const QColor &colour)
{
    QPalette shade = area->palette();
    shade.setBrush(QPalette::Base, colour);
    shade.setBrush(QPalette::Window, colour);
    area->setPalette(shade);
    area->viewport()->setPalette(shade);
    area->viewport()->setAutoFillBackground(true);
}

void CrfView::slotBackgroundChanged()
{
    applyDisplayPalette();
}

double CrfView::pageScale() const
{
    const double c = m_canvas ? m_canvas->height() / 1100.0 : 1.0;
    return c > 1.0 ? c : 1.0;
}

QPoint CrfView::scrollTarget(const QRect &rect, const QSize &viewport, int canvasHeight)
{
    const double c = canvasHeight / 1100.0 > 1.0 ? canvasHeight / 1100.0 : 1.0;
    int x = rect.x();
    int y = rect.y();
    if (c > 1.0) {
        const auto shift = [](int value, int extent) {
            if (value > extent / 2)
                return value + 50;
            if (value > extent / 3)
                return value + 40;
            if (value > extent / 4)
                return value + 30;
            if (value > extent / 5)
                return value + 20;
            return value;
        };
        x = shift(x, viewport.width());
        y = shift(y, viewport.height());
    }
    return QPoint(int(x * c), int((y + 50) * c));
}

void CrfView::slotEnsureRectVisible(QRect rect)
{
    lastRequestedRect = rect;
    if (!rect.isValid())
        return;
    const QSize area = viewport()->size();
    const double c = pageScale();
    const QPoint target = scrollTarget(rect, area, m_canvas ? m_canvas->height() : 1100);
    const int xMargin = qMin(int((rect.width() + 20) * c), area.width() - 20);
    const int yMargin = qMin(int((rect.height() + 20) * c), area.height() - 20);
    ensureVisible(target.x(), target.y(), xMargin, yMargin);
}

void CrfView::slotScrollVertical(int value)
{
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(int(value * pageScale()));
}

void CrfView::slotScrollHorizontal(int value)
{
    if (horizontalScrollBar()->isVisible())
        horizontalScrollBar()->setValue(int(value * pageScale()));
}

void CrfView::slotShowCRF()
{
    const double c = pageScale();
    if (m_retainedX > 0 || m_retainedY > 0) {
        horizontalScrollBar()->setValue(int(m_retainedX * c));
        verticalScrollBar()->setValue(int(m_retainedY * c));
    } else if (isVisible() && lastRequestedRect.isValid()) {
        slotEnsureRectVisible(lastRequestedRect);
    }
}

void CrfView::slotZoom(double factor)
{
    if (!m_canvas)
        return;
    m_canvas->zoomBy(factor);
    m_zoom = m_canvas->pageZoom;
}

void CrfView::slotSnapshot()
{
    if (!isImageId(m_imageName) || !m_study)
        return;
    QString extension;
    const QByteArray *bytes = m_study->getImageData(m_imageName, extension);
    QString proposed = snapshotFolder() + QLatin1Char('/')
        + QString(m_imageName).replace(QLatin1Char('/'), QLatin1Char('_'));
    if (!extension.isEmpty())
        proposed = QStringLiteral("%1.%2").arg(proposed, extension);
    const QString title = tr("%1 - Save File").arg(QStringLiteral("ZTbrowse"));
    const QString path = m_fileAsker(title, proposed);
    if (path.isEmpty())
        return;
    if (bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
            showCritical(this, title, tr("Error: unable to write to file:<br>%1").arg(path.toHtmlEscaped()));
    }
    snapshotFolder() = QFileInfo(path).absolutePath();
}

// ---- scale measurement ----------------------------------------------------------------------

bool CrfView::measuredValue(int start, int mark, int end, int minimum, int maximum, bool reversed, bool vertical,
                            double *value)
{
    if (start <= 0 || mark < start || end < mark || end <= start)
        return false;
    const double low = qMin(minimum, maximum);
    const double high = qMax(minimum, maximum);
    const double offset = double(mark - start) / double(end - start) * (high - low);
    double result = reversed ? high - offset : low + offset;
    if (vertical)
        result = (high + low) - result;
    *value = result;
    return true;
}

void CrfView::slotResetClick()
{
    m_resetTimer.stop();
    for (int i = 0; i < 3; ++i) {
        m_clicks[i] = 0;
        m_marks[i] = QPoint();
    }
    if (m_canvas)
        m_canvas->setMarks(QPoint(), QPoint(), QPoint());
}

void CrfView::mousePressEvent(QMouseEvent *event)
{
    measureClick(event->position().toPoint(), event->globalPosition().toPoint());
    QScrollArea::mousePressEvent(event);
}

void CrfView::measureClick(const QPoint &viewportPos, const QPoint &globalPos)
{
    FieldWidget *widget = currentFieldWidget();
    const bool measuring = widget && widget->widgetType == FieldWidget::Scale && widget->missingValue().isEmpty()
        && widget->isEditorEnabled() && !widget->isReadOnly(false) && widget->isInputEnabled()
        && !widget->editorState() && m_canvas;
    if (!measuring) {
        slotResetClick();
        return;
    }
    ZTvasWidget *editor = widget->vasEditor;
    if (!editor) {
        slotResetClick();
        return;
    }
    if (editor != m_measuredEditor) {
        if (m_measuredEditor)
            slotResetClick();
        m_measuredEditor = editor;
    }
    const int coordinate = editor->vertical ? globalPos.y() : globalPos.x();
    const QPoint mark = m_canvas->mapFrom(viewport(), viewportPos);
    if (m_clicks[0] <= 0) {
        m_clicks[0] = coordinate;
        m_marks[0] = mark;
        m_canvas->setMarks(m_marks[0], QPoint(), QPoint());
        return;
    }
    if (m_clicks[1] <= 0) {
        m_marks[1] = mark;
        m_clicks[1] = coordinate;
        if (m_clicks[1] < m_clicks[0]) {
            slotResetClick();
            return;
        }
        m_canvas->setMarks(m_marks[0], m_marks[1], QPoint());
        return;
    }
    m_clicks[2] = coordinate;
    double value = 0;
    if (!measuredValue(m_clicks[0], m_clicks[1], m_clicks[2], widget->field->getScaleMinimum(),
                       widget->field->getScaleMaximum(), editor->reversed, editor->vertical, &value)) {
        slotResetClick();
        return;
    }
    editor->setValueFromImage(QString::number(value, 'g', 6));
    m_marks[2] = mark;
    m_canvas->setMarks(m_marks[0], m_marks[1], m_marks[2]);
    for (int i = 0; i < 3; ++i) {
        m_clicks[i] = 0;
        m_marks[i] = QPoint();
    }
    m_resetTimer.start(5000);
}
