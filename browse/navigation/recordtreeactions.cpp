// The data menu's actions on visits, subjects and pages: adding visits, setting
// a visit missed, adding and changing subjects, and a page's context.
#include "navigation/recordtree.h"

#include "model/sitelist.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "navigation/treedialogs.h"
#include "net/db.h"
#include "records/edctask.h"
#include "records/record.h"
#include "recordview/needlist.h"
#include "widgets/mesgform.h"
#include "widgets/nfdialog.h"

#include <QApplication>

void RecordTree::slotAddAssessment()
{
    if (!openSubjectItem || !openSubjectItem->isExpanded())
        return;
    RecordTreeItem *subjectItem = openSubjectItem;
    QList<int> existing;
    for (int i = 0; i < subjectItem->childCount(); ++i) {
        RecordTreeItem *visitItem = child(subjectItem, i);
        if (visitItem->isHidden() && itemStatus(visitItem) == 0)
            continue;
        if (visitItem->cycleVisits.size() < 2) {
            existing.append(visitItem->text(ColKey).toInt());
            continue;
        }
        for (int j = 0; j < visitItem->childCount(); ++j) {
            const QTreeWidgetItem *q = visitItem->child(j);
            const int number = q->text(ColVisit).toInt();
            if (!q->isHidden() && !existing.contains(number))
                existing.append(number);
        }
    }
    QList<int> chosen;
    if (!dialogs()->chooseVisits(study, existing, optionFlags, &chosen))
        return;
    QList<int> heads;
    QList<int> members;
    QList<int> impliedHeads;
    for (int number : std::as_const(chosen)) {
        const VisitRecord *line = study ? study->visitMap()->getVisit(number) : nullptr;
        if (!line || !line->combineRange)
            continue;
        if (number == line->visitNumber) {
            if (!heads.contains(number))
                heads.append(number);
        } else {
            members.append(number);
            if (!heads.contains(line->visitNumber)) {
                heads.append(line->visitNumber);
                impliedHeads.append(line->visitNumber);
            }
        }
    }
    RecordTreeItem *shown = nullptr;
    bool changed = false;
    for (int i = 0; i < subjectItem->childCount() && !chosen.isEmpty(); ++i) {
        RecordTreeItem *visitItem = child(subjectItem, i);
        const int number = visitItem->text(ColKey).toInt();
        if (!chosen.contains(number))
            continue;
        visitItem->isAdded = true;
        QStringList plates;
        for (int j = 0; j < visitItem->childCount(); ++j) {
            child(visitItem, j)->isAdded = true;
            plates.append(QString::number(visitItem->child(j)->text(ColKey).toInt()));
        }
        if (actionRules)
            actionRules->addPageMark(QString::number(number), plates.join(QLatin1Char(',')), false, false);
        const int status = itemStatus(visitItem);
        if (visitItem->isHidden() && (status == 0 || status == 1)) {
            visitItem->setHidden(false);
            if (!shown)
                shown = visitItem;
            chosen.removeAll(number);
            changed = true;
        }
    }
    for (int number : std::as_const(chosen)) {
        if (addVisit(subjectItem, number, true, -1))
            changed = true;
    }
    if (!heads.isEmpty() || !members.isEmpty()) {
        // Grouped visits: the members' pages move under their group's first visit.
        QList<int> numbers = heads + members;
        for (int i = 0; i < subjectItem->childCount(); ++i) {
            RecordTreeItem *group = child(subjectItem, i);
            if (group->cycleVisits.size() < 2 || !numbers.contains(group->text(ColKey).toInt()))
                continue;
            const bool wasHidden = group->isHidden();
            group->setHidden(false);
            while (i + 1 < subjectItem->childCount()) {
                RecordTreeItem *sibling = child(subjectItem, i + 1);
                const int siblingVisit = sibling->text(ColKey).toInt();
                if (!group->cycleVisits.contains(siblingVisit))
                    break;
                const QList<QTreeWidgetItem *> moved = sibling->takeChildren();
                for (QTreeWidgetItem *plate : moved) {
                    int at = group->childCount();
                    for (int k = 0; k < group->childCount(); ++k) {
                        if (group->child(k)->text(ColVisit).toInt() > siblingVisit) {
                            at = k;
                            break;
                        }
                    }
                    group->insertChild(at, plate);
                }
                discardItem(sibling);
            }
            if (wasHidden && !impliedHeads.isEmpty() && actionRules) {
                for (int k = 0; k < group->childCount(); ++k) {
                    const QTreeWidgetItem *q = group->child(k);
                    if (impliedHeads.contains(q->text(ColVisit).toInt()))
                        actionRules->add(0, q->text(ColVisit), QString::number(q->text(ColKey).toInt()), false);
                }
            }
            group->setHidden(false);
            labelCycleVisit(group);
        }
    }
    if (!shown) {
        for (int i = 0; i < subjectItem->childCount() && !shown; ++i) {
            if (chosen.contains(subjectItem->child(i)->text(ColKey).toInt()))
                shown = child(subjectItem, i);
        }
    }
    if (actionRules && actionRules->count() > 0) {
        actionRules->setChanged(true);
        redrawForActionRules(subjectItem);
        actionRules->setChanged(false);
    } else if (changed) {
        renumberBinder(subjectItem);
    }
    if (shown) {
        if (shown->isExpanded())
            slotAboutToChange(shown);
        else
            slotAboutToExpand(shown);
        if (moveAccepted) {
            shown->setHidden(false);
            if (shown->childCount() > 0)
                selectPlate(child(shown, 0));
        }
    }
    emitKeyListChanged();
}

