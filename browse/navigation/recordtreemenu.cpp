// The data view's menus as the record tree keeps them: the binding of their
// entries to the tree's slots and which entries the current place in the tree,
// the lock mode, the record set and the user's rights allow.
#include "navigation/recordtree.h"

#include "menus/datamenu.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "navigation/treedialogs.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"

namespace {

bool grants(const Study *study, int tool)
{
    const EdcUserPerm *perm = study ? study->permissions() : nullptr;
    if (!perm)
        return false;
    switch (tool) {
    case 12:
        return perm->printBlankCrfTool;
    case 13:
        return perm->printCompletedCrfTool;
    case 14:
        return perm->printImagesTool;
    case 27:
        return perm->importSubjectCrfTool;
    default:
        return perm->hasTool(tool);
    }
}

} // namespace

QMenu *RecordTree::contextMenu() const
{
    return dataMenu ? dataMenu->treePopup() : nullptr;
}

bool RecordTree::dataMenuShowsTaskSet() const
{
    return dataMenu && dataMenu->selectMode != 0;
}

void RecordTree::bindDataMenu(DataMenu *menu)
{
    dataMenu = menu;
    if (menu) {
        subjectFilter = 2;
        menu->selectMode = 0;
        menu->setTaskRecordsShown(false);
        menu->setTaskRecordsEnabled(false);
        menu->setModeLevelEnabled(true);
        connect(menu, &DataMenu::FileSaveDRF, this, &RecordTree::slotSaveDRF, Qt::UniqueConnection);
        connect(menu, &RecordPageMenu::FileSave, this, &RecordTree::slotSave, Qt::UniqueConnection);
        connect(menu, &RecordPageMenu::FilePrint, this, &RecordTree::slotPrint, Qt::UniqueConnection);
        connect(menu, &MenuSet::FileEmail, this, &RecordTree::slotEmail, Qt::UniqueConnection);
        connect(menu, &DataMenu::FileBookmark, this, &RecordTree::slotOpenBookmark, Qt::UniqueConnection);
        connect(menu, &DataMenu::DataAddPatient, this, &RecordTree::slotAddPatient, Qt::UniqueConnection);
        connect(menu, &DataMenu::DataChangePatient, this, &RecordTree::slotChangePatient, Qt::UniqueConnection);
        connect(menu, &DataMenu::DataOpenAllVisit, this, &RecordTree::slotOpenAllVisit, Qt::UniqueConnection);
        connect(menu, &DataMenu::DataCloseAllVisit, this, &RecordTree::slotCloseAllVisit, Qt::UniqueConnection);
        connect(menu, &DataMenu::DataImportDoc, this, &RecordTree::slotImportDoc, Qt::UniqueConnection);
        connect(menu, &DataMenu::PageAttach, this, &RecordTree::slotAttachDoc, Qt::UniqueConnection);
        connect(menu, &DataMenu::AssessmentLost, this, &RecordTree::slotMarkAssessmentLost, Qt::UniqueConnection);
        connect(menu, &DataMenu::AssessmentUnlost, this, &RecordTree::slotUnmarkAssessmentLost, Qt::UniqueConnection);
        connect(menu, &DataMenu::AssessmentNew, this, &RecordTree::slotAddAssessment, Qt::UniqueConnection);
        connect(menu, &RecordPageMenu::PageContext, this, &RecordTree::slotPageContext, Qt::UniqueConnection);
        connect(menu, &RecordPageMenu::PageShowHistory, this, qOverload<>(&RecordTree::slotPageHistory),
                Qt::UniqueConnection);
        connect(menu, &RecordPageMenu::FieldShowHistory, this, qOverload<>(&RecordTree::slotFieldHistory),
                Qt::UniqueConnection);
        connect(menu, &DataMenu::AllSelection, this, &RecordTree::slotAllSelection, Qt::UniqueConnection);
        connect(menu, &DataMenu::TaskSelection, this, &RecordTree::slotTaskSelection, Qt::UniqueConnection);
        connect(menu, &DataMenu::DataSelection, this, &RecordTree::slotDataSelection, Qt::UniqueConnection);
        connect(menu, &DataMenu::DrfSelection, this, &RecordTree::slotDrfSelection, Qt::UniqueConnection);
        connect(menu, &DataMenu::TaskDefine, this, &RecordTree::slotTaskDefine, Qt::UniqueConnection);
        connect(menu, &DataMenu::TaskExport, this, &RecordTree::slotTaskExport, Qt::UniqueConnection);
        connect(menu, &DataMenu::TaskImport, this, &RecordTree::slotTaskImport, Qt::UniqueConnection);
        connect(menu, &DataMenu::M_L_Selection, this, &RecordTree::slotSetModeLevel, Qt::UniqueConnection);
        connect(menu, &DataMenu::BatchSelection, this, &RecordTree::slotBatchValidate, Qt::UniqueConnection);
        connect(menu, &DataMenu::BatchSign, this, &RecordTree::slotBatchSign, Qt::UniqueConnection);
        connect(menu, &DataMenu::ShowSelected, this, &RecordTree::slotShowSelected, Qt::UniqueConnection);
        menuSetNextIncomplete(false, false, false);
        menuSetAddVisits(false);
        menuSetPrint(false);
        menuSetSaveDrf(false);
        menuSetBookmark(false);
        printAllowed = false;
        bookmarkAllowed = false;
        const QList<int> levels = study && study->permissions() ? study->permissions()->allowedLevels() : QList<int>();
        canSaveAtLevel = !levels.isEmpty() && levels != QList<int>{0};
    }
    refreshMenuState();
}

