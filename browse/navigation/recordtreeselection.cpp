// Work mode, save level and record sets: binding the tree and its dialogs to a
// study, the selections of the Select menu, the mode and level dialog, and the
// switch between all records and the task set.
#include "navigation/recordtree.h"

#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/allselect.h"
#include "navigation/dataselect.h"
#include "navigation/drfselect.h"
#include "navigation/recordtreeitem.h"
#include "navigation/treedialogs.h"
#include "navigation/treeeditcheckhost.h"
#include "base/processstate.h"
#include "net/zteventloop.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"

#include <QApplication>
#include <QMainWindow>

namespace {

bool mayChooseAllRecords(const Study *study)
{
    const EdcUserPerm *perm = study ? study->permissions() : nullptr;
    return perm && perm->dataWithSelectTool;
}

bool mayUseDataView(const Study *study)
{
    const EdcUserPerm *perm = study ? study->permissions() : nullptr;
    return perm && (perm->hasTool(3) || perm->hasTool(8) || perm->hasTool(27) || perm->hasTool(28) || perm->hasTool(31)
                    || perm->dataTool);
}

} // namespace

void RecordTree::setStudy(Study *value, EdcTask *taskSet, const QString &path)
{
    clearNavigation();
    currentSiteItem = nullptr;
    lastTaskPlateItem = nullptr;
    giveBackHeldLock();
    viewOnly = false;
    moveAccepted = false;
    pageChanged = false;
    clearTree();
    study = value;
    task = taskSet;
    optionFlags = 0;
    preferences2 = 0;
    subjectBuilt = false;
    localSubjectIds.clear();
    keyboardMove = false;
    binderTaskOnly = false;
    canSaveAtLevel = false;
    visitMapHasRanges = false;
    appliedVisitChoice = appliedPlateChoice = appliedSiteChoice = NumberAndLabel;

    allSelect->setStudy(value);
    dataSelect->setStudy(value);
    drfSelect->setStudy(value, path);
    allSelect->setTask(taskSet);
    dataSelect->setTask(taskSet);
    drfSelect->setTask(taskSet);
    if (value && taskSet) {
        int mode = 0;
        int level = 0;
        bool editChecks = true;
        allSelect->getModeLevel(mode, level, editChecks);
        allSelect->acceptMode(mode);
        connect(taskSet, &EdcTask::TaskChanged, this, &RecordTree::slotTaskChanged, Qt::UniqueConnection);
    }
    labelLanguage = value ? value->currentLanguage() : QString();
    drfPath = path;
    showSelectedOnly = false;
    subjectFilter = 2;
    loadSubjectsOnExpand = true;
    clearSiteTaskColumns = true;
    waitLoop->setDB(value ? value->getDB() : nullptr);
    actionRules = editCheckHost ? editCheckHost->needList() : nullptr;
    keepKeyView = false;
    loadSites();
}

void RecordTree::loadSites()
{
    if (!study || !mayUseDataView(study))
        return;
    visitMapHasRanges = study->visitMap()->hasTildeRanges();
    QList<QTreeWidgetItem *> items;
    if (study->siteList()) {
        for (const SiteRecord *site : study->siteList()->sites) {
            QString name = site->name;
            if (site->errorMonitor)
                name += tr(" (Error Monitor)");
            items.append(makeSiteItem(site->number, name));
        }
    }
    sortItemList(items, ColKey);
    insertTopLevelItems(0, items);
    emitKeyListChanged();
    if (topLevelItemCount() > 0) {
        setFocus();
        selectItem(topLevelItem(0));
    }
}

void RecordTree::updateWindowTitle()
{
    if (!task)
        return;
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *window = qobject_cast<QMainWindow *>(up)) {
            window->setWindowTitle(sessionTitle() + task->taskTitle());
            return;
        }
    }
}

void RecordTree::setModeLevelState()
{
    menuRefreshModeLevel();
    const EDC_Lock wanted = task && task->currentMode() == ViewMode ? LockViewOnly : LockSubject;
    lockMode = wanted;
    emit LockModeChanged(lockMode);
}

void RecordTree::setImportCrfsAction()
{
    const EdcUserPerm *perm = study ? study->permissions() : nullptr;
    menuSetImportCrfs(perm && perm->importSubjectCrfTool && !perm->isReadOnly() && task
                      && task->currentMode() != ViewMode);
}

bool RecordTree::collapseForSelection(bool ignoreRefusal)
{
    return collapseCurrentSite() || ignoreRefusal;
}

