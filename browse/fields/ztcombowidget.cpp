#include "fields/ztcombowidget.h"

#include "fields/fieldeditorkeys.h"
#include "fields/fieldvaluerules.h"
#include "fields/fieldwidget.h"
#include "model/field.h"
#include "records/displaycolors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

ZTcomboWidget::ZTcomboWidget(QWidget *parent, bool isBlinded)
    : QComboBox(parent), FieldEditorMarks(isBlinded)
{
    setFrame(false);
    setMaxVisibleItems(50);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    setFont(QApplication::font());
    installEventFilter(this);
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    view()->setPalette(QApplication::palette());
    view()->setTextElideMode(Qt::ElideNone);
}

bool ZTcomboWidget::mayBeEdited() const
{
    if (owner && (owner->isSignatureField() || owner->hasConstantValue()))
        return false;
    return editable;
}

bool ZTcomboWidget::event(QEvent *event)
{
    return QComboBox::event(event);
}

bool ZTcomboWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() || watched == view()->viewport()) {
        if (itemToolTips && event->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(event);
            const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(help->globalPos()));
            if (index.isValid())
                QToolTip::showText(help->globalPos(), index.data().toString(), view());
        }
        return QComboBox::eventFilter(watched, event);
    }
    if (watched != this)
        return QComboBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!takeFieldByClick(this, *this, true, [this] { Q_EMIT MoveFocus(0); }))
            return true;
        beepByMode(owner);
        if (!mayBeEdited())
            return true;
        rememberEntryText(owner);
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

bool ZTcomboWidget::handleKey(QKeyEvent *key)
{
    const bool control = key->modifiers() & Qt::ControlModifier;
    if (key->key() == Qt::Key_M) {
        beepByMode(owner);
        if (!mayBeEdited())
            return true;
        if (!control)
            return false;
        rememberEntryText(owner);
        Q_EMIT SetLastMissingValue();
        return true;
    }
    int direction = 0;
    if (moveKeyDirection(key, &direction)) {
        if (leaveCurrentField(direction))
            Q_EMIT MoveFocus(direction);
        return true;
    }
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        beepByMode(owner);
        if (mayBeEdited()) {
            rememberEntryText(owner);
            Q_EMIT DeleteMissingValue();
        }
        return true;
    }
    beepByMode(owner);
    if (!mayBeEdited())
        return true;
    rememberEntryText(owner);
    return false;
}

void ZTcomboWidget::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (mayAnnounceFocus(event))
        Q_EMIT MoveFocus(0);
}

void ZTcomboWidget::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT RemoveFocus();
}

void ZTcomboWidget::showPopup()
{
    view()->setMinimumWidth(view()->sizeHintForColumn(0));
    QComboBox::showPopup();
}

void ZTcomboWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DisplayColors &colors = displayColors();
    if (owner && owner->isHiddenDrawing()) {
        painter.fillRect(rect(), colors.fillColorFor(owner->field ? owner->field->getFillColor() : QColor()));
        return;
    }
    const bool masked = owner && owner->isMaskedDrawing();
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const QRect strip(inner.width() - 11, inner.y(), 12, inner.height());
    const QRect textArea(rect().x() + 2, rect().y(), rect().width() - 2, rect().height());
    painter.fillRect(inner, palette().color(QPalette::Window));
    const bool missing = owner && owner->isMarkedMissing();
    const QColor ink = palette().color(QPalette::WindowText);
    painter.setPen(ink);
    if (!missing && !masked)
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, currentText());
    painter.fillRect(strip, colors.boxBackground());
    if (masked)
        painter.fillRect(textArea.adjusted(0, 0, -12, 0), QBrush(Qt::gray, Qt::Dense5Pattern));
    painter.setBrush(ink);
    painter.drawPath(arrowPath);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner);
}

void ZTcomboWidget::setColorState(int state, bool repaintNow)
{
    colorState = state;
    const DisplayColors &colors = displayColors();
    const QColor text = colors.stateTextColor(state);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, colors.schemeBackground());
    shade.setColor(QPalette::Text, text);
    shade.setColor(QPalette::WindowText, text);
    shade.setColor(QPalette::ButtonText, text);
    shade.setColor(QPalette::Highlight, text);
    shade.setColor(QPalette::HighlightedText, colors.schemeBackground());
    setPalette(shade);
    if (hasFocus())
        Q_EMIT DrawFocus(text);
    if (repaintNow)
        repaint();
    else
        update();
}

#include "moc_ztcombowidget.cpp"
