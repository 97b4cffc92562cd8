#include "fields/fieldwidgetstate.h"

#include "fields/fieldeditcheckhost.h"
#include "fields/fieldpagecanvas.h"
#include "fields/fieldpreferences.h"
#include "fields/fieldwidget.h"
#include "records/record.h"

#include <QPointer>

namespace {

struct FieldWidgetModule
{
    // Guarded: a page's widgets go with their canvas, and the next page must not
    // reach the one that held the focus on the last.
    QPointer<FieldWidget> currentField;
    QPointer<FieldWidget> highlightedField;
    int currentFieldNumber = 0;
    FieldPageCanvas *canvas = nullptr;
    QPointer<Record> record;
    RecordKey recordKey;
    Study *study = nullptr;
    FieldEditCheckHost *host = nullptr;

    FieldHistoryWindow *auditForm = nullptr;
    FieldPreferences *preferences = nullptr;
    QMenu *calendarMenu = nullptr;
    QCalendarWidget *calendar = nullptr;
    MetaPanelGate *recordNavigator = nullptr;
    MetaPanelGate *imageNavigator = nullptr;
    ReasonDialog *reasonDialog = nullptr;
    DoubleEntryDialog *doubleEntryDialog = nullptr;

    int entryMode = 0;
    int reasonMode = 1;
    bool triggersEnabled = false;
    bool fieldEnterArmed = false;
    bool fieldSelectionHeld = false;
    bool entryCheckPending = false;
    int focusTransition = 0;
    bool autoAdvance = false;
    bool formatOverlaysShown = false;
    bool dateButtonsShown = true;
    bool ecSuspended = false;
    bool savingPage = false;
    int requestedField = -1;
    int passwordState = 0;
    bool reasonSuppressed = false;
    bool batchHostActive = false;
    int pageDisplayMode = 1;
    QString editCheckFieldHelp;
    QString lastMissingValueCode;
};

FieldWidgetModule &module()
{
    static FieldWidgetModule state;
    return state;
}

// The current field drawn with the focus frame while it is shown.
bool currentFieldIsHighlightedAndShown()
{
    FieldWidget *current = module().currentField.data();
    return current && current->isVisible() && current == module().highlightedField.data();
}

} // namespace

FieldWidget *currentFieldWidget() { return module().currentField.data(); }
FieldWidget *highlightedFieldWidget() { return module().highlightedField.data(); }
int currentFieldNumber() { return module().currentFieldNumber; }
FieldPageCanvas *currentDataWidget() { return module().canvas; }
Record *currentRecord() { return module().record.data(); }
RecordKey currentRecordKey() { return module().recordKey; }
Study *currentStudy() { return module().study; }
FieldEditCheckHost *interactiveEcHost() { return module().host; }

void setCurrentFieldWidget(FieldWidget *widget) { module().currentField = widget; }
void setHighlightedFieldWidget(FieldWidget *widget) { module().highlightedField = widget; }
void setCurrentFieldNumber(int number) { module().currentFieldNumber = number; }

void setCurrentFieldOwner(Record *record, FieldPageCanvas *canvas, int kind)
{
    FieldWidgetModule &state = module();
    state.canvas = canvas;
    state.record = record;
    if (state.host)
        state.host->setCurrentFieldOwner(record, canvas, kind);
    if (!record || record->fieldCount() == 0 || record->isMissed(false))
        state.recordKey = RecordKey();
    else
        state.recordKey = RecordKey {record->subjectId(), int(record->visitNumber()), int(record->plateNumber())};
    state.currentFieldNumber = 0;
    if (!record) {
        state.reasonMode = 1;
        state.entryMode = 0;
        state.pageDisplayMode = 1;
        if (state.preferences)
            state.preferences->clearCurrentPreferences();
    }
    state.requestedField = -1;
    state.savingPage = false;
    state.entryCheckPending = false;
    state.editCheckFieldHelp.clear();
}

void setCurrentStudy(Study *study)
{
    FieldWidgetModule &state = module();
    state.study = study;
    if (state.host)
        state.host->setStudy(study);
    state.lastMissingValueCode.clear();
    state.editCheckFieldHelp.clear();
    state.reasonSuppressed = false;
}

void setInteractiveEcHost(FieldEditCheckHost *host)
{
    module().host = host;
    if (host)
        host->setStudy(module().study);
}

void resetFieldFocusState()
{
    FieldWidgetModule &state = module();
    if (currentFieldIsHighlightedAndShown())
        state.currentField->updateDateButton(false);
    state.triggersEnabled = true;
    state.currentFieldNumber = 0;
    state.currentField = nullptr;
    state.highlightedField = nullptr;
    state.fieldSelectionHeld = false;
    state.focusTransition = 0;
    state.fieldEnterArmed = true;
}