void RecordTree::applyRecordSet(int kind, bool withBookmark, bool withImport, bool openFirst)
{
    if (kind >= 0)
        menuSetRecordSetKind(kind);
    menuSetTaskRecords(true, true);
    setModeLevelState();
    slotShowSelected(true);
    if (task)
        task->showInstructions();
    setRecordSetOutputActions(task && task->recordCount() > 0, withBookmark);
    if (task && task->currentMode() == ViewMode)
        menuSetAddVisits(false);
    if (withImport)
        setImportCrfsAction();
    updateWindowTitle();
    if (openFirst)
        openFirstTaskRecord(false);
}

void RecordTree::slotTaskSelection()
{
    if (!collapseForSelection(false))
        return;
    QWidget *active = QApplication::activeWindow();
    dialogs()->offeredTaskCount(task);
    const bool built = dialogs()->chooseTask(task);
    if (active)
        active->activateWindow();
    if (built)
        applyRecordSet(1, true, true, true);
}

bool RecordTree::slotOpenTask(const QString &name)
{
    if (!collapseForSelection(false))
        return false;
    dialogs()->offeredTaskCount(task);
    if (!dialogs()->openTask(task, name))
        return false;
    applyRecordSet(1, true, true, true);
    return true;
}

void RecordTree::slotDataSelection()
{
    if (!collapseForSelection(false))
        return;
    QWidget *active = QApplication::activeWindow();
    const bool built = dataSelect->exec() == QDialog::Accepted;
    if (active)
        active->activateWindow();
    if (built)
        applyRecordSet(2, true, true, true);
}

void RecordTree::slotDrfSelection()
{
    if (!collapseForSelection(false))
        return;
    QWidget *active = QApplication::activeWindow();
    drfSelect->setDrfDirectory(drfPath);
    const bool built = drfSelect->exec() == QDialog::Accepted;
    if (active)
        active->activateWindow();
    if (!built)
        return;
    drfPath = drfSelect->drfDirectory();
    emit DrfPathChanged(drfPath);
    applyRecordSet(3, true, true, true);
}

void RecordTree::slotListSelection()
{
    collapseForSelection(true);
    if (!task || !dataMenu)
        return;
    applyRecordSet(task->taskType() == EdcTask::TaskByList ? 2 : -1, false, true, false);
}

void RecordTree::slotStatusSelection()
{
    collapseForSelection(true);
    if (!task || !dataMenu)
        return;
    applyRecordSet(2, true, true, false);
}

void RecordTree::slotShowSelectedByImpDoc(bool created)
{
    if (!created)
        return;
    pageChanged = false;
    applyRecordSet(2, true, false, true);
}

void RecordTree::slotAllSelection()
{
    if (!collapseForSelection(false))
        return;
    int mode = task ? (task->taskMode()) : ModifyMode;
    if (study && study->permissions() && study->permissions()->isReadOnly())
        mode = ViewMode;
    if (mayChooseAllRecords(study) && task) {
        int level = task->currentLevel();
        bool editChecks = task->currentEditChecks();
        int shownMode = mode;
        allSelect->getModeLevel(shownMode, level, editChecks);
        allSelect->setModeLevel(task, shownMode, level, editChecks);
        if (allSelect->exec() != QDialog::Accepted)
            return;
        emit AllSelectAccepted();
        task->setModeOverridden(true);
        task->setLevelOverridden(true);
        menuSetRecordSetKind(0);
        menuSetTaskRecords(false, false);
        setModeLevelState();
        slotShowSelected(false);
        task->showInstructions();
        setRecordSetOutputActions(openSubjectItem && openSubjectItem->isExpanded(), true);
        if (task->currentMode() == ViewMode)
            menuSetAddVisits(false);
    } else {
        if (task)
            task->clear();
        applyAllRecords(mode, true);
    }
    setImportCrfsAction();
    menuSetSaveDrf(false);
    updateWindowTitle();
}

void RecordTree::applyAllRecords(int mode, bool showAllRecords)
{
    allSelect->acceptMode(mode);
    menuSetRecordSetKind(0);
    menuSetTaskRecords(false, false);
    menuRefreshModeLevel();
    menuSetSaveDrf(false);
    setModeLevelState();
    if (showAllRecords)
        slotShowSelected(false);
    if (task)
        task->showInstructions();
    setImportCrfsAction();
    updateWindowTitle();
}

void RecordTree::slotTaskChanged()
{
    const bool selected = task && task->recordCount() > 0;
    refreshMenuState();
    menuSetTaskRecords(selected, selected);
    slotShowSelected(selected);
}