// ---- the entries --------------------------------------------------------------------

void RecordTree::menuSetRecordSetKind(int kind)
{
    if (dataMenu)
        dataMenu->selectMode = kind;
}

void RecordTree::menuSetTaskRecords(bool enabled, bool checked)
{
    if (!dataMenu)
        return;
    dataMenu->setTaskRecordsEnabled(enabled);
    if (enabled)
        dataMenu->setTaskRecordsShown(checked);
}

void RecordTree::menuRefreshModeLevel()
{
    if (dataMenu && task) {
        dataMenu->workMode = task->currentMode();
        dataMenu->saveLevel = task->currentLevel();
    }
}

void RecordTree::menuSetModeLevelEnabled(bool on)
{
    if (dataMenu)
        dataMenu->setModeLevelEnabled(on);
}

void RecordTree::menuSetAddVisits(bool on)
{
    if (dataMenu)
        dataMenu->setAddVisitsEnabled(on);
}

void RecordTree::menuSetImportCrfs(bool on)
{
    if (dataMenu)
        dataMenu->setImportCrfsEnabled(on);
}

void RecordTree::menuSetSaveDrf(bool on)
{
    if (dataMenu)
        dataMenu->setSaveDrfEnabled(on);
}

void RecordTree::menuSetPrint(bool on)
{
    if (!dataMenu)
        return;
    dataMenu->setPrintEnabled(on);
    dataMenu->setSavePdfEnabled(on);
}

void RecordTree::menuSetBookmark(bool on)
{
    if (dataMenu)
        MenuSet::setEntryEnabled(dataMenu->fileActions(), DataMenu::FileBookmarkEntry, on);
}

void RecordTree::menuSetNextIncomplete(bool subject, bool visit, bool page)
{
    if (!dataMenu)
        return;
    dataMenu->setNextSubjectEnabled(subject);
    dataMenu->setNextVisitEnabled(visit);
    dataMenu->setNextPageEnabled(page);
}

void RecordTree::menuSetNextIncompleteSubject(bool on)
{
    if (dataMenu)
        dataMenu->setNextSubjectEnabled(on);
}

void RecordTree::menuSetTaskActions(bool on)
{
    if (dataMenu)
        dataMenu->setTaskSelectionEnabled(on);
}

