#pragma once

#include <functional>

class FieldWidget;

// Module-wide state of the data-entry field widgets that the main window and
// the menus read. The field widgets themselves come later; until then no field
// holds the focus and every field edit can be finished.

// The field widget that holds the focus, null when none does.
FieldWidget *currentFieldWidget();
// Forgets the focused field and the page it belongs to (at every study load).
void resetFieldWidgetState();

// Edit-check triggers are held back while a study, a subject binder or a page loads.
bool isEcSuspended();
void setEcSuspended(bool on);
// True while triggers are held back or an edit check runs.
bool isClientBusy();

// Whether the batch edits page is the page shown.
bool isBatchTabActive();
void setBatchTabActive(bool on);

// Finishes the edit of the focused field; false when the field may not be left
// (a reason is still needed, a double-entry value differs, ...).
bool finishFieldEdit(bool check, bool clearFlag, bool allowDde);

// The one who decides whether the focused field may be left; the field widgets
// install theirs, a test installs one that refuses. An empty function restores
// the default (no field: it may always be left).
using FieldEditFinisher = std::function<bool(bool check, bool clearFlag, bool allowDde)>;
void installFieldEditFinisher(FieldEditFinisher finisher);
