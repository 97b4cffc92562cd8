// What the record tree shows: the subject filter, the task filter and the
// action rules that request visits and pages, and the set labels it sends.
#include "navigation/recordtree.h"

#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "records/edctask.h"
#include "recordview/needentry.h"
#include "recordview/needlist.h"

bool RecordTree::subjectInTask(const RecordTreeItem *subjectItem) const
{
    return itemLevel(subjectItem) == 1 && task
        && task->subjectHasRecords(siteIdOf(subjectItem), subjectItem->text(ColKey).toLongLong());
}

bool RecordTree::siteInTask(const RecordTreeItem *siteItem) const
{
    return itemLevel(siteItem) == 0 && task && task->groupHasRecords(siteItem->text(ColKey).toInt());
}

void RecordTree::filterSiteSubjects(RecordTreeItem *siteItem)
{
    const bool activeTask = task && task->taskType() != EdcTask::TaskNone;
    const bool siteHasTasks = siteInTask(siteItem);
    QString label = tr("No matching subjects");
    // Rows are shown and hidden by number: an item finds its own row only by searching
    // its parent's children, which over a site's thousands of subjects adds up.
    const QModelIndex site = indexFromItem(siteItem);
    for (int i = 0; i < siteItem->childCount(); ++i) {
        RecordTreeItem *subjectItem = child(siteItem, i);
        bool hide = isRowHidden(i, site);
        if (showSelectedOnly && activeTask && siteHasTasks && !subjectInTask(subjectItem)) {
            hide = true;
        } else {
            const int status = itemStatus(subjectItem);
            switch (subjectFilter) {
            case 2:
                hide = false;
                break;
            case 3:
                hide = status != 0;
                break;
            case 4:
                hide = status == 0;
                break;
            case 5:
                hide = status != 2 && status != 5;
                break;
            case 6:
                hide = status != 3 && status != 4;
                break;
            default:
                break;
            }
        }
        if (isRowHidden(i, site) != hide)
            setRowHidden(i, site, hide);
        if (!hide)
            label.clear();
    }
    if (m_currentPlateItem) {
        RecordTreeItem *subjectItem = subjectOf(m_currentPlateItem);
        if (showSelectedOnly && m_currentPlateItem->text(ColTask).toInt() > 0)
            label = tr("%1 - %2 of %3 selected")
                            .arg(subjectItem->text(ColLabel), m_currentPlateItem->text(ColTask), subjectItem->text(ColTask));
        else
            label = tr("%1 - %2 of %3")
                            .arg(subjectItem->text(ColLabel), m_currentPlateItem->text(ColIndex), subjectItem->text(ColIndex));
    }
    emit TaskMessage(label);
}

void RecordTree::showSubjectLabel(RecordTreeItem *subjectItem)
{
    if (!subjectItem || !subjectItem->isExpanded())
        return;
    if (showSelectedOnly)
        emit TaskMessage(tr("%1 - %2 task records").arg(subjectItem->text(ColLabel), subjectItem->text(ColTask)));
    else
        emit TaskMessage(tr("%1 - %2 records").arg(subjectItem->text(ColLabel), subjectItem->text(ColIndex)));
}

void RecordTree::filterSubjectVisits(RecordTreeItem *subjectItem)
{
    const bool inTask = subjectInTask(subjectItem);
    for (int i = 0; i < subjectItem->childCount(); ++i) {
        RecordTreeItem *visitItem = child(subjectItem, i);
        if (visitItem->text(ColFlag).toInt() >= 1)
            continue;
        const bool hasTasks = visitItem->text(ColTask).toInt() > 0;
        if (visitItem->isHidden()) {
            if (!visitItem->ruleHidden && !visitItem->hiddenUntilNeeded && (hasTasks || !inTask || !showSelectedOnly))
                visitItem->setHidden(false);
        } else if (inTask && !hasTasks && showSelectedOnly) {
            visitItem->setHidden(true);
        }
    }
}

bool RecordTree::expandVisit(RecordTreeItem *visitItem)
{
    if (itemLevel(visitItem) != 2)
        return false;
    const bool visitInTask = visitItem->text(ColTask).toInt() > 0;
    for (int i = 0; i < visitItem->childCount(); ++i) {
        RecordTreeItem *q = child(visitItem, i);
        const bool isTask = q->text(ColTask).toInt() > 0;
        if (q->isHidden()) {
            if (!q->ruleHidden && !q->hiddenUntilNeeded && (isTask || !visitInTask || !showSelectedOnly))
                q->setHidden(false);
        } else if (visitInTask && !isTask && showSelectedOnly) {
            q->setHidden(true);
        }
    }
    if (!visitItem->isExpanded()) {
        visitItem->setExpanded(true);
        updateVisitState(visitItem, 0, false);
    }
    return true;
}

