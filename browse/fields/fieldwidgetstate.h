#pragma once

#include "records/recordkey.h"

#include <QString>

class DoubleEntryDialog;
class FieldEditCheckHost;
class FieldHistoryWindow;
class FieldPageCanvas;
class FieldPreferences;
class FieldWidget;
class MetaPanelGate;
class QCalendarWidget;
class QMenu;
class Record;
class ReasonDialog;
class Study;

// The state the data-entry field widgets share: the field holding the focus,
// the page canvas and record it belongs to, the windows field widgets call and
// the flags they exchange with the record views, the main window and the
// edit-check host. One set per program, reached only through these functions;
// nothing here owns the objects it points to (the record is watched and reads
// as null once it is destroyed).

// ---- focus and ownership ------------------------------------------------------
FieldWidget *currentFieldWidget();
FieldWidget *highlightedFieldWidget();
int currentFieldNumber();
FieldPageCanvas *currentDataWidget();
Record *currentRecord();
// The keys of the current record; all 0 when there is none.
RecordKey currentRecordKey();
Study *currentStudy();
FieldEditCheckHost *interactiveEcHost();

// Used by changeCurrentField and setFocusHighlight only.
void setCurrentFieldWidget(FieldWidget *widget);
void setHighlightedFieldWidget(FieldWidget *widget);
void setCurrentFieldNumber(int number);

// The page canvas's record changed (or a page form drops its page with null).
void setCurrentFieldOwner(Record *record, FieldPageCanvas *canvas, int kind);
void setCurrentStudy(Study *study);
void setInteractiveEcHost(FieldEditCheckHost *host);
// A page was selected or built, or the focus left its first or last field.
void resetFieldFocusState();
// At the start of every study load.
void resetFieldWidgetState();

// ---- windows registered by the main window and the page forms ------------------
void setAuditForm(FieldHistoryWindow *window);
FieldHistoryWindow *auditForm();
void setPreferenceForm(FieldPreferences *preferences);
FieldPreferences *preferenceForm();
void setCalendarMenu(QMenu *menu);
QMenu *calendarMenu();
void setCalendarWidget(QCalendarWidget *calendar);
QCalendarWidget *calendarWidget();
void setRecordNavigator(MetaPanelGate *navigator);
MetaPanelGate *recordNavigator();
void setImageNavigator(MetaPanelGate *navigator);
MetaPanelGate *imageNavigator();
void setReasonDialog(ReasonDialog *dialog);
ReasonDialog *reasonDialog();
void setDoubleEntryDialog(DoubleEntryDialog *dialog);
DoubleEntryDialog *doubleEntryDialog();

// ---- modes and flags ------------------------------------------------------------
// 4 is double data entry: the second entry is compared with the first.
void setEntryMode(int mode);
int entryMode();
// The page's work level for reasons for data changes.
void setReasonMode(int mode);
int reasonMode();
// The edit-check triggers may run for the current record.
void setWidgetStateFlagA(bool on);
bool triggersEnabled();
void setFieldEnterArmed(bool on);
bool fieldEnterArmed();
// A field was selected from outside the page (approval): entering it does not
// enable the triggers again.
void setFieldSelectionHeld(bool on);
bool fieldSelectionHeld();
void setEntryCheckPending(bool on);
bool entryCheckPending();
// The direction of the pending focus move.
void setFocusTransitionState(int direction);
int fieldWidgetsPendingState();
void setAutoAdvance(bool on);
bool autoAdvance();
void setFormatOverlaysShown(bool shown);
bool formatOverlaysShown();
void setDateButtonsShown(bool shown);
bool dateButtonsShown();
void setEcSuspended(bool on);
bool isEcSuspended();
// Suspended, or the edit-check host is busy.
bool isTriggerSuspended();
// The triggers are enabled and no field selection is held.
bool triggersEnabledNow();
void setSavingPage(bool on);
bool isSavingPage();
// The field an edit check asked to enter next; -1 for none.
void setWidgetStateFlagC(int field);
int fieldWidgetsFlagC();
// How the last password prompt for saving ended: 0, 1 or 2.
void setWidgetStateFlagB(int state);
int passwordState();
void setReasonSuppressed(bool on);
bool isReasonSuppressed();
void setBatchHostActive(bool on);
bool isBatchHostActive();
void setPageDisplayMode(int mode);
int pageDisplayMode();
void setEditCheckFieldHelp(const QString &text);
QString editCheckFieldHelp();
void setLastMissingValueCode(const QString &code);
QString lastMissingValueCode();
