#pragma once

#include "recordview/recordpage.h"

#include <QList>
#include <QWidget>

#include <functional>

// The record view as the tab sees it: it records what it was asked and answers
// a save as the test says.
class ScriptedRecordPage : public RecordPage
{
public:
    // The tab takes the widget over into its page frame.
    QWidget *pageWidget() override { return widget; }
    void setStudy(Study *) override {}
    void setMode(int value) override { mode = value; }
    void setLevel(int value) override { level = value; }
    void setLockMode(int) override {}
    void setFieldUnlock(bool) override {}
    void showPlate(int plate, RecordTreeItem *item, bool, bool) override
    {
        if (plate > 0)
            shownPlates << plate;
        shown = item;
    }
    bool isModified() override { return modified; }
    void setModified(bool on) override { modified = on; }
    void runPlateExitChecks() override { ++exitCheckRuns; }
    void focusField(int) override {}
    SaveOutcome saveRecord(int type) override
    {
        savedTypes << type;
        if (duringSave)
            duringSave();
        return outcome;
    }
    Record *editRecord() const override { return nullptr; }
    bool runTriggerRecord(RecordTreeItem *item, TriggerItem *, QString *body) override
    {
        triggerPages << item;
        *body = triggerBody;
        return triggerRuns;
    }
    int focusFieldNumber() const override { return -1; }
    void historyFieldMarks(bool, QList<int> *, QList<int> *) const override {}

    QWidget *widget = new QWidget;
    int mode = -1;
    int level = -1;
    QList<int> shownPlates;
    RecordTreeItem *shown = nullptr;
    bool modified = false;
    int exitCheckRuns = 0;
    QList<int> savedTypes;
    SaveOutcome outcome = SaveWritten;
    std::function<void()> duringSave;
    QList<RecordTreeItem *> triggerPages;
    QString triggerBody;
    bool triggerRuns = true;
};
