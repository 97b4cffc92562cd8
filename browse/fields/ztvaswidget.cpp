#include "fields/ztvaswidget.h"

#include "fields/fieldeditorkeys.h"
#include "fields/fieldfocus.h"
#include "fields/fieldtriggers.h"
#include "fields/fieldvaluerules.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/scaledrawing.h"
#include "fields/vasmarker.h"
#include "model/field.h"
#include "records/displaycolors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

ZTvasWidget::ZTvasWidget(QWidget *parent, bool isBlinded)
    : VasScale(parent), FieldEditorMarks(isBlinded)
{
    setFocusPolicy(Qt::StrongFocus);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, displayColors().schemeBackground());
    shade.setColor(QPalette::Base, displayColors().schemeBackground());
    setPalette(shade);
    rebuildMarker(false);
    markerRect = QRect(0, height(), marker.width(), marker.height());
    setToolTip(tr("Value range: %1 ~ %2").arg(0).arg(100));
}

bool ZTvasWidget::mayBeEdited() const
{
    if (owner && (owner->isSignatureField() || owner->hasConstantValue()))
        return false;
    return editable;
}

void ZTvasWidget::rebuildMarker(bool solid)
{
    const QColor outline = palette().color(QPalette::Text);
    marker = vasMarkerPixmap(outline, solid ? outline : displayColors().schemeBackground());
}

void ZTvasWidget::restoreMarker()
{
    if (!markerRecolour)
        return;
    markerRecolour = false;
    rebuildMarker(false);
}

void ZTvasWidget::setScaleGeometry(const QRect &rect)
{
    if (!rect.isValid())
        return;
    const bool hadValue = !valueText.isEmpty();
    setGeometry(rect);
    vertical = rect.height() >= 2 * rect.width();
    if (vertical)
        markerRect = QRect(rect.height(), rect.height(), marker.width(), marker.height());
    else if (!hadValue)
        markerRect = QRect(0, rect.height(), marker.width(), marker.height());
}

void ZTvasWidget::setRange(int left, int right, int places)
{
    maximum = qMax(left, right);
    minimum = qMin(left, right);
    reversed = right < left;
    precision = places >= 1 ? places : 0;
    setToolTip(tr("Value range: %1 ~ %2").arg(left).arg(right));
}

void ZTvasWidget::placeValue(double x)
{
    const int length = scaleLength();
    const int markerWidth = marker.width();
    const int n = maximum - minimum + 1;
    const int unit = length / n;
    const int g = int(std::trunc(double(length - markerWidth) * (x - minimum) / n));
    const int middle = int(std::trunc(double(length - markerWidth) * ((minimum + maximum) * 0.5 - minimum) / n));
    const int offset = x == minimum ? 0 : (x == maximum ? unit : unit / 2);
    const int position = reversed ? 2 * middle - g : g + offset;
    markerRect = QRect(position, 0, markerWidth, marker.height());
}

void ZTvasWidget::setValueText(const QString &text)
{
    restoreMarker();
    const bool same = text == valueText;
    if (text.isEmpty()) {
        clearValue();
    } else {
        bool ok = false;
        const double x = text.toDouble(&ok);
        if (ok && x >= minimum && x <= maximum) {
            valueText = text;
            placeValue(x);
            repaint();
        }
    }
    if (!same)
        Q_EMIT ValueChanged();
}

void ZTvasWidget::setValueFromImage(const QString &text)
{
    if (!markerRecolour) {
        markerRecolour = true;
        rebuildMarker(true);
    }
    if (text.isEmpty()) {
        clearValue();
    } else {
        bool ok = false;
        const double x = text.toDouble(&ok);
        if (ok && x >= minimum && x <= maximum) {
            valueText = QString::number(x, 'f', precision);
            placeValue(x);
            repaint();
        }
    }
    Q_EMIT ValueChanged();
}

void ZTvasWidget::setMarkerPosition(int x)
{
    restoreMarker();
    const bool parked = isParked();
    if (parked) {
        markerRect.moveTop(0);
        markerRect.setHeight(marker.height());
    }
    const int length = scaleLength();
    const int range = length - marker.width();
    const int place = qBound(0, x, qMax(0, range));
    double value;
    if (place <= 0)
        value = reversed ? maximum : minimum;
    else if (place >= range)
        value = reversed ? minimum : maximum;
    else
        value = reversed ? maximum - double(maximum - minimum) * place / range
                         : minimum + double(maximum - minimum) * place / range;
    if (parked || place != markerRect.left()) {
        bool ok = false;
        const double shown = valueText.toDouble(&ok);
        if (valueText.isEmpty() || !ok || shown != value) {
            QString text = QString::number(value, 'f', precision);
            if (text.toDouble() == 0.0)
                text = QString::number(0.0, 'f', precision);
            valueText = text;
            Q_EMIT ValueChanged();
        }
        markerRect.moveLeft(place);
        markerRect.setWidth(marker.width());
    }
    repaint();
}

bool ZTvasWidget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (handleMousePress(static_cast<QMouseEvent *>(event)))
            return true;
        break;
    case QEvent::MouseMove:
        if (handleMouseMove(static_cast<QMouseEvent *>(event)))
            return true;
        break;
    case QEvent::KeyPress:
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return VasScale::event(event);
}

