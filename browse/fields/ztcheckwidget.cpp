#include "fields/ztcheckwidget.h"

#include "fields/fieldeditorkeys.h"
#include "fields/fieldvaluerules.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/ztfocusstyle.h"
#include "fields/ztframewidget.h"
#include "model/field.h"
#include "records/displaycolors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ZTcheckWidget::ZTcheckWidget(QWidget *parent, int index, bool isBlinded)
    : QCheckBox(parent), FieldEditorMarks(isBlinded), boxIndex(index)
{
    setFocusPolicy(Qt::StrongFocus);
    setEnabled(!isBlinded);
    installEventFilter(this);
    setStyle(ZTfocusStyle::shared());
}

bool ZTcheckWidget::mayBeEdited() const
{
    if (owner && (owner->isSignatureField() || owner->hasConstantValue()))
        return false;
    return editable;
}

QList<ZTcheckWidget *> ZTcheckWidget::groupBoxes() const
{
    QList<ZTcheckWidget *> boxes;
    if (!parentWidget())
        return boxes;
    for (QObject *child : parentWidget()->children()) {
        auto *box = qobject_cast<ZTcheckWidget *>(child);
        if (box && box->objectName() == objectName())
            boxes.append(box);
    }
    return boxes;
}

void ZTcheckWidget::check()
{
    rememberEntryText(owner);
    setChecked(true);
    if (isChoiceBox)
        Q_EMIT ChoiceToggled(boxIndex, true);
}

void ZTcheckWidget::uncheck()
{
    rememberEntryText(owner);
    setChecked(false);
    if (isChoiceBox)
        Q_EMIT ChoiceToggled(boxIndex, false);
}

void ZTcheckWidget::advanceAfterCheck()
{
    if (autoAdvance() && leaveCurrentField(1))
        Q_EMIT MoveFocus(1);
}

bool ZTcheckWidget::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        int direction = 0;
        if (moveKeyDirection(static_cast<QKeyEvent *>(event), &direction)) {
            if (leaveCurrentField(direction))
                Q_EMIT MoveFocus(direction);
            return true;
        }
    }
    return QCheckBox::event(event);
}

