// Every move in the record tree: changing the current item (a page opens with its
// lock and its record), expanding and collapsing sites, subjects and visits, and
// the record view's entry points that close pages and items.
#include "navigation/recordtree.h"

#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "navigation/treeeditcheckhost.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"
#include "recordview/needlist.h"

#include <QApplication>
#include <QScrollBar>

void RecordTree::setOverrideWaitCursor(bool on, bool &pushed)
{
    if (on) {
        pushed = !(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        if (pushed)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (pushed) {
        QApplication::restoreOverrideCursor();
        pushed = false;
    }
}

void RecordTree::scrollToItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QRect rect = visualItemRect(item);
    if (rect.top() > viewport()->height() * 4 / 5)
        QTreeWidget::scrollToItem(item, QAbstractItemView::PositionAtCenter);
    else
        QTreeWidget::scrollToItem(item, QAbstractItemView::EnsureVisible);
}

void RecordTree::clearNavigation()
{
    openSubjectItem = nullptr;
    lockedItem = nullptr;
    viewVisitItem = nullptr;
    m_currentPlateItem = nullptr;
    lockedPlateItem = nullptr;
}

void RecordTree::deleteChildren(QTreeWidgetItem *item)
{
    discardChildren(item);
}

void RecordTree::closeCurrentPage()
{
    if (m_currentPlateItem)
        m_currentPlateItem->setBranchHighlight(false);
    m_currentPlateItem = nullptr;
    emit PlateSelected(nullptr, true);
}

// ---- changing the current item ------------------------------------------------

bool RecordTree::changeToPlate(RecordTreeItem *item, RecordTreeItem *&toSelect, LockState &result)
{
    RecordTreeItem *visitItem = asItem(item->parent());
    switch (lockMode) {
    case LockPage:
        if (viewOnly && m_currentPlateItem) {
            m_currentPlateItem->setBranchHighlight(false);
            m_currentPlateItem = nullptr;
        }
        if (lockedPlateItem && (!confirmLeavePage(lockedPlateItem) || !releasePageLock()))
            return false;
        if (!lockedPlateItem) {
            result = takePageLock(item);
            emit LockStatusChanged(result);
            if (result == LockStateRefused) {
                toSelect = visitItem;
                return true;
            }
        }
        break;
    case LockVisit:
        if (m_currentPlateItem && lockedItem && !confirmLeavePage(m_currentPlateItem))
            return false;
        if (m_currentPlateItem && m_currentPlateItem->parent() != visitItem) {
            m_currentPlateItem->setBranchHighlight(false);
            m_currentPlateItem = nullptr;
        }
        if (viewVisitItem && viewVisitItem != visitItem) {
            updateVisitState(viewVisitItem, 0, false);
            viewVisitItem = nullptr;
            viewOnly = false;
        }
        if (!lockedItem || lockedItem != visitItem) {
            if (!releaseVisitLock())
                return false;
            result = takeVisitLock(visitItem);
            emit LockStatusChanged(result);
            if (result == LockStateRefused) {
                toSelect = visitItem;
                return true;
            }
        }
        break;
    case LockSubject:
        if (m_currentPlateItem && lockedItem && !confirmLeavePage(m_currentPlateItem))
            return false;
        if (viewOnly)
            emit LockStatusChanged(LockStateViewOnly);
        break;
    default:
        break;
    }

    if (isGone(item))
        return false;
    // The page becomes the current one in every lock mode: the stepping and the
    // save-and-next of the record view start from it.
    if (m_currentPlateItem && m_currentPlateItem != item)
        m_currentPlateItem->setBranchHighlight(false);
    item->setBranchHighlight(true);
    m_currentPlateItem = item;

    // Only a page whose own subject, visit or page lock the server granted is editable.
    const qint64 subject = subjectIdOf(item);
    const int visit = item->text(ColVisit).toInt();
    const int plate = item->text(ColKey).toInt();
    bool locked = false;
    if (lockMode == LockSubject)
        locked = lockedItem && lockedItem == subjectOf(item) && holdsLock(1, subject, -1, -1);
    else if (lockMode == LockVisit)
        locked = lockedItem == visitItem && holdsLock(2, subject, visitItem->text(ColKey).toInt(), -1);
    else if (lockMode == LockPage)
        locked = lockedPlateItem == item && holdsLock(3, subject, visit, plate);
    const bool readOnly = viewOnly || !locked;

    pageChanged = false;
    pageChangeInProgress = true;
    const int status = requestRecord(item);
    pageChangeInProgress = false;
    if (status == ItemGone)
        return false;
    if (status != 200 && status != 404) {
        item->setBranchHighlight(false);
        if (m_currentPlateItem == item)
            m_currentPlateItem = nullptr;
        result = LockStateRefused;
        toSelect = visitItem;
        return true;
    }
    if (readOnly) {
        if (viewOnly && lockMode != LockSubject && lockMode != LockVisit)
            emit RecordStatusMessage(tr("Page %1: locked by another user").arg(plate), true);
        else if (lockMode < LockSubject || lockMode > LockPage)
            emit RecordStatusMessage(tr("view only permission"), true);
    } else {
        emit RecordStatusMessage(QString(), false);
    }
    const bool hasTaskPosition = item->text(ColTask).toInt() > 0;
    emit SetRetainPosition(keyboardMove && (optionFlags & RetainPosition) && hasTaskPosition);
    keyboardMove = false;
    if (hasTaskPosition)
        lastTaskPlateItem = item;
    emit PlateSelected(item, readOnly);
    return true;
}

void RecordTree::slotAboutToChange(QTreeWidgetItem *treeItem)
{
    moveAccepted = false;
    if (!treeItem)
        return;
    RecordTreeItem *item = asItem(treeItem);
    RecordTreeItem *toSelect = item;
    LockState result = LockStateNone;
    if (isPlateItem(item)) {
        if (!pendingRequests.isEmpty())
            return;
        if (item != m_currentPlateItem && item != lockedPlateItem && !changeToPlate(item, toSelect, result))
            return;
    }
    if (isGone(toSelect))
        return;
    moveAccepted = result != LockStateRefused;
    selectItem(toSelect);
    scrollToItem(toSelect);
    refreshMenuState();
}

// ---- expanding -----------------------------------------------------------------------

void RecordTree::expandSite(RecordTreeItem *siteItem)
{
    if (currentSiteItem && currentSiteItem != siteItem && !collapseSite(currentSiteItem, false))
        return;
    currentSiteItem = nullptr;
    if (editCheckHost)
        editCheckHost->setEcSuspended(true);
    emit RunLongJob(true);
    const int site = siteItem->text(ColKey).toInt();
    if (study && study->permissions())
        study->permissions()->currentSite = site;
    const bool loaded = !loadSubjectsOnExpand || requestSubjectList(siteItem);
    if (isGone(siteItem)) {
        emit RunLongJob(false);
        if (editCheckHost)
            editCheckHost->setEcSuspended(false);
        return;
    }
    if (loaded) {
        filterSiteSubjects(siteItem);
        siteItem->setExpanded(true);
        menuSetNextIncompleteSubject(siteInTask(siteItem)
                                     && siteItem->text(ColTask) != siteItem->text(ColDone));
        emit RunLongJob(false);
        emitKeyListChanged();
        if (editCheckHost)
            editCheckHost->setEcSuspended(false);
        currentSiteItem = siteItem;
        moveAccepted = true;
        refreshMenuState();
    } else {
        emit RunLongJob(false);
        if (editCheckHost)
            editCheckHost->setEcSuspended(false);
    }
    viewOnly = false;
    selectItem(siteItem);
}

void RecordTree::expandSubject(RecordTreeItem *subjectItem)
{
    if (openSubjectItem && openSubjectItem != subjectItem && openSubjectItem->isExpanded()
        && !collapseSubject(openSubjectItem, false))
        return;
    viewOnly = false;
    treeMoveKeepsSelection = true;
    if (editCheckHost)
        editCheckHost->setEcSuspended(true);
    auto resume = [this] {
        if (editCheckHost)
            editCheckHost->setEcSuspended(false);
    };
    if (lockMode != LockViewOnly && task && task->currentMode() == ViewMode) {
        lockMode = LockViewOnly;
        emit LockModeChanged(lockMode);
    }
    const qint64 subject = subjectItem->text(ColKey).toLongLong();
    const LockState lockResult = takeSubjectLock(subjectItem);
    const bool lockTaken = lockResult == LockStateReady;
    if (isGone(subjectItem)) {
        resume();
        return;
    }
    if (lockMode == LockSubject) {
        emit LockStatusChanged(lockResult);
        if (lockResult == LockStateRefused) {
            resume();
            selectItem(subjectItem);
            return;
        }
    }
    emit RunLongJob(true);
    deleteChildren(subjectItem);
    buildBinder(subjectItem);
    subjectItem->setExpanded(false);
    const bool listed = requestRecordList(subjectItem);
    if (isGone(subjectItem)) {
        emit RunLongJob(false);
        resume();
        return;
    }
    if (!listed) {
        // The frame of a subject whose records did not come is not left behind.
        deleteChildren(subjectItem);
        subjectBuilt = false;
        if (lockTaken)
            releaseSubjectLock();
        emit RunLongJob(false);
        resume();
        selectItem(subjectItem);
        return;
    }
    binderTriggersPending = false;
    if (editCheckHost) {
        editCheckHost->setCurrentSubject(subject);
        if (actionRules)
            editCheckHost->openSubjectBinder(subject, lockTaken);
        binderTriggersPending = editCheckHost->hasForeignTriggers();
        if (isGone(subjectItem)) {
            emit RunLongJob(false);
            resume();
            return;
        }
    }
    subjectItem->setText(ColLabel, study ? study->subjectAlias(quint64(subject)) : QString::number(subject));
    if (!study || !study->isOpen()) {
        emit RunLongJob(false);
        resume();
        return;
    }
    filterSubjectVisits(subjectItem);
    if (!subjectItem->isExpanded())
        subjectItem->setExpanded(true);
    updateSubjectState(subjectItem, lockTaken ? 2 : 0);
    openSubjectItem = subjectItem;
    firstPageSuspended = false;
    if (lockTaken) {
        if (binderTriggersPending) {
            treeMoveKeepsSelection = false;
        } else {
            emit RunTriggerQueue();
            if (editCheckHost && editCheckHost->applyEditCheckExitRequest(false)) {
                emit RunLongJob(false);
                resume();
                return;
            }
            if (m_currentPlateItem) {
                treeMoveKeepsSelection = false;
                optionFlags &= ~OpenFirstPage;
                firstPageSuspended = true;
            }
        }
    }
    if (actionRules && actionRules->count() > 0) {
        setUpdatesEnabled(false);
        applyActionRules(subjectItem);
        redrawForActionRules(subjectItem);
        setUpdatesEnabled(true);
    }
    showSubjectLabel(subjectItem);
    menuSetSubjectOpened(lockTaken);
    if (task && task->taskType() != EdcTask::TaskNone && subjectInTask(subjectItem)) {
        showBinderTaskVisits(subjectItem);
        emit PatientBinderOpened(true);
    } else {
        if (optionFlags & ExpandVisits) {
            for (int i = 0; i < subjectItem->childCount(); ++i) {
                if (!subjectItem->child(i)->isHidden())
                    expandVisit(child(subjectItem, i));
            }
            if (m_currentPlateItem)
                scrollToItem(m_currentPlateItem);
        }
        emit PatientBinderOpened(false);
    }
    if (study && study->currentLanguage() != labelLanguage)
        slotLanguageChanged();
    emit RunLongJob(false);
    emitKeyListChanged();
    resume();
    moveAccepted = true;
    refreshMenuState();
    if (treeMoveKeepsSelection)
        selectItem(subjectItem);
    treeMoveKeepsSelection = true;
    if (binderTriggersPending) {
        binderTriggersPending = false;
        emit RunTriggerQueue();
        if (editCheckHost)
            editCheckHost->applyEditCheckExitRequest(false);
    }
}

void RecordTree::slotAboutToExpand(QTreeWidgetItem *treeItem)
{
    moveAccepted = false;
    if (!treeItem)
        return;
    RecordTreeItem *item = asItem(treeItem);
    const int depth = itemLevel(item);
    bool pushed = false;
    if (depth <= 1)
        setOverrideWaitCursor(true, pushed);
    if (depth == 0) {
        expandSite(item);
    } else if (depth == 1) {
        expandSubject(item);
    } else if (depth == 2) {
        expandVisit(item);
        selectItem(item);
        moveAccepted = true;
    }
    if (depth != 1 || item->isSelected() || currentItem() == item)
        scrollToItem(item);
    setOverrideWaitCursor(false, pushed);
}

// ---- collapsing ------------------------------------------------------------------------

bool RecordTree::collapseSite(RecordTreeItem *siteItem, bool selectAfter)
{
    if (editCheckHost)
        editCheckHost->setEcSuspended(true);
    if (siteItem->isExpanded()) {
        if (openSubjectItem && openSubjectItem->isExpanded() && !collapseSubject(openSubjectItem, false)) {
            if (editCheckHost)
                editCheckHost->setEcSuspended(false);
            return false;
        }
        openSubjectItem = nullptr;
        siteItem->setExpanded(false);
        menuSetNextIncompleteSubject(false);
    }
    if (clearSiteTaskColumns) {
        for (int column : {ColTask, ColDone, ColHasTask, ColTaskDone})
            siteItem->setText(column, QString());
    }
    if (study && study->permissions())
        study->permissions()->currentSite = -1;
    emit TaskMessage(QString());
    emitKeyListChanged();
    if (editCheckHost)
        editCheckHost->setEcSuspended(false);
    if (selectAfter)
        selectItem(siteItem);
    currentSiteItem = nullptr;
    clearNavigation();
    viewOnly = false;
    moveAccepted = true;
    refreshMenuState();
    return true;
}

bool RecordTree::collapseSubject(RecordTreeItem *subjectItem, bool selectAfter)
{
    if (subjectItem->isExpanded()) {
        if (lockMode == LockPage && lockedPlateItem
            && (!confirmLeavePage(lockedPlateItem) || !releasePageLock()))
            return false;
        if (lockMode == LockVisit && lockedItem && !collapseVisit(lockedItem))
            return false;
        if (lockMode == LockSubject && lockedItem
            && (!confirmLeavePage(m_currentPlateItem) || !releaseSubjectLock()))
            return false;
        if (task)
            task->setRecordLocked(false);
        menuRefreshModeLevel();
        closeCurrentPage();
        pageChanged = false;
        subjectItem->setExpanded(false);
        menuResetSubjectActions();
    }
    if (actionRules)
        actionRules->clear();
    if (editCheckHost)
        editCheckHost->clearSubjectState();
    bool pushed = false;
    setOverrideWaitCursor(true, pushed);
    deleteChildren(subjectItem);
    setOverrideWaitCursor(false, pushed);
    subjectItem->setText(ColTask, QString());
    subjectItem->setText(ColDone, QString());
    if (lockMode >= LockSubject && lockMode <= LockPage)
        emit LockStatusChanged(LockStateReady);
    lastTaskPlateItem = nullptr;
    emit TaskMessage(QString());
    emit RecordStatusMessage(QString(), false);
    emit PatientBinderOpened(false);
    emitKeyListChanged();
    subjectBuilt = false;
    if (selectAfter)
        selectItem(subjectItem);
    const bool keepSite = currentSiteItem != nullptr;
    RecordTreeItem *site = currentSiteItem;
    clearNavigation();
    currentSiteItem = keepSite ? site : nullptr;
    viewOnly = false;
    moveAccepted = true;
    refreshMenuState();
    return true;
}

bool RecordTree::collapseVisit(RecordTreeItem *visitItem)
{
    if (!visitItem->isExpanded())
        return true;
    const bool holdsCurrent = m_currentPlateItem && m_currentPlateItem->parent() == visitItem;
    if (lockMode == LockPage && lockedPlateItem && lockedPlateItem->parent() == visitItem) {
        if (!confirmLeavePage(lockedPlateItem) || !releasePageLock())
            return false;
        emit LockStatusChanged(LockStateReady);
    }
    if (lockMode == LockVisit && lockedItem == visitItem) {
        if (!confirmLeavePage(m_currentPlateItem) || !releaseVisitLock())
            return false;
        emit LockStatusChanged(LockStateReady);
    }
    if (lockMode == LockSubject && lockedItem && holdsCurrent && !confirmLeavePage(m_currentPlateItem))
        return false;
    if (holdsCurrent) {
        m_currentPlateItem->setBranchHighlight(false);
        m_currentPlateItem = nullptr;
        pageChanged = false;
        if (!viewOnly && lockMode != LockSubject)
            emit RecordStatusMessage(QString(), false);
        emit PlateSelected(nullptr, true);
        if (openSubjectItem)
            showSubjectLabel(openSubjectItem);
        if (lockMode == LockPage || lockMode == LockVisit) {
            emit LockStatusChanged(LockStateReady);
            viewOnly = false;
        }
    }
    visitItem->setExpanded(false);
    updateVisitState(visitItem, 0, false);
    return true;
}

void RecordTree::slotAboutToCollapse(QTreeWidgetItem *treeItem)
{
    moveAccepted = false;
    if (!treeItem)
        return;
    RecordTreeItem *item = asItem(treeItem);
    switch (itemLevel(item)) {
    case 0:
        collapseSite(item, true);
        break;
    case 1:
        collapseSubject(item, true);
        break;
    case 2:
        if (collapseVisit(item)) {
            selectItem(item);
            moveAccepted = true;
        }
        break;
    default:
        break;
    }
}

bool RecordTree::collapseSubjectById(qint64 subject)
{
    RecordTreeItem *item = currentSiteItem ? findSubjectItem(currentSiteItem, subject) : nullptr;
    if (!item)
        return true;
    RecordTreeItem *site = currentSiteItem;
    const bool done = collapseSubject(item, false);
    currentSiteItem = site;
    return done;
}

bool RecordTree::collapseSiteById(int site)
{
    RecordTreeItem *item = findSiteItem(site);
    if (!item || !item->isExpanded())
        return true;
    slotAboutToCollapse(item);
    return moveAccepted;
}

bool RecordTree::collapseCurrentSite()
{
    if (!currentSiteItem || !currentSiteItem->isExpanded())
        return true;
    slotAboutToCollapse(currentSiteItem);
    return moveAccepted;
}

// ---- the open subject's visits ------------------------------------------------------

bool RecordTree::showBinderTaskRecords(bool taskOnly)
{
    binderTaskOnly = taskOnly;
    if (!openSubjectItem || !openSubjectItem->isExpanded())
        return true;
    if (taskOnly && m_currentPlateItem) {
        RecordTreeItem *visitItem = asItem(m_currentPlateItem->parent());
        if (visitItem->text(ColTask).toInt() <= 0) {
            if (!collapseVisit(visitItem))
                return false;
            selectItem(openSubjectItem);
            scrollToItem(openSubjectItem);
        } else if (m_currentPlateItem->text(ColTask).toInt() <= 0) {
            if (!confirmLeaveCurrentPage())
                return false;
            m_currentPlateItem->setBranchHighlight(false);
            selectItem(visitItem);
            scrollToItem(visitItem);
            m_currentPlateItem = nullptr;
            pageChanged = false;
            emit PlateSelected(nullptr, true);
        }
    }
    for (int i = 0; i < openSubjectItem->childCount(); ++i) {
        RecordTreeItem *visitItem = child(openSubjectItem, i);
        if (visitItem->text(ColFlag).toInt() >= 1)
            continue;
        const bool hasTasks = visitItem->text(ColTask).toInt() > 0;
        bool anyVisiblePlate = false;
        bool anyVisibleTaskPlate = false;
        for (int j = 0; j < visitItem->childCount(); ++j) {
            QTreeWidgetItem *q = visitItem->child(j);
            anyVisiblePlate = anyVisiblePlate || !q->isHidden();
            anyVisibleTaskPlate = anyVisibleTaskPlate || (!q->isHidden() && q->text(ColTask).toInt() > 0);
        }
        if (visitItem->isHidden()) {
            if (!visitItem->ruleHidden && !visitItem->hiddenUntilNeeded && (hasTasks || !taskOnly) && anyVisiblePlate)
                visitItem->setHidden(false);
        } else if (taskOnly && (!hasTasks || visitItem->childCount() == 0 || !anyVisibleTaskPlate)) {
            visitItem->setHidden(true);
        }
        if (visitItem->isHidden())
            continue;
        expandVisit(visitItem);
        for (int j = 0; j < visitItem->childCount(); ++j) {
            RecordTreeItem *q = child(visitItem, j);
            const bool isTask = q->text(ColTask).toInt() > 0;
            if (!q->ruleHidden && !q->hiddenUntilNeeded && (isTask || !taskOnly))
                q->setHidden(false);
            else if (!isTask && taskOnly)
                q->setHidden(true);
        }
    }
    renumberBinder(openSubjectItem);
    if (!m_currentPlateItem && lastTaskPlateItem && !lastTaskPlateItem->isHidden())
        slotAboutToChange(lastTaskPlateItem);
    emitKeyListChanged();
    scrollToItem(m_currentPlateItem ? m_currentPlateItem : currentItem());
    return true;
}

void RecordTree::slotCloseAllVisit()
{
    if (!openSubjectItem || !openSubjectItem->isExpanded())
        return;
    if (lockMode == LockPage && lockedPlateItem && (!confirmLeaveCurrentPage() || !releasePageLock()))
        return;
    if (lockMode == LockVisit && lockedItem && !collapseVisit(lockedItem))
        return;
    if (lockMode == LockSubject && lockedItem && !confirmLeaveCurrentPage())
        return;
    closeCurrentPage();
    for (int i = 0; i < openSubjectItem->childCount(); ++i) {
        QTreeWidgetItem *visitItem = openSubjectItem->child(i);
        if (visitItem->isExpanded())
            visitItem->setExpanded(false);
    }
    slotAboutToChange(openSubjectItem);
}

void RecordTree::slotOpenAllVisit()
{
    if (!openSubjectItem || !openSubjectItem->isExpanded())
        return;
    for (int i = 0; i < openSubjectItem->childCount(); ++i) {
        RecordTreeItem *visitItem = child(openSubjectItem, i);
        bool anyVisiblePlate = false;
        for (int j = 0; j < visitItem->childCount() && !anyVisiblePlate; ++j)
            anyVisiblePlate = !visitItem->child(j)->isHidden();
        visitItem->setHidden(!anyVisiblePlate);
        if (anyVisiblePlate)
            expandVisit(visitItem);
    }
}
