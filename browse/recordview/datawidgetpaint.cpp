// Painting of the page canvas: the form image at its page size, the frames in
// each field's fill colour, the measurement marks, the web-style header band
// and the query badge of the focus field.
#include "recordview/datawidget.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/zttextwidget.h"
#include "model/field.h"
#include "model/pagemap.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/displaycolors.h"
#include "records/edcuserperm.h"
#include "records/record.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

QRect unionOf(const Field *field)
{
    QRect all;
    for (const QRect &box : field->rects())
        all = all.united(box);
    return all;
}

// The divisor of a colour background: 300-dpi and 200-dpi scans are shown at
// the size of the 100-dpi form.
int backgroundDivisor(int dpi, const QSize &size)
{
    if (dpi >= 300)
        return 3;
    if (dpi >= 200)
        return 2;
    const int larger = qMax(size.width(), size.height());
    return larger > 3000 ? 3 : (larger > 2000 ? 2 : 1);
}

QSize atLeastPage(const QSize &size)
{
    return QSize(size.width() > 884 ? size.width() : 884, size.height() > 1100 ? size.height() : 1100);
}

} // namespace

QSize DataWidget::pageSizeFor(const QPixmap &pixmap)
{
    if (canvasMode == PageOnlyMode) {
        const int dpi = m_study->imageDpi(imageName);
        const bool high = m_study->isHighResolution(imageName);
        const double stored = m_study->imageScale(imageName);
        if (high != hd300 || (dpi >= 300 && !hd300)) {
            hd300 = high;
            Q_EMIT HD300Available(high);
            if (stored > 0 && dpi > 0) {
                if (dpi >= 300 && !high) {
                    pageZoom = stored * 3;
                    m_study->setImageScale(imageName, pageZoom);
                    m_study->setImageDpi(imageName, 102);
                } else if (dpi < 300 && high) {
                    pageZoom = stored / 3;
                    m_study->setImageScale(imageName, pageZoom);
                }
            }
        }
        if (stored > 0) {
            fitPending = false;
        } else if (fitPending && pixmap.height() > pixmap.width()) {
            pageZoom = pixmap.width() > 864 ? 864.0 / pixmap.width() : 1.0;
            fitPending = false;
        }
        return atLeastPage(QSize(int(pixmap.width() * pageZoom), int(pixmap.height() * pageZoom)));
    }
    if (imageName.contains(QLatin1String("ZTbkgd"))) {
        const int divisor = backgroundDivisor(m_study->imageDpi(imageName), pixmap.size());
        return atLeastPage(pixmap.size() / divisor);
    }
    return atLeastPage(pixmap.size());
}

void DataWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    imageTimer.stop();
    if (webLayout)
        helpRect = QRect();
    QPainter painter(this);
    if (!imageName.isEmpty() && m_study)
        paintPage(painter);
    if (canvasMode == PageOnlyMode)
        paintMarks();
    if (drawWebHeader && webLayout)
        paintWebHeader(painter);
    if (webLayout)
        return;
    if (canvasMode != PageOnlyMode)
        paintQueryBadge(painter);
}

void DataWidget::paintPage(QPainter &painter)
{
    QColor foreground;
    QColor background;
    requestColors(&foreground, &background);
    const QPixmap pixmap = m_study->getCrfPixmap(imageName, foreground, background);
    QSize page(884, 1100);
    if (!pixmap.isNull())
        page = pageSizeFor(pixmap);
    if (canvasMode != PageOnlyMode && textHeightsPending && !m_fields.isEmpty()) {
        for (FieldWidget *widget : std::as_const(m_fields)) {
            if (widget->widgetType == FieldWidget::TextBox)
                widget->clipTextToPage(page.height());
        }
        textHeightsPending = false;
    }
    if (size() != page) {
        if (parentWidget())
            parentWidget()->resize(page);
        resize(page);
    }
    if (pixmap.isNull()) {
        imageMissing = true;
        return;
    }
    const DisplayColors &colours = displayColors();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(colours.scheme == 0 ? QBrush(Qt::black) : QBrush(QColor(252, 252, 252)));
    painter.setPen(colours.isDark() ? colours.colors[5] : QColor(Qt::black));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (canvasMode == PageOnlyMode) {
        painter.save();
        painter.scale(pageZoom, pageZoom);
        painter.drawPixmap(0, 0, pixmap);
        painter.restore();
    } else if (imageName.contains(QLatin1String("ZTbkgd"))) {
        const double factor = 1.0 / backgroundDivisor(m_study->imageDpi(imageName), pixmap.size());
        painter.drawPixmap(0, 0, pixmap.scaledToWidth(int(pixmap.width() * factor), Qt::SmoothTransformation));
    } else {
        painter.drawPixmap(0, 0, pixmap);
    }
    paintFieldFills(painter);
    imageMissing = false;
}

void DataWidget::paintFieldFills(QPainter &painter)
{
    if (canvasMode == PageOnlyMode)
        return;
    const DisplayColors &colours = displayColors();
    const QColor plain = colours.scheme == 0 ? QColor(47, 79, 79) : QColor(252, 252, 252);
    for (FieldWidget *widget : std::as_const(m_fields)) {
        const Field *field = widget->field;
        if (!field)
            continue;
        const QColor fill = colours.fillColorFor(field->getFillColor());
        if (qobject_cast<QLineEdit *>(widget->editorWidget())) {
            painter.fillRect(unionOf(field).adjusted(-3, -3, 3, 3), fill);
            continue;
        }
        const QList<QRect> &boxes = field->rects();
        for (int i = 0; i < boxes.size(); ++i) {
            if (!boxes.at(i).isValid())
                continue;
            painter.fillRect(boxes.at(i).adjusted(-3, -3, 3, 3), fill);
            if (i != 0)
                continue;
            const bool shown = widget->isInputEnabled() && widget->displayMode != 2;
            if ((widget->widgetType == FieldWidget::ComboBox && shown)
                || (widget->widgetType == FieldWidget::Scale && colours.scheme == 0 && shown && widget->isEnabled()))
                painter.fillRect(boxes.at(i), plain);
        }
    }
}