void resetFieldWidgetState()
{
    FieldWidgetModule &state = module();
    state.highlightedField = nullptr;
    state.currentField = nullptr;
    state.canvas = nullptr;
    state.record = nullptr;
    state.calendarMenu = nullptr;
    state.calendar = nullptr;
    state.dateButtonsShown = true;
    state.formatOverlaysShown = false;
}

void setAuditForm(FieldHistoryWindow *window) { module().auditForm = window; }
FieldHistoryWindow *auditForm() { return module().auditForm; }
void setPreferenceForm(FieldPreferences *preferences) { module().preferences = preferences; }
FieldPreferences *preferenceForm() { return module().preferences; }
void setCalendarMenu(QMenu *menu) { module().calendarMenu = menu; }
QMenu *calendarMenu() { return module().calendarMenu; }
void setCalendarWidget(QCalendarWidget *calendar) { module().calendar = calendar; }
QCalendarWidget *calendarWidget() { return module().calendar; }
void setRecordNavigator(MetaPanelGate *navigator) { module().recordNavigator = navigator; }
MetaPanelGate *recordNavigator() { return module().recordNavigator; }
void setImageNavigator(MetaPanelGate *navigator) { module().imageNavigator = navigator; }
MetaPanelGate *imageNavigator() { return module().imageNavigator; }
void setReasonDialog(ReasonDialog *dialog) { module().reasonDialog = dialog; }
ReasonDialog *reasonDialog() { return module().reasonDialog; }
void setDoubleEntryDialog(DoubleEntryDialog *dialog) { module().doubleEntryDialog = dialog; }
DoubleEntryDialog *doubleEntryDialog() { return module().doubleEntryDialog; }

void setEntryMode(int mode) { module().entryMode = mode; }
int entryMode() { return module().entryMode; }
void setReasonMode(int mode) { module().reasonMode = mode; }
int reasonMode() { return module().reasonMode; }
void setWidgetStateFlagA(bool on) { module().triggersEnabled = on; }
bool triggersEnabled() { return module().triggersEnabled; }
void setFieldEnterArmed(bool on) { module().fieldEnterArmed = on; }
bool fieldEnterArmed() { return module().fieldEnterArmed; }
void setFieldSelectionHeld(bool on) { module().fieldSelectionHeld = on; }
bool fieldSelectionHeld() { return module().fieldSelectionHeld; }
void setEntryCheckPending(bool on) { module().entryCheckPending = on; }
bool entryCheckPending() { return module().entryCheckPending; }
void setFocusTransitionState(int direction) { module().focusTransition = direction; }
int fieldWidgetsPendingState() { return module().focusTransition; }
void setAutoAdvance(bool on) { module().autoAdvance = on; }
bool autoAdvance() { return module().autoAdvance; }

void setFormatOverlaysShown(bool shown)
{
    module().formatOverlaysShown = shown;
    FieldPageCanvas *canvas = module().canvas;
    if (!canvas)
        return;
    for (int i = 0; i < canvas->fieldWidgetCount(); ++i) {
        if (FieldWidget *widget = canvas->fieldWidgetAt(i))
            widget->updateFormatOverlay();
    }
}

bool formatOverlaysShown() { return module().formatOverlaysShown; }

void setDateButtonsShown(bool shown)
{
    module().dateButtonsShown = shown;
    if (currentFieldIsHighlightedAndShown())
        module().currentField->updateDateButton(shown);
}

bool dateButtonsShown() { return module().dateButtonsShown; }
void setEcSuspended(bool on) { module().ecSuspended = on; }
bool isEcSuspended() { return module().ecSuspended; }

bool isTriggerSuspended()
{
    return module().ecSuspended || (module().host && module().host->isBusy());
}

bool triggersEnabledNow()
{
    return module().triggersEnabled && !module().fieldSelectionHeld;
}

void setSavingPage(bool on) { module().savingPage = on; }
bool isSavingPage() { return module().savingPage; }
void setWidgetStateFlagC(int field) { module().requestedField = field; }
int fieldWidgetsFlagC() { return module().requestedField; }
void setWidgetStateFlagB(int state) { module().passwordState = state; }
int passwordState() { return module().passwordState; }
void setReasonSuppressed(bool on) { module().reasonSuppressed = on; }
bool isReasonSuppressed() { return module().reasonSuppressed; }
void setBatchHostActive(bool on) { module().batchHostActive = on; }
bool isBatchHostActive() { return module().batchHostActive; }
void setPageDisplayMode(int mode) { module().pageDisplayMode = mode; }
int pageDisplayMode() { return module().pageDisplayMode; }
void setEditCheckFieldHelp(const QString &text) { module().editCheckFieldHelp = text; }
QString editCheckFieldHelp() { return module().editCheckFieldHelp; }
void setLastMissingValueCode(const QString &code) { module().lastMissingValueCode = code; }
QString lastMissingValueCode() { return module().lastMissingValueCode; }
