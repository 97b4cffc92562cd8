#include "fields/ztvascell.h"

#include "fields/celleditorset.h"
#include "fields/scaledrawing.h"
#include "fields/vasmarker.h"
#include "records/fielddata.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ZTvasCell::ZTvasCell(QWidget *parent)
    : VasScale(parent)
{
    QFont smaller = font();
    smaller.setPointSize(qMax(1, smaller.pointSize() - 2));
    setFont(smaller);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    rebuildMarker();
    markerRect = QRect(0, height(), marker.width(), marker.height());
    setToolTip(tr("Value range: %1 ~ %2").arg(0).arg(100));
    setMinimumSize(vertical ? QSize(24, 200) : QSize(200, 24));
    connect(this, &ZTvasCell::ValueChanged, this, &ZTvasCell::slotValueChanged);
}

void ZTvasCell::rebuildMarker()
{
    const QColor text = palette().color(QPalette::Text);
    marker = vasMarkerPixmap(text, text);
    markerStale = false;
}

bool ZTvasCell::mayBeEdited() const
{
    return editable && !isFixedCellValue(data);
}

void ZTvasCell::setValueText(const QString &text)
{
    if (markerStale)
        rebuildMarker();
    const bool same = text == valueText;
    if (text.isEmpty()) {
        clearValue();
    } else {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok && value >= minimum && value <= maximum) {
            const int n = maximum - minimum + 1;
            valueText = QString::number(value);
            markerRect = QRect((value - minimum) * (scaleLength() - marker.width()) / n, 0, marker.width(),
                               marker.height());
            repaint();
        }
    }
    if (!same)
        Q_EMIT ValueChanged();
}

void ZTvasCell::setMarkerPosition(int x)
{
    if (markerStale)
        rebuildMarker();
    const bool parked = isParked();
    if (parked) {
        markerRect.moveTop(0);
        markerRect.setHeight(marker.height());
    }
    const int range = scaleLength() - marker.width();
    const int place = qBound(0, x, qMax(0, range));
    const int n = maximum - minimum + 1;
    int value = maximum;
    if (place <= 0)
        value = minimum;
    else if (place < range)
        value = minimum + place * n / range;
    if (parked || place != markerRect.left()) {
        bool ok = false;
        if (valueText.isEmpty() || valueText.toInt(&ok) != value || !ok) {
            valueText = QString::number(value);
            Q_EMIT ValueChanged();
        }
        markerRect.moveLeft(place);
        markerRect.setWidth(marker.width());
    }
    repaint();
}

void ZTvasCell::slotValueChanged()
{
    if (!data)
        return;
    data->value = valueText;
    Q_EMIT data->FieldDataChanged();
}

bool ZTvasCell::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        setFocus(Qt::OtherFocusReason);
        if (!mayBeEdited())
            return true;
        const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (movesMarker(position))
            moveMarkerTo(position);
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mayBeEdited() && (mouse->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)))
            moveMarkerTo(mouse->position().toPoint());
        return true;
    }
    case QEvent::KeyPress:
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return VasScale::event(event);
}

bool ZTvasCell::handleKey(QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Space:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (editable)
            clearValue();
        return true;
    default:
        break;
    }
    const int direction = arrowDirection(key->key());
    if (direction == 0)
        return false;
    if (!mayBeEdited())
        return true;
    step = (key->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    stepMarker(direction > 0);
    return true;
}

void ZTvasCell::focusInEvent(QFocusEvent *event)
{
    VasScale::focusInEvent(event);
}

void ZTvasCell::focusOutEvent(QFocusEvent *event)
{
    VasScale::focusOutEvent(event);
}

void ZTvasCell::resizeEvent(QResizeEvent *event)
{
    bool ok = false;
    const int value = valueText.toInt(&ok);
    if (ok && value >= minimum && value <= maximum) {
        const int n = maximum - minimum + 1;
        const int mw = marker.width();
        markerRect.moveLeft((value - minimum) * (scaleLength() - mw + mw / 4) / n);
    }
    VasScale::resizeEvent(event);
}

void ZTvasCell::paintEvent(QPaintEvent *)
{
    if (markerStale)
        rebuildMarker();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Text));
    const int length = prepareScalePainter(painter, this, vertical);
    const int across = vertical ? width() : height();
    painter.drawRect(0, 0, length - 1, across - 1);
    painter.drawRect(1, 1, length - 3, across - 3);
    drawScaleLine(painter, length, marker.width());
    if (valueText.isEmpty())
        return;
    const int textWidth = painter.fontMetrics().boundingRect(valueText).width();
    QRect shown = markerRect;
    shown.moveTop(0);
    if (vertical) {
        const QRect area(shown.x(), 14, shown.width(), shown.height() - 14);
        const Qt::Alignment horizontal = area.width() < textWidth ? Qt::AlignRight : Qt::AlignHCenter;
        painter.drawText(area, horizontal | Qt::AlignTop | Qt::TextDontClip, valueText);
    } else {
        const int start = valueTextStart(shown, textWidth, width(), 4);
        painter.drawText(start, qMin(height(), shown.height() - 4) - 3, valueText);
    }
    painter.drawPixmap(shown, marker);
}

#include "moc_ztvascell.cpp"