bool ZTcheckWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return QCheckBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!rect().contains(mouse->position().toPoint()))
            return false;
        if (!takeFieldByClick(this, *this, true, [this] { Q_EMIT MoveFocus(0); }))
            return true;
        beepByMode(owner);
        if (mayBeEdited()) {
            if (isChecked()) {
                if (!isChoiceBox) {
                    rememberEntryText(owner);
                    setChecked(false);
                }
            } else if (!owner || !owner->isMarkedMissing()) {
                check();
            }
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

bool ZTcheckWidget::handleKey(QKeyEvent *key)
{
    const bool control = key->modifiers() & Qt::ControlModifier;
    if (key->key() == Qt::Key_M && control) {
        if (!mayBeEdited())
            return false;
        rememberEntryText(owner);
        Q_EMIT SetLastMissingValue();
        return true;
    }
    const bool missing = owner && owner->isMarkedMissing();
    switch (key->key()) {
    case Qt::Key_Space:
        beepByMode(owner);
        if (!mayBeEdited() || missing)
            return true;
        if (!isChecked()) {
            check();
            advanceAfterCheck();
        } else if (!isChoiceBox) {
            rememberEntryText(owner);
            setChecked(false);
            advanceAfterCheck();
        }
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        beepByMode(owner);
        if (!mayBeEdited())
            return true;
        if (isChecked()) {
            uncheck();
            advanceAfterCheck();
        } else {
            rememberEntryText(owner);
        }
        Q_EMIT DeleteMissingValue();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return handleArrow(key->key());
    default:
        break;
    }
    const QString typed = key->text();
    if (!typed.isEmpty() && typed.at(0).isDigit()) {
        beepByMode(owner);
        if (!mayBeEdited())
            return true;
        return handleDigit(typed.at(0).digitValue());
    }
    return false;
}

bool ZTcheckWidget::handleDigit(int digit)
{
    const bool missing = owner && owner->isMarkedMissing();
    if (digit == 0) {
        if (isChecked()) {
            uncheck();
            advanceAfterCheck();
        }
        return true;
    }
    if (!isChoiceBox) {
        if (digit != 1)
            return false;
        if (!isChecked() && !missing) {
            rememberEntryText(owner);
            setChecked(true);
        }
        advanceAfterCheck();
        return true;
    }
    const QList<ZTcheckWidget *> boxes = groupBoxes();
    if (boxes.size() < digit)
        return false;
    ZTcheckWidget *target = nullptr;
    for (ZTcheckWidget *box : boxes) {
        if (box->boxIndex == digit - 1)
            target = box;
    }
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    Q_EMIT MoveFocus(0);
    if (missing)
        return true;
    if (!target->isChecked()) {
        rememberEntryText(owner);
        target->setChecked(true);
        Q_EMIT ChoiceToggled(digit - 1, true);
    }
    advanceAfterCheck();
    return true;
}

bool ZTcheckWidget::handleArrow(int key)
{
    if (!isChoiceBox)
        return true;
    const QList<ZTcheckWidget *> boxes = groupBoxes();
    const int at = int(boxes.indexOf(this));
    if (at < 0 || boxes.isEmpty())
        return true;
    const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
    const int next = back ? (at == 0 ? int(boxes.size()) - 1 : at - 1) : (at + 1) % int(boxes.size());
    boxes.at(next)->setFocus(Qt::OtherFocusReason);
    Q_EMIT MoveFocus(0);
    return true;
}

void ZTcheckWidget::focusInEvent(QFocusEvent *event)
{
    QCheckBox::focusInEvent(event);
    Q_EMIT DrawFocus(palette().color(QPalette::Text));
    if (mayAnnounceFocus(event))
        Q_EMIT MoveFocus(0);
}

void ZTcheckWidget::focusOutEvent(QFocusEvent *event)
{
    QCheckBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT RemoveFocus();
}

void ZTcheckWidget::syncFrameColor()
{
    const QColor text = palette().color(QPalette::Text);
    if (isChoiceBox && frame && frame->frameColor != text) {
        frame->frameColor = text;
        frame->update();
    }
}

void ZTcheckWidget::updateMarkPath()
{
    markPath = QPainterPath();
    const qreal w = width();
    const qreal h = height();
    if (isChoiceBox) {
        markPath.addEllipse(QRectF((w - 8) / 2, (h - 8) / 2, 8, 8));
        return;
    }
    const qreal x = 3;
    const qreal y = 3;
    const qreal rw = w - 6;
    const qreal rh = h - 6;
    const QLineF strokes[] = {
        {x + 1, y + rh / 2 + 1, x + rw / 2 - 1, y + rh - 1}, {x + rw / 2, y + rh - 1, x + rw - 1, y + 2},
        {x + 1, y + rh / 2, x + rw / 2 - 1, y + rh - 2},     {x + rw / 2 - 1, y + rh - 2, x + rw - 1, y + 1},
        {x + 2, y + rh / 2, x + rw / 2 - 1, y + rh - 3},     {x + rw / 2 - 1, y + rh - 3, x + rw - 2, y + 1},
    };
    for (const QLineF &stroke : strokes) {
        markPath.moveTo(stroke.p1());
        markPath.lineTo(stroke.p2());
    }
}

void ZTcheckWidget::paintEvent(QPaintEvent *)
{
    syncFrameColor();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DisplayColors &colors = displayColors();
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor fill = owner && owner->field ? owner->field->getFillColor() : QColor();
    if (owner && owner->isHiddenDrawing()) {
        painter.fillRect(rect(), colors.fillColorFor(fill));
        return;
    }
    const QColor text = palette().color(QPalette::Text);
    painter.setPen(text);
    painter.setBrush(colors.boxBackground());
    const auto drawShape = [&](const QRectF &shape) {
        if (isChoiceBox)
            painter.drawEllipse(shape);
        else
            painter.drawRect(shape);
    };
    drawShape(area);
    if (owner && owner->isMaskedDrawing()) {
        painter.fillRect(area.adjusted(1, 1, -1, -1), QBrush(Qt::gray, Qt::Dense5Pattern));
        return;
    }
    if (isChecked()) {
        painter.setBrush(text);
        painter.drawPath(markPath);
    } else if (colors.isLightScheme() && text != QColor(Qt::black)) {
        QPen thin(text);
        thin.setWidth(1);
        painter.setPen(thin);
        painter.setBrush(colors.boxBackground());
        drawShape(area.adjusted(1, 1, -1, -1));
    }
}

void ZTcheckWidget::setColorState(int state, bool repaintNow)
{
    colorState = state;
    const DisplayColors &colors = displayColors();
    const QColor fill = colors.fillColorFor(owner && owner->field ? owner->field->getFillColor() : QColor());
    const QColor text = colors.stateTextColor(state);
    setPalette(colors.editorPalette(palette(), fill, text));
    if (hasFocus())
        Q_EMIT DrawFocus(text);
    if (repaintNow)
        repaint();
    else
        update();
}

#include "moc_ztcheckwidget.cpp"
