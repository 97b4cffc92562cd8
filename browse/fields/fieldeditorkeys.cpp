#include "fields/fieldeditorkeys.h"

#include "fields/fieldeditormarks.h"
#include "fields/fieldexit.h"
#include "fields/fieldfocus.h"
#include "fields/fieldvaluerules.h"
#include "fields/fieldtriggers.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QString>

bool moveKeyDirection(const QKeyEvent *event, int *direction)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        *direction = control ? (shift ? -2 : 2) : (shift ? -1 : 1);
        return true;
    case Qt::Key_Backtab:
        *direction = control && shift ? -2 : -1;
        return true;
    default:
        return false;
    }
}

bool leaveCurrentField(int direction)
{
    setFocusTransitionState(direction);
    if (!finishFieldEdit(true, true, true))
        return false;
    return runExitEditChecks(nullptr, true);
}

void beepByMode(const FieldWidget *owner)
{
    if (owner && (owner->displayMode == 0 || owner->displayMode == 4))
        QApplication::beep();
}

bool isRefusedForClick(const FieldEditorMarks &marks)
{
    return marks.isBlindedHidden() || (marks.owner && marks.owner->displayMode == 2);
}

bool takeFieldByClick(QWidget *editor, const FieldEditorMarks &marks, bool takeFocus,
                      const std::function<void()> &announce)
{
    if (isRefusedForClick(marks))
        return false;
    if (marks.owner != currentFieldWidget())
        setFocusTransitionState(0);
    setFieldSelectionHeld(false);
    if (!changeCurrentField(marks.owner, 1, true))
        return false;
    announce();
    if (takeFocus && editor)
        editor->setFocus(Qt::OtherFocusReason);
    if (!runEnterEditChecks(nullptr, true))
        return false;
    setEntryCheckPending(false);
    return true;
}

TypedKeyStart startTypedKey(const FieldEditorMarks &marks, bool mayBeEdited, const QKeyEvent *key)
{
    beepByMode(marks.owner);
    if (!mayBeEdited)
        return TypedKeyStart::Consumed;
    if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_M) {
        rememberEntryText(marks.owner);
        return TypedKeyStart::MissingAsked;
    }
    if ((marks.owner && marks.owner->isMarkedMissing()) || isForbiddenFieldText(key->text())) {
        QApplication::beep();
        return TypedKeyStart::Consumed;
    }
    return TypedKeyStart::Editing;
}

bool mayAnnounceFocus(const QFocusEvent *event)
{
    return !isOtherNamedWindowActive() && event->reason() != Qt::MouseFocusReason;
}

bool isForbiddenFieldText(const QString &text)
{
    return text.contains(QLatin1Char('|')) || text.contains(QChar(0x00A0));
}
