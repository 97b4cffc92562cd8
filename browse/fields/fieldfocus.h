#pragma once

class FieldWidget;

// Makes next the current field: the old field's edit is finished (exit mode),
// its field-exit checks run when asked, pending changes are taken, the control
// number of the control-number plate is filled in, multi-line editors collapse
// and expand and the change-history window follows. False when the old field
// may not be left; the caller then keeps the focus where it is.
bool changeCurrentField(FieldWidget *next, int exitMode, bool runExitChecks);

// Draws the field (null: the current field) with the focus frame, or not.
void setFocusHighlight(FieldWidget *widget, bool on);

// True while a named window other than the main window is the active window.
bool isOtherNamedWindowActive();