void RecordTree::slotShowSelected(bool selected)
{
    if (holdShowSelected)
        return;
    int site = -1;
    qint64 subject = -1;
    if (currentSiteItem && currentSiteItem->isExpanded()) {
        site = currentSiteItem->text(ColKey).toInt();
        if (openSubjectItem && openSubjectItem->isExpanded() && (!selected || subjectInTask(openSubjectItem)))
            subject = openSubjectItem->text(ColKey).toLongLong();
        if (!collapseCurrentSite()) {
            menuSetTaskRecords(true, showSelectedOnly);
            return;
        }
    }
    bool pushed = false;
    setOverrideWaitCursor(true, pushed);
    binderTaskOnly = selected;
    showSelectedOnly = selected;
    emit UpdatePatientBinderBtn(selected);
    int visibleSites = 0;
    RecordTreeItem *onlySite = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        RecordTreeItem *item = asItem(topLevelItem(i));
        const bool show = !selected || (task && task->groupHasRecords(item->text(ColKey).toInt()));
        item->setHidden(!show);
        if (show) {
            ++visibleSites;
            onlySite = item;
        }
    }
    if (!currentSiteItem) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            if (!topLevelItem(i)->isHidden()) {
                selectItem(topLevelItem(i));
                scrollToItem(topLevelItem(i));
                break;
            }
        }
    }
    bool opened = false;
    if (subject >= 0)
        opened = openSubject(site, subject) != nullptr;
    if (!opened) {
        RecordTreeItem *target = nullptr;
        RecordTreeItem *remembered = site >= 0 ? findSiteItem(site) : nullptr;
        if (remembered && !remembered->isHidden())
            target = remembered;
        else if (visibleSites == 1)
            target = onlySite;
        if (target) {
            if (!target->isExpanded())
                slotAboutToExpand(target);
            scrollToItem(target);
        }
    }
    emitKeyListChanged();
    setOverrideWaitCursor(false, pushed);
}

void RecordTree::slotSetModeLevel()
{
    if (!task)
        return;
    const int oldMode = task->currentMode();
    const int oldLevel = task->currentLevel();
    const bool oldChecks = task->currentEditChecks();
    int site = -1;
    qint64 subject = -1;
    int visit = -1;
    int plate = -1;
    if (m_currentPlateItem) {
        site = siteIdOf(m_currentPlateItem);
        subject = subjectIdOf(m_currentPlateItem);
        visit = m_currentPlateItem->text(ColVisit).toInt();
        plate = m_currentPlateItem->text(ColKey).toInt();
    }
    AllSelect dialog(this);
    dialog.setWindowTitle(QCoreApplication::applicationName() + tr(" - Change Mode & Level"));
    dialog.setStudy(study);
    dialog.setTask(nullptr);
    dialog.setModeLevel(task, oldMode, oldLevel, oldChecks);
    dialog.setMinimumSize(dialog.sizeHint() + QSize(10, 10));
    if (dialog.exec() != QDialog::Accepted)
        return;
    int newMode = oldMode;
    int newLevel = oldLevel;
    bool newChecks = oldChecks;
    dialog.getModeLevel(newMode, newLevel, newChecks);

    bool reopen = false;
    if (newMode != ViewMode) {
        if (oldMode == ViewMode || !lockedItem) {
            if (openSubjectItem && openSubjectItem->isExpanded()) {
                site = siteIdOf(openSubjectItem);
                subject = openSubjectItem->text(ColKey).toLongLong();
                slotAboutToCollapse(openSubjectItem);
                if (!moveAccepted)
                    return;
            }
            lockMode = LockSubject;
            emit LockModeChanged(lockMode);
            reopen = true;
        }
    } else {
        if (!confirmLeaveCurrentPage())
            return;
        const bool ask = askOnUnlockFailure;
        askOnUnlockFailure = false;
        if (lockMode == LockPage)
            releasePageLock();
        else if (lockMode == LockVisit)
            releaseVisitLock();
        else if (lockMode == LockSubject)
            releaseSubjectLock();
        askOnUnlockFailure = ask;
        lockMode = LockViewOnly;
        emit LockModeChanged(lockMode);
        menuSetAddVisits(false);
    }
    if (newMode == DdeMode && oldMode != DdeMode && !confirmLeaveCurrentPage())
        return;
    task->setModeOverridden(true);
    task->setLevelOverridden(true);
    task->setTaskMode(newMode);
    task->setLevel(newLevel);
    task->setEditChecks(newChecks);
    setImportCrfsAction();
    if (editCheckHost)
        editCheckHost->setEditChecksOn(newChecks);
    if (newMode != oldMode || newLevel != oldLevel)
        emit ModeLevelChanged(EDC_Work(newMode), newLevel);
    if (reopen) {
        if (plate > 0)
            openPlate(site, subject, visit, plate);
        else if (subject >= 0)
            openSubject(site, subject);
    }
}