bool ZTvasWidget::handleMousePress(QMouseEvent *mouse)
{
    if (!takeFieldByClick(this, *this, true, [this] { Q_EMIT MoveFocus(0); }))
        return true;
    beepByMode(owner);
    if (!mayBeEdited() || (owner && owner->isMarkedMissing()))
        return true;
    const QPoint position = mouse->position().toPoint();
    if (movesMarker(position)) {
        rememberEntryText(owner);
        moveMarkerTo(position);
    }
    return false;
}

bool ZTvasWidget::handleMouseMove(QMouseEvent *mouse)
{
    if (isRefusedForClick(*this))
        return true;
    setFieldSelectionHeld(false);
    if (!changeCurrentField(owner, 1, true) || !runEnterEditChecks(nullptr, true))
        return true;
    beepByMode(owner);
    if (!mayBeEdited() || (owner && owner->isMarkedMissing()))
        return true;
    if (!(mouse->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)))
        return false;
    rememberEntryText(owner);
    moveMarkerTo(mouse->position().toPoint());
    return false;
}

bool ZTvasWidget::handleKey(QKeyEvent *key)
{
    const bool control = key->modifiers() & Qt::ControlModifier;
    int direction = 0;
    if (moveKeyDirection(key, &direction)) {
        if (leaveCurrentField(direction))
            Q_EMIT MoveFocus(direction);
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Space:
        if (mayBeEdited()) {
            rememberEntryText(owner);
            clearValue();
        }
        return true;
    case Qt::Key_M:
        if (!control || !mayBeEdited())
            return false;
        rememberEntryText(owner);
        Q_EMIT SetLastMissingValue();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        beepByMode(owner);
        if (mayBeEdited()) {
            rememberEntryText(owner);
            clearValue();
            Q_EMIT DeleteMissingValue();
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        return false;
    }
    const int along = arrowDirection(key->key());
    if (along == 0)
        return false;
    beepByMode(owner);
    if (!mayBeEdited() || (owner && owner->isMarkedMissing()))
        return true;
    rememberEntryText(owner);
    step = (key->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    stepMarker(along > 0);
    return true;
}

void ZTvasWidget::focusInEvent(QFocusEvent *event)
{
    VasScale::focusInEvent(event);
    if (mayAnnounceFocus(event))
        Q_EMIT MoveFocus(0);
}

void ZTvasWidget::focusOutEvent(QFocusEvent *event)
{
    VasScale::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    restoreMarker();
    Q_EMIT RemoveFocus();
}

void ZTvasWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (owner && owner->isHiddenDrawing()) {
        painter.fillRect(rect(), displayColors().schemeBackground());
        return;
    }
    const bool masked = owner && owner->isMaskedDrawing();
    if (masked)
        painter.fillRect(rect().adjusted(1, 1, -1, -1), QBrush(Qt::gray, Qt::Dense5Pattern));
    painter.setPen(palette().color(QPalette::Text));
    const int length = prepareScalePainter(painter, this, vertical);
    drawScaleLine(painter, length, marker.width());
    if (owner && owner->webLayout && !vertical && owner->field) {
        const QRect ends(x(), height() / 2, width() - x(), height() / 2);
        painter.drawText(ends, Qt::AlignLeft | Qt::AlignVCenter, QString::number(owner->field->getLeftValue()));
        painter.drawText(ends, Qt::AlignRight | Qt::AlignVCenter, QString::number(owner->field->getRightValue()));
    }
    if (!valueText.isEmpty() && !masked)
        paintValueText(painter);
}

void ZTvasWidget::paintValueText(QPainter &painter)
{
    const int textWidth = painter.fontMetrics().boundingRect(valueText).width();
    if (vertical) {
        const bool lowerHalf = valueText.toDouble() < (minimum + maximum) / 2;
        const int b = lowerHalf ? textWidth : markerRect.width();
        const int d = valueText.toInt() == maximum && reversed ? 6 : 0;
        const QRect area(markerRect.x() + d, 14, b, markerRect.height() - 14);
        const Qt::Alignment horizontal = area.width() < textWidth ? Qt::AlignRight : Qt::AlignHCenter;
        painter.drawText(area, horizontal | Qt::AlignTop | Qt::TextDontClip, valueText);
    } else {
        const int start = valueTextStart(markerRect, textWidth, width(), 0);
        if (owner && owner->webLayout) {
            const QColor shade = displayColors().grayFor(owner->rowOrdinal % 2 == 1);
            const int h = height();
            if (start < x() + 36)
                painter.fillRect(QRect(x(), h / 2 + 2, 36, h / 2 - 2), shade);
            if (start > width() - x() - 60)
                painter.fillRect(QRect(width() - x() - 36, h / 2 + 2, x() + 36, h / 2 - 2), shade);
        }
        painter.drawText(start, height() - 1, valueText);
    }
    painter.drawPixmap(markerRect, marker);
}

void ZTvasWidget::setColorState(int state, bool repaintNow)
{
    colorState = state;
    const DisplayColors &colors = displayColors();
    const QColor text = colors.stateTextColor(state);
    setPalette(colors.editorPalette(palette(), colors.schemeBackground(), text));
    rebuildMarker(markerRecolour);
    if (hasFocus())
        Q_EMIT DrawFocus(text);
    if (repaintNow)
        repaint();
    else
        update();
}

#include "moc_ztvaswidget.cpp"
