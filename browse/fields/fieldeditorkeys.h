#pragma once

#include <QString>

#include <functional>

class FieldWidget;
class QFocusEvent;
class QKeyEvent;
class QWidget;
struct FieldEditorMarks;

// The rules every field editor shares for keys, clicks and focus.

// The move direction of Tab, Return, Enter and Backtab with their modifiers
// (1 next, -1 previous, 2 forward with Ctrl, -2 backward with Ctrl and Shift);
// false for any other key.
bool moveKeyDirection(const QKeyEvent *event, int *direction);

// Leaves the current field in the direction: the move is recorded, the edit
// finished and the field-exit checks run. True when the editor may emit its
// MoveFocus(direction); a refusal keeps the focus where it is.
bool leaveCurrentField(int direction);

// Beeps when the field is in display mode 0 or 4 (typing goes on).
void beepByMode(const FieldWidget *owner);

// A click is refused on an editor blinded and not lifted, or on a hidden field.
bool isRefusedForClick(const FieldEditorMarks &marks);

// Makes the clicked editor's field the current one and runs its field-enter
// checks; false when the click is to be consumed. announce emits the editor's
// MoveFocus(0); with takeFocus the editor also takes the keyboard focus.
bool takeFieldByClick(QWidget *editor, const FieldEditorMarks &marks, bool takeFocus,
                      const std::function<void()> &announce);

// What a typed key does before a text editor looks at it.
enum class TypedKeyStart {
    Consumed,        // refused or beeped at: the key is done
    MissingAsked,    // Ctrl+M: the editor asks for the last missing-value code
    Editing          // the editor handles the key itself
};
// The first rules for a key typed into a text editor: the beep by display mode,
// a read-only field, Ctrl+M, a field marked missing and the characters no field takes.
TypedKeyStart startTypedKey(const FieldEditorMarks &marks, bool mayBeEdited, const QKeyEvent *key);

// A focus that came neither from the mouse nor while another named window is
// active is announced to the page with MoveFocus(0).
bool mayAnnounceFocus(const QFocusEvent *event);

// The characters a field editor never takes: the record lines' field
// separator and the blank that masks only display.
bool isForbiddenFieldText(const QString &text);