void DataWidget::paintMarks()
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i = 0; i < 3; ++i) {
        const QPoint &mark = m_marks[i];
        if (mark.isNull() || (i > 0 && mark == m_marks[i - 1]))
            continue;
        painter.drawLine(mark.x() - 5, mark.y(), mark.x() + 5, mark.y());
        painter.drawLine(mark.x(), mark.y() - 5, mark.x(), mark.y() + 5);
    }
}

void DataWidget::paintWebHeader(QPainter &painter)
{
    const DisplayColors &colours = displayColors();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor frameColour = colours.isDark() ? colours.colors[5] : QColor(189, 195, 199);
    painter.setPen(QPen(frameColour, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(4, 4, width() - 8, height() - 8);
    painter.drawLine(4, 52, width() - 4, 52);
    const QRect titleArea(4, 4, width() - 52, 52);
    painter.setPen(colours.isDark() ? colours.colors[5] : QColor(47, 79, 79));
    QString title = QString::number(plateNumber());
    if (m_study && m_plate && m_study->pageMap()) {
        const int visit = m_record ? int(m_record->visitNumber()) : 0;
        const EdcUserPerm *perm = m_study->permissions();
        const bool viewOnly = perm && m_record
            && perm->canSeeBlinded(m_record->subjectId(), visit, m_plate->number());
        const QString label = m_study->pageMap()->getPageLabel(m_plate.data(), visit, QString(), m_record.data(),
                                                               viewOnly, -1);
        if (!label.isEmpty())
            title += QStringLiteral(": ") + label;
    }
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() + 4);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(title, Qt::ElideRight, titleArea.width() - 128);
    painter.drawText(titleArea, Qt::AlignCenter, shown);
    if (!toolTip().isEmpty()) {
        const int textWidth = metrics.horizontalAdvance(shown);
        const int left = titleArea.center().x() + textWidth / 2 + 8;
        helpRect = QRect(left, titleArea.center().y() - 12, 24, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(helpHovered ? QColor(128, 128, 128) : QColor(179, 179, 179));
        painter.drawEllipse(helpRect.adjusted(1, 1, -1, -1));
        QFont mark = this->font();
        mark.setWeight(QFont::Bold);
        painter.setFont(mark);
        painter.setPen(Qt::white);
        painter.drawText(helpRect, Qt::AlignCenter, QStringLiteral("?"));
    }
    if (m_study) {
        const QPixmap logo = m_study->logoPixmap();
        if (!logo.isNull() && logo.height() > 0) {
            const QRect box(10, 10, logo.width() * 36 / logo.height(), 36);
            painter.fillRect(box, Qt::white);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(box, logo);
        }
    }
    painter.restore();
}

void DataWidget::paintQueryBadge(QPainter &painter)
{
    FieldWidget *widget = currentFieldWidget();
    if (!widget || !widget->field || !m_record || !m_fields.contains(widget))
        return;
    if (entryMode == 4 && widget->doubleEntryOutcome() == 0 && !widget->isKeyField())
        return;
    QList<QC_record *> queries;
    m_record->queriesOfField(queries, widget->field->getNumber(true));
    const int count = int(queries.size());
    const QRect box = unionOf(widget->field);
    if (count <= 1 || !box.isValid())
        return;
    const DisplayColors &colours = displayColors();
    QColor fill = colours.isDark() ? Qt::white : Qt::black;
    switch (widget->colorState()) {
    case 2:
        fill = colours.isDark() ? colours.colors[1] : QColor(255, 128, 0);
        break;
    case 3:
        fill = colours.isDark() ? colours.colors[2] : QColor(204, 0, 0);
        break;
    case 4:
        fill = colours.isDark() ? colours.colors[3] : QColor(0, 122, 204);
        break;
    case 5:
        fill = colours.isDark() ? colours.colors[4] : QColor(0, 138, 0);
        break;
    default:
        break;
    }
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() - 1);
    painter.setFont(font);
    const QRect text = painter.fontMetrics().boundingRect(QStringLiteral("23"));
    const int w = text.width() + 2;
    const int h = text.height() + 2;
    int x = box.left() - w - 3;
    if (widget->widgetType == FieldWidget::TextBox)
        x += 2;
    else if (widget->widgetType == FieldWidget::Scale)
        x -= 1;
    const int y = box.top() - h / 2;
    QPainterPath octagon;
    octagon.moveTo(x + 2, y);
    octagon.lineTo(x + w - 2, y);
    octagon.lineTo(x + w, y + 2);
    octagon.lineTo(x + w, y + h - 2);
    octagon.lineTo(x + w - 2, y + h);
    octagon.lineTo(x + 2, y + h);
    octagon.lineTo(x, y + h - 2);
    octagon.lineTo(x, y + 2);
    octagon.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(octagon, fill);
    painter.setPen(colours.isDark() ? Qt::black : Qt::white);
    painter.drawText(QRect(x, y, w, h), Qt::AlignCenter, QString::number(count));
    painter.restore();
}
