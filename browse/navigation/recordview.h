#pragma once

#include <QList>

class Record;
struct EndOfListPrompt;
struct PageSaveState;

// What the record tree asks of the record view that shows its pages: whether
// the page changed, the save question before leaving it, and the end-of-list
// prompt. The record view implements it; tests put a scripted one in its place.
class RecordView
{
public:
    virtual ~RecordView() = default;

    // The field holding the focus finishes its edit (with its comparison and
    // reason dialogs); false when it refuses, and the tree stays.
    virtual bool finishFieldEdit() = 0;
    // The shown page or its documents changed since the last save.
    virtual bool isPageModified() const = 0;
    // The record view's test of the page it shows: some field widget's value
    // differs from the record.
    virtual bool hasUnsavedChanges() = 0;
    // The save dialog for the page's record: 0 cancel, 1 final, 2 incomplete,
    // 3 pending, 4 discard the changes, 5 missed.
    virtual int askSave(Record *record, const PageSaveState &state) = 0;
    // The end-of-list prompt, shown when show is set, else answered at once as
    // the prompt's automaticChoice(): 0 cancel, 1 next, 3 top.
    virtual int endOfListPrompt(const EndOfListPrompt &prompt, bool show) = 0;
    // The field holding the focus, by its absolute number; -1 when none.
    virtual int focusFieldNumber() const = 0;
    // For the History window: the fields of the page (or only the focus field)
    // whose history rows are hidden (no input) or marked (view only).
    virtual void historyFieldMarks(bool focusOnly, QList<int> *hidden, QList<int> *marked) const = 0;
};
