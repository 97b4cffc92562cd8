// Record navigation: opening sites, subjects, visits and pages by their keys,
// stepping from page to page (across subjects and sites while a task set is in
// force, with the end-of-list prompts) and the next incomplete subject, visit
// or page.
#include "navigation/recordtree.h"

#include <QCoreApplication>

#include "model/study.h"
#include "navigation/endoflistprompt.h"
#include "navigation/recordtreeitem.h"
#include "navigation/recordview.h"
#include "records/edctask.h"
#include "recordview/needlist.h"

namespace {

int binarySearch(int count, const QString &key, const std::function<QTreeWidgetItem *(int)> &at)
{
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const QString text = at(middle)->text(RecordTree::ColKey);
        if (text == key)
            return middle;
        if (text < key)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

// The first child that the test takes, from the index on in the step's direction.
QTreeWidgetItem *scanChildren(QTreeWidgetItem *parent, int from, int step,
                              const std::function<bool(const QTreeWidgetItem *)> &wanted)
{
    for (int i = from; parent && i >= 0 && i < parent->childCount(); i += step) {
        if (wanted(parent->child(i)))
            return parent->child(i);
    }
    return nullptr;
}

// From the first child on (step 1) or back from the last (step -1).
QTreeWidgetItem *firstChild(QTreeWidgetItem *parent, int step,
                            const std::function<bool(const QTreeWidgetItem *)> &wanted)
{
    return parent ? scanChildren(parent, step > 0 ? 0 : parent->childCount() - 1, step, wanted) : nullptr;
}

// The item's siblings after it (step 1) or before it (step -1).
QTreeWidgetItem *nextSibling(QTreeWidgetItem *item, int step,
                             const std::function<bool(const QTreeWidgetItem *)> &wanted)
{
    QTreeWidgetItem *parent = item ? item->parent() : nullptr;
    return parent ? scanChildren(parent, parent->indexOfChild(item) + step, step, wanted) : nullptr;
}

} // namespace

// ---- targets --------------------------------------------------------------------

bool RecordTree::taskOnlyStepping() const
{
    return task && task->taskType() != EdcTask::TaskNone;
}

bool RecordTree::isPlateTarget(const QTreeWidgetItem *item, bool taskOnly) const
{
    return item && !item->isHidden() && (!taskOnly || item->text(ColTask).toInt() > 0);
}

bool RecordTree::isVisitTarget(const QTreeWidgetItem *item, bool taskOnly) const
{
    if (!item || item->isHidden())
        return false;
    const bool hasTasks = item->text(ColTask).toInt() > 0;
    return taskOnly ? hasTasks : (item->isExpanded() || hasTasks);
}

bool RecordTree::isTaskSubject(const QTreeWidgetItem *subjectItem) const
{
    return subjectItem && task && task->subjectHasRecords(siteIdOf(subjectItem), subjectItem->text(ColKey).toLongLong());
}

bool RecordTree::isTaskSite(const QTreeWidgetItem *siteItem) const
{
    return siteItem && !siteItem->isHidden() && task && task->groupHasRecords(siteItem->text(ColKey).toInt());
}

RecordTreeItem *RecordTree::firstPlateOf(RecordTreeItem *visitItem, bool taskOnly) const
{
    return asItem(firstChild(visitItem, 1, [=](const QTreeWidgetItem *c) { return isPlateTarget(c, taskOnly); }));
}

RecordTreeItem *RecordTree::lastPlateOf(RecordTreeItem *visitItem, bool taskOnly) const
{
    return asItem(firstChild(visitItem, -1, [=](const QTreeWidgetItem *c) { return isPlateTarget(c, taskOnly); }));
}

RecordTreeItem *RecordTree::nextPlate(RecordTreeItem *plateItem, bool taskOnly) const
{
    return asItem(nextSibling(plateItem, 1, [=](const QTreeWidgetItem *c) { return isPlateTarget(c, taskOnly); }));
}

RecordTreeItem *RecordTree::previousPlate(RecordTreeItem *plateItem, bool taskOnly) const
{
    return asItem(nextSibling(plateItem, -1, [=](const QTreeWidgetItem *c) { return isPlateTarget(c, taskOnly); }));
}

RecordTreeItem *RecordTree::firstVisitOf(RecordTreeItem *subjectItem, bool taskOnly) const
{
    return asItem(firstChild(subjectItem, 1, [=](const QTreeWidgetItem *c) { return isVisitTarget(c, taskOnly); }));
}

RecordTreeItem *RecordTree::lastVisitOf(RecordTreeItem *subjectItem, bool taskOnly) const
{
    return asItem(firstChild(subjectItem, -1, [=](const QTreeWidgetItem *c) { return isVisitTarget(c, taskOnly); }));
}

RecordTreeItem *RecordTree::nextVisit(RecordTreeItem *visitItem, bool taskOnly) const
{
    return asItem(nextSibling(visitItem, 1, [=](const QTreeWidgetItem *c) { return isVisitTarget(c, taskOnly); }));
}

RecordTreeItem *RecordTree::previousVisit(RecordTreeItem *visitItem, bool taskOnly) const
{
    return asItem(nextSibling(visitItem, -1, [=](const QTreeWidgetItem *c) { return isVisitTarget(c, taskOnly); }));
}

RecordTreeItem *RecordTree::firstVisitOfCurrentSubject(bool taskOnly)
{
    if (!openSubjectItem || !openSubjectItem->isExpanded())
        return nullptr;
    RecordTreeItem *visitItem = firstVisitOf(openSubjectItem, taskOnly);
    if (!visitItem || !openVisitAt(visitItem))
        return nullptr;
    return firstPlateOf(visitItem, taskOnly);
}

RecordTreeItem *RecordTree::nextSubject(RecordTreeItem *subjectItem, bool taskOnly) const
{
    return asItem(nextSibling(subjectItem, 1, [=](const QTreeWidgetItem *c) {
        return !c->isHidden() && (!taskOnly || isTaskSubject(c));
    }));
}

RecordTreeItem *RecordTree::lastSubjectOfCurrentSite(bool taskOnly) const
{
    if (!currentSiteItem || !currentSiteItem->isExpanded() || (taskOnly && !isTaskSite(currentSiteItem)))
        return nullptr;
    return asItem(firstChild(currentSiteItem, -1, [=](const QTreeWidgetItem *c) {
        return !c->isHidden() && (!taskOnly || isTaskSubject(c));
    }));
}

RecordTreeItem *RecordTree::openFirstRecordOf(RecordTreeItem *subjectItem, bool taskOnly)
{
    if (!subjectItem || !openSubjectAt(subjectItem))
        return nullptr;
    RecordTreeItem *visitItem = firstVisitOf(subjectItem, taskOnly);
    if (!visitItem || !openVisitAt(visitItem))
        return nullptr;
    return selectPlate(firstPlateOf(visitItem, taskOnly));
}

RecordTreeItem *RecordTree::openLastRecordOf(RecordTreeItem *subjectItem, bool taskOnly)
{
    if (!subjectItem || !openSubjectAt(subjectItem))
        return nullptr;
    RecordTreeItem *visitItem = lastVisitOf(subjectItem, taskOnly);
    if (!visitItem || !openVisitAt(visitItem))
        return nullptr;
    return selectPlate(lastPlateOf(visitItem, taskOnly));
}

// ---- opening by keys ------------------------------------------------------------

RecordTreeItem *RecordTree::findSiteItem(int site) const
{
    const int at = binarySearch(topLevelItemCount(), siteKey(site), [this](int i) { return topLevelItem(i); });
    return at < 0 ? nullptr : asItem(topLevelItem(at));
}

RecordTreeItem *RecordTree::findSubjectItem(RecordTreeItem *siteItem, qint64 subject) const
{
    if (!siteItem)
        return nullptr;
    const int at = binarySearch(siteItem->childCount(), subjectKey(subject), [siteItem](int i) { return siteItem->child(i); });
    return at < 0 ? nullptr : child(siteItem, at);
}

RecordTreeItem *RecordTree::openSite(int site)
{
    RecordTreeItem *item = findSiteItem(site);
    if (!item)
        return nullptr;
    item->setHidden(false);
    if (!item->isExpanded()) {
        slotAboutToExpand(item);
        if (!moveAccepted)
            return nullptr;
    }
    return item;
}

bool RecordTree::goToSite(int site)
{
    return openSite(site) != nullptr;
}

RecordTreeItem *RecordTree::openSubject(int site, qint64 subject)
{
    RecordTreeItem *siteItem = openSite(site);
    if (!siteItem || itemLevel(siteItem) != 0 || !siteItem->isExpanded())
        return nullptr;
    RecordTreeItem *subjectItem = findSubjectItem(siteItem, subject);
    if (!subjectItem)
        subjectItem = insertSubjectItem(siteItem, subject);
    return openSubjectAt(subjectItem);
}

bool RecordTree::goToSubject(int site, qint64 subject)
{
    return openSubject(site, subject) != nullptr;
}

RecordTreeItem *RecordTree::openSubjectAt(RecordTreeItem *subjectItem)
{
    if (itemLevel(subjectItem) != 1)
        return nullptr;
    subjectItem->setHidden(false);
    if (subjectItem->isExpanded())
        return subjectItem;
    slotAboutToExpand(subjectItem);
    return moveAccepted && subjectItem->isExpanded() ? subjectItem : nullptr;
}

RecordTreeItem *RecordTree::openVisit(RecordTreeItem *subjectItem, int visit)
{
    for (int i = 0; subjectItem && i < subjectItem->childCount(); ++i) {
        RecordTreeItem *c = child(subjectItem, i);
        if (c->text(ColKey).toInt() == visit || c->cycleVisits.contains(visit))
            return openVisitAt(c);
    }
    return nullptr;
}

bool RecordTree::goToVisit(int site, qint64 subject, int visit)
{
    RecordTreeItem *subjectItem = openSubject(site, subject);
    return subjectItem && openVisit(subjectItem, visit);
}

RecordTreeItem *RecordTree::openVisitAt(RecordTreeItem *visitItem)
{
    if (itemLevel(visitItem) != 2)
        return nullptr;
    visitItem->setHidden(false);
    if (visitItem->isExpanded())
        slotAboutToChange(visitItem);
    else
        slotAboutToExpand(visitItem);
    return moveAccepted ? visitItem : nullptr;
}

RecordTreeItem *RecordTree::openPlate(RecordTreeItem *visitItem, int visit, int plate)
{
    const QString key = numberKey(plate);
    const QString visitText = QString::number(visit);
    for (int i = 0; visitItem && i < visitItem->childCount(); ++i) {
        QTreeWidgetItem *c = visitItem->child(i);
        if (c->text(ColVisit) == visitText && c->text(ColKey) == key)
            return selectPlate(child(visitItem, i));
    }
    return nullptr;
}

RecordTreeItem *RecordTree::openPlate(int site, qint64 subject, int visit, int plate)
{
    RecordTreeItem *subjectItem = openSubject(site, subject);
    RecordTreeItem *visitItem = subjectItem ? openVisit(subjectItem, visit) : nullptr;
    return visitItem ? openPlate(visitItem, visit, plate) : nullptr;
}

bool RecordTree::goToPlate(int site, qint64 subject, int visit, int plate)
{
    return openPlate(site, subject, visit, plate) != nullptr;
}

RecordTreeItem *RecordTree::selectPlate(RecordTreeItem *plateItem)
{
    if (!isPlateItem(plateItem))
        return nullptr;
    slotAboutToChange(plateItem);
    if (!moveAccepted)
        return nullptr;
    RecordTreeItem *visitItem = asItem(plateItem->parent());
    if (visitItem->isHidden()) {
        if (actionRules)
            actionRules->addPageMark(QString::number(visitItem->text(ColKey).toInt()), QString(), false, false);
        visitItem->isAdded = true;
        visitItem->setHidden(false);
    }
    if (plateItem->isHidden()) {
        if (actionRules)
            actionRules->addPageMark(plateItem->text(ColVisit), QString::number(plateItem->text(ColKey).toInt()),
                                     false, false);
        plateItem->isAdded = true;
        plateItem->setHidden(false);
    }
    return plateItem;
}

// ---- stepping -------------------------------------------------------------------

bool RecordTree::nextRecord(bool taskOnly)
{
    RecordTreeItem *current = m_currentPlateItem;
    if (!isPlateItem(current) || atEndOfList(current, taskOnly))
        return false;
    RecordTreeItem *target = nextPlate(current, taskOnly);
    if (!target) {
        RecordTreeItem *visitItem = nextVisit(asItem(current->parent()), taskOnly);
        if (!visitItem || !openVisitAt(visitItem))
            return false;
        target = firstPlateOf(visitItem, taskOnly);
    }
    return target && selectPlate(target) == target;
}

bool RecordTree::previousRecord(bool taskOnly)
{
    RecordTreeItem *current = m_currentPlateItem;
    if (!isPlateItem(current) || atBeginningOfList(current, taskOnly))
        return false;
    RecordTreeItem *target = previousPlate(current, taskOnly);
    if (!target) {
        RecordTreeItem *visitItem = previousVisit(asItem(current->parent()), taskOnly);
        if (!visitItem || !openVisitAt(visitItem))
            return false;
        target = lastPlateOf(visitItem, taskOnly);
    }
    return target && selectPlate(target) == target;
}

void RecordTree::slotNextTaskRecord()
{
    setFocus(Qt::OtherFocusReason);
    if (m_currentPlateItem)
        nextRecord(true);
}

void RecordTree::slotPrevTaskRecord()
{
    setFocus(Qt::OtherFocusReason);
    if (m_currentPlateItem)
        previousRecord(true);
}

int RecordTree::askEndOfList(EndOfListPrompt &prompt)
{
    const bool show = preferences2 & WarnTraverse;
    if (recordView)
        return recordView->endOfListPrompt(prompt, show);
    return prompt.automaticChoice();
}

bool RecordTree::atEndOfList(RecordTreeItem *plateItem, bool taskOnly)
{
    if (nextPlate(plateItem, taskOnly))
        return false;
    RecordTreeItem *visitItem = asItem(plateItem->parent());
    QTreeWidgetItem *subjectItem = visitItem->parent();
    for (int i = subjectItem->indexOfChild(visitItem) + 1; i < subjectItem->childCount(); ++i) {
        QTreeWidgetItem *c = subjectItem->child(i);
        if (!c->isHidden() && (!taskOnly || c->text(ColTask).toInt() > 0))
            return false;
    }
    if (!taskOnly)
        return true;
    RecordTreeItem *subject = asItem(subjectItem);
    RecordTreeItem *site = asItem(subject->parent());
    const QString sid = QString::number(site->text(ColKey).toInt());
    const QString shown = study ? study->subjectAlias(quint64(subject->text(ColKey).toLongLong()))
                                : QString::number(subject->text(ColKey).toLongLong());
    const QString program = QCoreApplication::applicationName();
    EndOfListPrompt prompt;
    prompt.topText = tr("Return to &Top\nof Task List");
    prompt.nextText = tr("&Next Subject");
    RecordTreeItem *laterSubject = nextSubject(subject, true);
    RecordTreeItem *otherSite = nullptr;
    int variant = 0;
    if (laterSubject) {
        prompt.message = tr("End of task list for this subject.");
        prompt.title = program + tr(" - Subject %1").arg(shown);
    } else {
        prompt.message = tr("End of task list for this site.");
        prompt.title = program + tr(" - Site %1").arg(sid);
        const int siteIndex = indexOfTopLevelItem(currentSiteItem ? currentSiteItem : site);
        for (int i = siteIndex + 1; i < topLevelItemCount() && !otherSite; ++i) {
            if (isTaskSite(topLevelItem(i)))
                otherSite = asItem(topLevelItem(i));
        }
        if (otherSite) {
            variant = 1;
            prompt.nextText = tr("&Next Site (ID=%1)").arg(otherSite->text(ColKey).toInt());
        } else {
            for (int i = 0; i < topLevelItemCount() && !otherSite; ++i) {
                if (isTaskSite(topLevelItem(i)))
                    otherSite = asItem(topLevelItem(i));
            }
            if (otherSite && otherSite != site) {
                variant = 2;
                prompt.nextText = tr("&GoTo Site (ID=%1)").arg(otherSite->text(ColKey).toInt());
            } else {
                variant = 3;
                prompt.nextText = tr("&Next Site");
                prompt.nextEnabled = false;
            }
        }
    }
    const int choice = askEndOfList(prompt);
    if (choice == 1) {
        if (variant == 0)
            openFirstRecordOf(nextSubject(subject, true), true);
        else
            openFirstTaskRecordOfSite(otherSite->text(ColKey).toInt());
    } else if (choice == 3) {
        if (variant == 0)
            openFirstRecordOf(subject, true);
        else
            openFirstTaskRecordOfSite(site->text(ColKey).toInt());
    }
    return true;
}

bool RecordTree::atBeginningOfList(RecordTreeItem *plateItem, bool taskOnly)
{
    if (previousPlate(plateItem, taskOnly))
        return false;
    RecordTreeItem *visitItem = asItem(plateItem->parent());
    QTreeWidgetItem *subjectItem = visitItem->parent();
    for (int i = subjectItem->indexOfChild(visitItem) - 1; i >= 0; --i) {
        QTreeWidgetItem *c = subjectItem->child(i);
        if (!c->isHidden() && (!taskOnly || c->text(ColTask).toInt() > 0))
            return false;
    }
    if (!taskOnly)
        return true;
    RecordTreeItem *subject = asItem(subjectItem);
    RecordTreeItem *site = asItem(subject->parent());
    const QString sid = QString::number(site->text(ColKey).toInt());
    const QString shown = study ? study->subjectAlias(quint64(subject->text(ColKey).toLongLong()))
                                : QString::number(subject->text(ColKey).toLongLong());
    const QString program = QCoreApplication::applicationName();
    EndOfListPrompt prompt;
    prompt.backward = true;
    prompt.topText = tr("Return to &Bottom\nof Task List");
    prompt.nextText = tr("&Previous Subject");
    RecordTreeItem *earlierSubject = nullptr;
    for (int i = site->indexOfChild(subject) - 1; i >= 0 && !earlierSubject; --i) {
        QTreeWidgetItem *c = site->child(i);
        if (!c->isHidden() && isTaskSubject(c))
            earlierSubject = asItem(c);
    }
    RecordTreeItem *otherSite = nullptr;
    int variant = 0;
    if (earlierSubject) {
        prompt.message = tr("Beginning of task list for this subject.");
        prompt.title = program + tr(" - Subject %1").arg(shown);
    } else {
        prompt.title = program + tr(" - Site %1").arg(sid);
        const int siteIndex = indexOfTopLevelItem(currentSiteItem ? currentSiteItem : site);
        for (int i = siteIndex - 1; i >= 0 && !otherSite; --i) {
            if (isTaskSite(topLevelItem(i)))
                otherSite = asItem(topLevelItem(i));
        }
        if (otherSite) {
            variant = 1;
            prompt.message = tr("Beginning of selected list for this site.");
            prompt.nextText = tr("&Previous Site (ID=%1)").arg(otherSite->text(ColKey).toInt());
        } else {
            prompt.message = tr("Beginning of task list for this site.");
            for (int i = topLevelItemCount() - 1; i >= 0 && !otherSite; --i) {
                if (isTaskSite(topLevelItem(i)))
                    otherSite = asItem(topLevelItem(i));
            }
            if (otherSite && otherSite != site) {
                variant = 2;
                prompt.nextText = tr("&GoTo Site (ID=%1)").arg(otherSite->text(ColKey).toInt());
            } else {
                variant = 3;
                prompt.nextText = tr("&Previous Site");
                prompt.nextEnabled = false;
            }
        }
    }
    const int choice = askEndOfList(prompt);
    if (choice == 1) {
        if (variant == 0) {
            openLastRecordOf(earlierSubject, true);
        } else if (openSite(otherSite->text(ColKey).toInt())) {
            openLastRecordOf(lastSubjectOfCurrentSite(true), true);
        }
    } else if (choice == 3) {
        if (variant == 0)
            openLastRecordOf(subject, true);
        else
            openLastRecordOf(lastSubjectOfCurrentSite(true), true);
    }
    return true;
}

bool RecordTree::openFirstTaskRecordOfSite(int site)
{
    RecordTreeItem *siteItem = openSite(site);
    if (!siteItem || !isTaskSite(siteItem))
        return false;
    for (int i = 0; i < siteItem->childCount(); ++i) {
        QTreeWidgetItem *c = siteItem->child(i);
        if (!c->isHidden() && isTaskSubject(c))
            return openFirstRecordOf(child(siteItem, i), true) != nullptr;
    }
    return false;
}

void RecordTree::openFirstTaskRecord(bool force)
{
    if (!(optionFlags & OpenTaskPage) && !force)
        return;
    if (!task || task->taskType() == EdcTask::TaskNone)
        return;
    int site = 0;
    qint64 subject = 0;
    if (!task->firstRecordKey(site, subject))
        return;
    if (RecordTreeItem *subjectItem = openSubject(site, subject))
        openFirstRecordOf(subjectItem, true);
}

// ---- next incomplete --------------------------------------------------------------

bool RecordTree::gotoNextIncompleteSubject()
{
    if (!currentSiteItem || !currentSiteItem->isExpanded())
        return false;
    RecordTreeItem *start = openSubjectItem && openSubjectItem->isExpanded() ? openSubjectItem : nullptr;
    if (!start && itemLevel(currentItem()) == 1)
        start = asItem(currentItem());
    if (start) {
        for (int i = currentSiteItem->indexOfChild(start) + 1; i < currentSiteItem->childCount(); ++i) {
            QTreeWidgetItem *c = currentSiteItem->child(i);
            if (!c->isHidden() && isTaskSubject(c))
                return openSubjectAt(child(currentSiteItem, i)) != nullptr;
        }
    }
    if (!isTaskSite(currentSiteItem))
        return false;
    for (int i = 0; i < currentSiteItem->childCount(); ++i) {
        QTreeWidgetItem *c = currentSiteItem->child(i);
        if (!c->isHidden() && isTaskSubject(c))
            return openSubjectAt(child(currentSiteItem, i)) != nullptr;
    }
    return false;
}

bool RecordTree::gotoNextIncompleteVisit()
{
    if (!openSubjectItem || !openSubjectItem->isExpanded())
        return false;
    RecordTreeItem *found = nullptr;
    if (itemLevel(currentItem()) == 2)
        found = nextVisit(asItem(currentItem()), true);
    else if (m_currentPlateItem)
        found = nextVisit(asItem(m_currentPlateItem->parent()), true);
    if (found)
        return openVisitAt(found) != nullptr;
    found = firstVisitOf(openSubjectItem, true);
    return found && openVisitAt(found);
}

bool RecordTree::gotoNextIncompletePage()
{
    if (!openSubjectItem || !openSubjectItem->isExpanded())
        return false;
    RecordTreeItem *fromVisit = nullptr;
    if (m_currentPlateItem) {
        if (!confirmLeaveCurrentPage())
            return false;
        if (RecordTreeItem *next = nextPlate(m_currentPlateItem, true))
            return selectPlate(next) != nullptr;
        fromVisit = asItem(m_currentPlateItem->parent());
    } else if (itemLevel(currentItem()) == 2) {
        RecordTreeItem *visitItem = asItem(currentItem());
        const int tasks = visitItem->text(ColTask).toInt();
        if (tasks > 0 && tasks != visitItem->text(ColDone).toInt()) {
            RecordTreeItem *plate = openVisitAt(visitItem) ? firstPlateOf(visitItem, true) : nullptr;
            if (plate)
                return selectPlate(plate) != nullptr;
        } else {
            fromVisit = visitItem;
        }
    }
    if (fromVisit) {
        RecordTreeItem *visitItem = nextVisit(fromVisit, true);
        if (visitItem && openVisitAt(visitItem)) {
            if (RecordTreeItem *plate = firstPlateOf(visitItem, true))
                return selectPlate(plate) != nullptr;
        }
    }
    RecordTreeItem *first = firstVisitOfCurrentSubject(true);
    return first && selectPlate(first);
}

void RecordTree::showTaskRecordNote()
{
    if (!m_currentPlateItem || !task || !dataMenuShowsTaskSet() || m_currentPlateItem->text(ColTask).toInt() <= 0)
        return;
    const QString note = task->recordText(siteIdOf(m_currentPlateItem), subjectIdOf(m_currentPlateItem),
                                          m_currentPlateItem->text(ColVisit).toInt(),
                                          m_currentPlateItem->text(ColKey).toInt());
    if (!note.isEmpty())
        emit HelpMessage(tr("DRF: ") + note);
}