bool RecordTree::checkVisitMissedFormFor(RecordTreeItem *visitItem)
{
    const int visit = visitItem->text(ColKey).toInt();
    const VisitRecord *line = study ? study->visitMap()->getVisit(visit) : nullptr;
    if (!line || line->missedPlate <= 0)
        return true;
    const int plate = line->missedPlate;
    RecordTreeItem *q = findPlateItem(visitItem, visit, plate);
    if (!q)
        q = insertPlateItem(visitItem, visit, plate);
    if (!q)
        return false;
    if (itemStatus(q) != 0)
        return true;
    const qint64 subject = subjectIdOf(visitItem);
    delete q->record.data();
    setPlateRecord(q, newBlankRecord(subject, plate, visit, 3, 0));
    if (!reloadRecord(q))
        return false;
    if (q->record && q->record->isNew) {
        MesgForm form(this);
        form.setWindowTitle(QCoreApplication::applicationName() + tr(" - Set Visit Missed"));
        form.setMessage(tr("To set this visit missed<br>complete the following form."), true);
        form.setMinimumSize(form.sizeHint() + QSize(20, 20));
        form.exec();
        if (actionRules)
            actionRules->addPageMark(q->text(ColVisit), QString::number(plate), false, false);
        q->isAdded = true;
        emitKeyListChanged();
        if (task)
            openPlate(visitItem, visit, plate);
        return false;
    }
    return true;
}

void RecordTree::setVisitMissed(bool unset)
{
    RecordTreeItem *item = asItem(currentItem());
    if (!item)
        return;
    if (isPlateItem(item)) {
        item = asItem(item->parent());
        slotAboutToChange(item);
    }
    if (itemLevel(item) != 2)
        return;
    if (item->isExpanded()) {
        slotAboutToCollapse(item);
        if (!moveAccepted)
            return;
    }
    if (item->cycleVisits.size() > 1)
        return;
    if (!unset && !checkVisitMissedFormFor(item))
        return;
    TreeDialogs::MissedVisit request;
    request.unset = unset;
    request.level = task ? task->currentLevel() : 0;
    request.mode = task ? task->currentMode() : 0;
    request.subject = subjectIdOf(item);
    request.visit = item->text(ColKey).toInt();
    request.lockVisit = !(lockMode == LockSubject && lockedItem);
    if (!dialogs()->setVisitMissed(study, &request))
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        RecordTreeItem *q = child(item, i);
        if (request.changedPlates.contains(q->text(ColKey).toInt())) {
            reloadRecord(q);
            updatePlateState(q, 0);
        }
    }
    if (!request.changedPlates.isEmpty())
        updateVisitState(item, 0, false);
    dialogs()->showText(request.title, request.resultText, false, &missedResultsSize);
    refreshMenuState();
}

void RecordTree::slotMarkAssessmentLost()
{
    setVisitMissed(false);
}

void RecordTree::slotUnmarkAssessmentLost()
{
    setVisitMissed(true);
}

void RecordTree::slotAddPatient()
{
    if (openSubjectItem && openSubjectItem->isExpanded()) {
        slotAboutToCollapse(openSubjectItem);
        if (!moveAccepted)
            return;
    }
    if (!currentSiteItem)
        return;
    qint64 subject = -1;
    if (dialogs()->addSubject(study, currentSiteItem->text(ColKey).toInt(), &subject))
        slotNewPatientID2(currentSiteItem, subject);
}

void RecordTree::slotNewPatientID2(RecordTreeItem *siteItem, qlonglong pid)
{
    RecordTreeItem *item = insertSubjectItem(siteItem, pid);
    if (!item)
        return;
    if (!localSubjectIds.contains(pid) && itemStatus(item) == 0)
        localSubjectIds.append(pid);
    item->setHidden(false);
    slotAboutToExpand(item);
}

void RecordTree::slotNewPatientID(int sid, qlonglong pid)
{
    RecordTreeItem *siteItem = insertSiteItem(sid, QString());
    RecordTreeItem *item = insertSubjectItem(siteItem, pid);
    if (item && item->isHidden())
        item->setHidden(false);
}

void RecordTree::slotChangePatient()
{
    if (openSubjectItem && openSubjectItem->isExpanded()) {
        slotAboutToCollapse(openSubjectItem);
        if (!moveAccepted)
            return;
    }
    if (itemLevel(currentItem()) != 1)
        return;
    QTreeWidgetItem *item = currentItem();
    QString label;
    if (dialogs()->changeSubject(study, item->text(ColKey).toLongLong(), &label)) {
        if (!label.isEmpty())
            item->setText(ColLabel, label);
        viewport()->update();
    }
}

bool RecordTree::loadPageContext(RecordTreeItem *plateItem)
{
    pageContextText = tr("Unable to determine context for this page.");
    if (!isPlateItem(plateItem))
        return false;
    const QString imageId = plateItem->record ? plateItem->record->imageId() : QString();
    if (!study || !connectionReady() || imageId.isEmpty())
        return false;
    quietErrors = true;
    const int status = sendAndWait(study->getDB()->getIncomingReceipt(this, imageId.left(9)), plateItem);
    quietErrors = false;
    return status == 200;
}

void RecordTree::slotPageContext()
{
    if (!m_currentPlateItem)
        return;
    loadPageContext(m_currentPlateItem);
    auto *dialog = new NFdialog(QApplication::activeWindow());
    dialog->setMessage(pageContextText, Qt::Alignment(129));
    dialog->exec();
}
