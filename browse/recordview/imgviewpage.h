#pragma once

#include "recordview/recordpage.h"

class ImgView;

// The record view as the record data tab uses it: showing, checking and saving
// the page, and how a save ended.
class ImgViewPage : public RecordPage
{
public:
    explicit ImgViewPage(ImgView *view) : view(view) {}

    QWidget *pageWidget() override;
    void setStudy(Study *study) override;
    void setMode(int mode) override;
    void setLevel(int level) override;
    void setLockMode(int mode) override;
    void setFieldUnlock(bool on) override;
    void showPlate(int plate, RecordTreeItem *item, bool readOnly, bool refresh) override;
    bool isModified() override;
    void setModified(bool on) override;
    void runPlateExitChecks() override;
    void focusField(int field) override;
    SaveOutcome saveRecord(int type) override;
    Record *editRecord() const override;
    bool runTriggerRecord(RecordTreeItem *item, TriggerItem *trigger, QString *body) override;
    int focusFieldNumber() const override;
    void historyFieldMarks(bool focusOnly, QList<int> *hidden, QList<int> *marked) const override;

private:
    ImgView *view;
};
