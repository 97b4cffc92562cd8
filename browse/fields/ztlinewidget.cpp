#include "fields/ztlinewidget.h"

#include "fields/fieldeditorkeys.h"
#include "fields/fieldvaluerules.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/ztfocusstyle.h"
#include "fields/ztlineview.h"
#include "model/field.h"
#include "records/displaycolors.h"
#include "records/valuefitting.h"
#include "widgets/zteditmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool isSubjectIdField(const FieldWidget *owner)
{
    return owner && owner->field && owner->field->getNumber(true) == 6;
}

} // namespace

ZTlineWidget::ZTlineWidget(QWidget *parent, bool blinded)
    : QLineEdit(parent), FieldEditorMarks(blinded)
{
    setStyle(ZTfocusStyle::shared());
    setFrame(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZTlineWidget::slotCustomContextMenuRequested);
    connect(this, &QLineEdit::textChanged, this, &ZTlineWidget::slotCheckMapping);
}

bool ZTlineWidget::mayBeEdited() const
{
    if (owner && (owner->hasSystemFilledUse() || owner->isSignatureField() || owner->hasConstantValue()))
        return false;
    return !isReadOnly();
}

bool ZTlineWidget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (handleMousePress(static_cast<QMouseEvent *>(event)))
            return true;
        break;
    case QEvent::MouseButtonDblClick:
        if (handleDoubleClick(static_cast<QMouseEvent *>(event)))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::ContextMenu:
        if (fillMark && fillChar == QLatin1Char('n')) {
            QApplication::beep();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (handleKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

bool ZTlineWidget::handleMousePress(QMouseEvent *mouse)
{
    if (!takeFieldByClick(this, *this, false, [this] { Q_EMIT MoveFocus(0); }))
        return true;
    if (isReadOnly())
        return true;
    if (owner && owner->isBlank()) {
        setCursorPosition(0);
        return true;
    }
    return handleDoubleClick(mouse);
}

bool ZTlineWidget::handleDoubleClick(QMouseEvent *mouse)
{
    // The mouse never puts the cursor behind the end of the value.
    const int end = owner ? int(owner->value().size()) : int(text().size());
    const int clicked = cursorPositionAt(mouse->position().toPoint());
    const int cursor = cursorPosition();
    return clicked > end || (cursor >= end && clicked > cursor);
}

bool ZTlineWidget::handleKeyPress(QKeyEvent *key)
{
    if (key->text().contains(QLatin1Char('|'))) {
        QApplication::beep();
        return true;
    }
    int direction = 0;
    if (moveKeyDirection(key, &direction)) {
        if (leaveCurrentField(direction))
            Q_EMIT MoveFocus(direction);
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        beepByMode(owner);
        if (!mayBeEdited())
            return true;
        rememberEntryText(owner);
        Q_EMIT DeleteMissingValue();
        if (fillMark && !text().isEmpty())
            cleared = true;
        return false;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return false;
    case Qt::Key_Right: {
        deselect();
        const int end = owner ? int(owner->value().size()) : int(text().size());
        if (cursorPosition() >= end)
            setCursorPosition(qMax(0, end - 1));
        return false;
    }
    default:
        return handleTypedKey(key);
    }
}

bool ZTlineWidget::handleTypedKey(QKeyEvent *key)
{
    switch (startTypedKey(*this, mayBeEdited(), key)) {
    case TypedKeyStart::Consumed:
        return true;
    case TypedKeyStart::MissingAsked:
        Q_EMIT SetLastMissingValue();
        return true;
    case TypedKeyStart::Editing:
        break;
    }
    const bool control = key->modifiers() & Qt::ControlModifier;
    // A blank that only masks display, or a pasted "|", never becomes part of a value.
    if (key->matches(QKeySequence::Paste) && isForbiddenFieldText(QApplication::clipboard()->text())) {
        QApplication::beep();
        return true;
    }
    if (fillMark && fillChar == QLatin1Char('n') && owner && owner->field) {
        QString format = owner->field->getFormat();
        if (owner->widgetType == FieldWidget::TimeLine)
            format = timeFormatAsNumber(format);
        const int cursor = cursorPosition();
        const int firstDigit = int(format.indexOf(QLatin1Char('n')));
        if (text().size() < cursor && !control) {
            QApplication::beep();
            return true;
        }
        const bool literalPlace = cursor < format.size() && cursor >= firstDigit && firstDigit >= 0
            && format.at(cursor) != QLatin1Char('n');
        if (cursor < format.size() && !literalPlace) {
            const QString typed = key->text();
            const bool digit = typed.size() == 1 && typed.at(0).isDigit();
            if (!digit && !control) {
                QApplication::beep();
                return true;
            }
        }
    }
    rememberEntryText(owner);
    QLineEdit::event(key);
    advanceWhenFull();
    return true;
}

void ZTlineWidget::advanceWhenFull()
{
    if (!autoAdvance() || !owner || !owner->modified || !owner->field)
        return;
    const QString typed = owner->editorText();
    QString format = owner->field->getFormat();
    int length = int(format.size());
    const int store = int(owner->field->getStore());
    if (owner->widgetType == FieldWidget::StringLine && format.count(QLatin1Char('^')) == 1
        && format.endsWith(QLatin1Char('^')) && store != length) {
        format = format.leftJustified(store, QLatin1Char('^'));
        length = int(format.size());
    }
    if (length == 0)
        length = store;
    if (typed.size() >= length && cursorPosition() >= length && leaveCurrentField(1))
        Q_EMIT MoveFocus(1);
}

void ZTlineWidget::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (owner && owner->isBlank())
        setCursorPosition(0);
    else if (event->reason() != Qt::MouseFocusReason)
        selectAll();
    if (formatOverlay && !isSubjectIdField(owner))
        formatOverlay->hide();
    if (mayAnnounceFocus(event))
        Q_EMIT MoveFocus(0);
}

bool ZTlineWidget::overlayMayShow() const
{
    if (!formatOverlay || !owner || isBlindedHidden() || owner->displayMode == 2)
        return false;
    if (owner->displayMode == 3 || owner->isMaskedBlinded())
        return false;
    return formatOverlaysShown();
}

void ZTlineWidget::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (overlayMayShow() && !isSubjectIdField(owner))
        formatOverlay->show();
    Q_EMIT RemoveFocus();
}

