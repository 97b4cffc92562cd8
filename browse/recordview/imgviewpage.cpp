#include "recordview/imgviewpage.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "model/field.h"
#include "recordview/datawidget.h"
#include "recordview/imgview.h"
#include "recordview/triggerqueue.h"
#include "recordview/triggerrecord.h"

namespace {

// Field access values: 0 view only, 2 hidden.
constexpr int kViewOnlyAccess = 0;
constexpr int kHiddenAccess = 2;

} // namespace

QWidget *ImgViewPage::pageWidget()
{
    return view;
}

void ImgViewPage::setStudy(Study *study)
{
    view->setStudy(study);
}

void ImgViewPage::setMode(int mode)
{
    view->setMode(mode);
}

void ImgViewPage::setLevel(int level)
{
    view->setLevel(level);
}

void ImgViewPage::setLockMode(int mode)
{
    view->lockMode = mode;
}

void ImgViewPage::setFieldUnlock(bool on)
{
    view->setFieldUnlock(on);
}

void ImgViewPage::showPlate(int plate, RecordTreeItem *item, bool readOnly, bool refresh)
{
    view->readOnly = readOnly;
    view->showPlate(plate, item, readOnly, true, refresh);
}

bool ImgViewPage::isModified()
{
    return view->isModified();
}

void ImgViewPage::setModified(bool on)
{
    view->modified = on;
}

void ImgViewPage::runPlateExitChecks()
{
    view->runPlateExitChecks();
}

void ImgViewPage::focusField(int field)
{
    if (!view->focusField(field))
        view->focusFieldAt(0);
}

RecordPage::SaveOutcome ImgViewPage::saveRecord(int type)
{
    view->saveRecord(type);
    switch (view->lastSaveOutcome()) {
    case ::SaveOutcome::Failed:
        return SaveFailed;
    case ::SaveOutcome::NothingSaved:
        return SaveNothingWritten;
    case ::SaveOutcome::Saved:
    case ::SaveOutcome::Discarded:
        break;
    }
    return SaveWritten;
}

Record *ImgViewPage::editRecord() const
{
    return view->editRecord();
}

bool ImgViewPage::runTriggerRecord(RecordTreeItem *item, TriggerItem *trigger, QString *body)
{
    TriggerRecord entry;
    entry.subjectId = quint64(trigger->subject);
    entry.visit = trigger->visit;
    entry.plate = trigger->plate;
    entry.status = trigger->status;
    entry.level = trigger->level;
    entry.allEditChecks = trigger->allEditChecks;
    entry.editChecks = trigger->editChecks;
    QByteArray lines;
    const bool ran = view->runTriggerRecord(item, entry, &lines);
    *body = QString::fromUtf8(lines);
    return ran;
}

int ImgViewPage::focusFieldNumber() const
{
    return view->currentCanvas() ? currentFieldNumber() : -1;
}

void ImgViewPage::historyFieldMarks(bool focusOnly, QList<int> *hidden, QList<int> *marked) const
{
    DataWidget *canvas = view->currentCanvas();
    if (!canvas)
        return;
    for (FieldWidget *widget : canvas->fieldWidgets()) {
        if (!widget->field || (focusOnly && widget != currentFieldWidget()))
            continue;
        const int number = widget->field->getNumber(true);
        if (widget->accessLevel == kHiddenAccess && hidden)
            hidden->append(number);
        else if (widget->accessLevel == kViewOnlyAccess && marked)
            marked->append(number);
    }
}
