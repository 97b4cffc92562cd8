#pragma once

#include <QList>

class QWidget;
class Record;
class RecordTreeItem;
class Study;
struct TriggerItem;

// What the record data tab asks of the record view that shows and saves the
// page (the record view over the page image): the tab decides mode, level and
// what may be saved, the record view lays the page out, runs its checks and
// writes it. Tests put a page of their own in its place.
class RecordPage
{
public:
    // How a save ended. A save that sent nothing because nothing differed from
    // the stored record is not a save: the tab must not report it or move on.
    enum SaveOutcome { SaveFailed = 0, SaveWritten = 1, SaveNothingWritten = 2 };

    virtual ~RecordPage() = default;

    virtual QWidget *pageWidget() = 0;
    virtual void setStudy(Study *study) = 0;
    virtual void setMode(int mode) = 0;
    virtual void setLevel(int level) = 0;
    virtual void setLockMode(int mode) = 0;
    virtual void setFieldUnlock(bool on) = 0;
    // Lays the plate out with the item's record; plate 0 and no item empty the view.
    virtual void showPlate(int plate, RecordTreeItem *item, bool readOnly, bool refresh) = 0;
    // Leaving the page would lose changes.
    virtual bool isModified() = 0;
    virtual void setModified(bool on) = 0;
    // Runs the plate-exit edit checks of every field.
    virtual void runPlateExitChecks() = 0;
    // The field by absolute number; the page's first field when none has it.
    virtual void focusField(int field) = 0;
    // Writes the page with a save type (1 final, 2 incomplete, 3 pending, 5
    // missed, 6 unmissed, 7 delete). On failure the record view has told the
    // user why and kept every value on the page.
    virtual SaveOutcome saveRecord(int type) = 0;
    // The record that collects the page's new values; null without a page.
    virtual Record *editRecord() const = 0;
    // Runs the edit checks of a queued record on the page item without
    // showing it; body gets the record text to write (empty when nothing
    // changed). False when the record could not be run.
    virtual bool runTriggerRecord(RecordTreeItem *item, TriggerItem *trigger, QString *body) = 0;
    virtual int focusFieldNumber() const = 0;
    virtual void historyFieldMarks(bool focusOnly, QList<int> *hidden, QList<int> *marked) const = 0;
};