void RecordTree::setRecordSetOutputActions(bool condition, bool withBookmark)
{
    const bool mayOutput = grants(study, 13) || grants(study, 14);
    printAllowed = grants(study, 12) || (condition && mayOutput);
    menuSetPrint(printAllowed);
    menuSetSaveDrf(task && task->recordCount() > 0);
    if (withBookmark) {
        bookmarkAllowed = condition && mayOutput;
        menuSetBookmark(bookmarkAllowed);
    }
}

void RecordTree::menuSetSubjectOpened(bool lockTaken)
{
    printAllowed = grants(study, 12) || grants(study, 13) || grants(study, 14);
    bookmarkAllowed = grants(study, 13) || grants(study, 14);
    menuSetPrint(printAllowed);
    menuSetBookmark(bookmarkAllowed);
    menuSetAddVisits(visitMapHasRanges && lockMode >= LockSubject && lockMode <= LockPage && lockTaken);
    menuSetModeLevelEnabled(!(task && task->fixesModeAndLevel()));
}

void RecordTree::menuResetSubjectActions()
{
    if (dataMenu) {
        dataMenu->setNextVisitEnabled(false);
        dataMenu->setNextPageEnabled(false);
    }
    setRecordSetOutputActions(task && task->recordCount() > 0, true);
    menuSetAddVisits(false);
    menuSetModeLevelEnabled(true);
}

// ---- after every move ----------------------------------------------------------------

void RecordTree::refreshMenuState()
{
    if (!dataMenu || !study)
        return;
    const EdcUserPerm *perm = study->permissions();
    const bool siteOpen = currentSiteItem && currentSiteItem->isExpanded();
    const bool subjectOpen = openSubjectItem && openSubjectItem->isExpanded();
    const bool locking = lockMode >= LockSubject && lockMode <= LockPage;
    QTreeWidgetItem *current = currentItem();
    const int depth = itemLevel(current);

    const bool addSubject = siteOpen && locking && perm && perm->canAddSubject() && study->addPidEnabled();
    dataMenu->setSubjectEntries(addSubject, false, siteOpen && subjectOpen);
    const bool changeSubject = siteOpen && study->usesSubjectAlias() && depth >= 1
        && !(depth == 1 && current != openSubjectItem);
    dataMenu->setChangeSubjectEnabled(changeSubject);

    bool missed = false;
    bool unmissed = false;
    RecordTreeItem *visitItem = depth == 2 ? asItem(current) : depth == 3 ? asItem(current->parent()) : nullptr;
    if (lockMode == LockSubject && !viewOnly && visitItem) {
        const int visit = visitItem->text(ColKey).toInt();
        const VisitRecord *line = study->visitMap()->getVisit(visit);
        const qint64 subject = subjectIdOf(visitItem);
        if (visitItem->childCount() > 0) {
            if (line && !line->combineRange && perm && perm->hasSubjectVisit(quint64(subject), visit)) {
                for (int i = 0; i < visitItem->childCount(); ++i) {
                    const QTreeWidgetItem *q = visitItem->child(i);
                    if (!line->isRequiredPlate(q->text(ColKey).toInt()))
                        continue;
                    const int status = itemStatus(q);
                    missed = missed || status == 0 || status == 1;
                    unmissed = unmissed || status == 5;
                }
            }
        } else {
            missed = line && line->missedPlate > 0;
        }
    }
    dataMenu->setVisitEntries(missed, unmissed, false);
    dataMenu->setTaskSelectionEnabled(task && task->taskDefinitions() && !task->taskDefinitions()->isEmpty()
                                      && dialogs()->offeredTaskCount(task) > 0);
    if (!subjectOpen) {
        printAllowed = grants(study, 12);
        menuSetPrint(printAllowed);
    }
    const bool batch = canSaveAtLevel && (subjectOpen || (task && task->recordCount() > 0));
    dataMenu->setBatchValidateEnabled(batch);
    dataMenu->setBatchSignEnabled(batch);
}