void RecordTree::showBinderTaskVisits(RecordTreeItem *subjectItem)
{
    for (int i = 0; i < subjectItem->childCount(); ++i) {
        RecordTreeItem *visitItem = child(subjectItem, i);
        if (visitItem->text(ColTask).toInt() <= 0) {
            updateVisitState(visitItem, 0, false);
            continue;
        }
        bool anyTask = false;
        for (int j = 0; j < visitItem->childCount() && !anyTask; ++j) {
            const QTreeWidgetItem *q = visitItem->child(j);
            anyTask = !q->isHidden() && q->text(ColTask).toInt() > 0;
        }
        if (!anyTask)
            visitItem->setHidden(true);
        else if (!visitItem->isHidden())
            expandVisit(visitItem);
    }
}

void RecordTree::applyActionRules(RecordTreeItem *subjectItem)
{
    if (!actionRules || !subjectItem || !subjectItem->isExpanded() || !study)
        return;
    const VisitMap *map = study->visitMap();
    const QList<NeedEntry *> &rules = actionRules->entries;
    for (int r = int(rules.size()) - 1; r >= 0; --r) {
        const NeedEntry *rule = rules.at(r);
        if (rule->action != 1 && rule->action != 2 && rule->action != 5)
            continue;
        for (int visit : map->allVisits()) {
            if (!rule->visits.contains(quint32(visit)))
                continue;
            const VisitRecord *line = map->getVisit(visit);
            if (!line)
                continue;
            auto newerNames = [&](int plate) {
                for (int n = r + 1; n < rules.size(); ++n) {
                    const NeedEntry *newer = rules.at(n);
                    if (newer->visitOnly == rule->visitOnly && newer->visits.contains(quint32(visit))
                        && (rule->visitOnly || newer->plates.contains(quint32(plate))))
                        return true;
                }
                return false;
            };
            RecordTreeItem *visitItem = nullptr;
            for (int i = 0; i < subjectItem->childCount() && !visitItem; ++i) {
                if (subjectItem->child(i)->text(ColKey).toInt() == visit)
                    visitItem = child(subjectItem, i);
            }
            if (rule->visitOnly) {
                if (newerNames(0))
                    continue;
                if (!visitItem)
                    visitItem = addVisit(subjectItem, visit, true, -1);
                if (!visitItem)
                    continue;
                visitItem->setText(ColFlag, QString());
                visitItem->setHidden(false);
                for (int j = 0; j < visitItem->childCount(); ++j)
                    child(visitItem, j)->hiddenUntilNeeded = false;
                continue;
            }
            const bool hideOthers = !visitItem
                || (visitItem->text(ColFlag).toInt() > 0 && (itemStatus(visitItem) == 0 || itemStatus(visitItem) == 1));
            for (int plate = 1; plate <= 501; ++plate) {
                if (!rule->plates.contains(quint32(plate)) || newerNames(plate))
                    continue;
                if (!line->isRequiredPlate(plate) && !line->isOptionalPlate(plate) && !line->isSinglePlate(plate))
                    continue;
                if (!visitItem)
                    visitItem = addVisit(subjectItem, visit, false, -1);
                if (!visitItem)
                    break;
                visitItem->setText(ColFlag, QString());
                visitItem->setHidden(false);
                for (int j = 0; j < visitItem->childCount(); ++j) {
                    RecordTreeItem *q = child(visitItem, j);
                    if (q->text(ColKey).toInt() == plate) {
                        q->hiddenUntilNeeded = false;
                        q->isAdded = true;
                        q->setHidden(false);
                    }
                }
            }
            if (hideOthers && visitItem) {
                for (int j = 0; j < visitItem->childCount(); ++j) {
                    RecordTreeItem *q = child(visitItem, j);
                    if (!q->isAdded && !q->isHidden()) {
                        q->hiddenUntilNeeded = true;
                        q->setHidden(true);
                    }
                }
            }
        }
    }
}

void RecordTree::redrawForActionRules(RecordTreeItem *subjectItem)
{
    if (!subjectItem)
        subjectItem = openSubjectItem;
    if (!actionRules || actionRules->count() == 0 || !actionRules->isChanged())
        return;
    if (subjectItem && subjectItem->isExpanded()) {
        for (int i = 0; i < subjectItem->childCount(); ++i) {
            RecordTreeItem *visitItem = child(subjectItem, i);
            for (int j = 0; j < visitItem->childCount(); ++j)
                updatePlateState(child(visitItem, j), 0);
            updateVisitState(visitItem, 0, true);
        }
        renumberBinder(subjectItem);
    }
    actionRules->setChanged(false);
}