void ZTlineWidget::paintEvent(QPaintEvent *event)
{
    const bool hidden = owner && owner->isHiddenDrawing();
    const bool masked = owner && owner->isMaskedDrawing();
    if (!hidden)
        QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = displayColors().schemeBackground();
    if (hidden) {
        painter.fillRect(rect(), background);
        return;
    }
    if (masked) {
        const QRect inner = rect().adjusted(1, 1, -1, -1);
        painter.fillRect(inner, background);
        painter.fillRect(inner, QBrush(Qt::gray, Qt::Dense5Pattern));
    }
    QPen pen(palette().color(QPalette::Text));
    pen.setWidthF(1.5);
    painter.setPen(pen);
    painter.drawRect(rect());
}

void ZTlineWidget::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    if (formatOverlay)
        formatOverlay->resize(width() - 2, height() - 2);
}

void ZTlineWidget::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    if (!formatOverlay || isSubjectIdField(owner))
        return;
    formatOverlay->setVisible(overlayMayShow() && owner != currentFieldWidget());
}

void ZTlineWidget::setColorState(int state, bool repaintNow)
{
    colorState = state;
    const DisplayColors &colors = displayColors();
    const QPalette shade = colors.editorPalette(palette(), colors.boxBackground(), colors.stateTextColor(state));
    setPalette(shade);
    if (formatOverlay) {
        formatOverlay->setPalette(shade);
        formatOverlay->update();
    }
    if (hasFocus())
        Q_EMIT MoveFocus(0);
    if (repaintNow)
        repaint();
    else
        update();
}

void ZTlineWidget::slotCustomContextMenuRequested()
{
    if (menu)
        menu->menu()->popup(QCursor::pos());
}

void ZTlineWidget::slotCheckMapping(QString txt)
{
    if (txt.isEmpty() || !owner || !owner->field) {
        cleared = false;
        return;
    }
    QString text = txt;
    const bool lineBreaks = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString format;
    uint mapping = 0;
    if (owner->widgetType == FieldWidget::StringLine || owner->widgetType == FieldWidget::TimeLine) {
        format = owner->field->getFormat();
        if (owner->widgetType == FieldWidget::TimeLine)
            format = timeFormatAsNumber(format);
        mapping = owner->field->getMapping();
    }
    if (format.contains(QLatin1String("nn:nn"))) {
        for (const QChar c : std::as_const(text)) {
            if (c != QLatin1Char(':') && !c.isDigit()) {
                QApplication::beep();
                const QSignalBlocker quiet(this);
                clear();
                cleared = false;
                return;
            }
        }
    }
    int appended = 0;
    if (fillMark && !format.isEmpty()) {
        format = mapCase(format, mapping);
        if (text.size() < format.size()) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (format.at(i) != fillChar && text.at(i) != format.at(i)) {
                    text.truncate(i);
                    break;
                }
            }
            if (cleared) {
                qsizetype end = qMin<qsizetype>(cursorPosition(), text.size());
                while (end > 0 && format.at(end - 1) != fillChar)
                    --end;
                text.truncate(end);
            } else {
                for (qsizetype i = text.size(); i < format.size() && format.at(i) != fillChar; ++i) {
                    text += format.at(i);
                    ++appended;
                }
            }
        } else {
            text.truncate(format.size());
            for (qsizetype i = 0; i < format.size(); ++i) {
                if (format.at(i) != fillChar)
                    text[i] = format.at(i);
            }
        }
    }
    if (mapping == 0 && format.isEmpty() && !lineBreaks) {
        cleared = false;
        return;
    }
    const QString mapped = mapCase(text, mapping);
    if (mapped != QLineEdit::text()) {
        const QSignalBlocker quiet(this);
        const int cursor = cursorPosition();
        setText(mapped);
        setCursorPosition(qMin(cursor + appended, int(mapped.size())));
    }
    cleared = false;
}

#include "moc_ztlinewidget.cpp"
