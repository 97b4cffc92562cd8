// The record view's services of the record tree: lookups by keys, sending the
// user to a field with a query or a reason, refreshing pages after saves, key
// changes and the subject filter.
#include "navigation/recordtree.h"

#include "model/field.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/sitelist.h"
#include "model/study.h"
#include "navigation/recordtreeitem.h"
#include "records/edctask.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

RecordTreeItem *RecordTree::findPlateItem(RecordTreeItem *visitItem, int visit, int plate) const
{
    const QString key = numberKey(plate);
    const QString visitText = QString::number(visit);
    for (int i = 0; visitItem && i < visitItem->childCount(); ++i) {
        QTreeWidgetItem *c = visitItem->child(i);
        if (c->text(ColKey) == key && c->text(ColVisit) == visitText)
            return child(visitItem, i);
    }
    return nullptr;
}

RecordTreeItem *RecordTree::findOpenPlateItem(int site, qint64 subject, int visit, int plate) const
{
    if (site != currentSiteId() || subject != currentSubjectId())
        return nullptr;
    const QString key = numberKey(visit);
    for (int i = 0; i < openSubjectItem->childCount(); ++i) {
        if (openSubjectItem->child(i)->text(ColKey) == key)
            return findPlateItem(child(openSubjectItem, i), visit, plate);
    }
    return nullptr;
}

QString RecordTree::plateLevelText(int site, qint64 subject, int visit, int plate) const
{
    const RecordTreeItem *item = findOpenPlateItem(site, subject, visit, plate);
    if (!item || itemStatus(item) == 0 || !item->record)
        return QString();
    return item->record->field(1);
}

bool RecordTree::goToField(int site, qint64 subject, int visit, int plate, int field, bool addToTaskSet)
{
    RecordTreeItem *selected = nullptr;
    if (!addToTaskSet) {
        RecordTreeItem *subjectItem = openSubject(site, subject);
        RecordTreeItem *visitItem = subjectItem ? openVisit(subjectItem, visit) : nullptr;
        selected = visitItem ? openPlate(visitItem, visit, plate) : nullptr;
    } else {
        if (task)
            task->addSingleRecord(site, subject, visit, plate);
        if (!openSite(site))
            return false;
        RecordTreeItem *subjectItem = findSubjectItem(currentSiteItem, subject);
        if (!subjectItem)
            subjectItem = insertSubjectItem(currentSiteItem, subject);
        if (!subjectItem || !openSubjectAt(subjectItem))
            return false;
        RecordTreeItem *page = insertVisitAndPlate(subjectItem, visit, plate);
        if (!page)
            return false;
        if (!page->record)
            setPlateRecord(page, newBlankRecord(subject, plate, visit, 3, 0));
        RecordTreeItem *visitItem = openVisit(subjectItem, visit);
        selected = visitItem ? openPlate(visitItem, visit, plate) : nullptr;
    }
    emitKeyListChanged();
    if (!selected)
        return false;
    emit FieldSelected(field);
    return true;
}

bool RecordTree::goToFirstQueryField(int site, qint64 subject)
{
    RecordTreeItem *subjectItem = openSubject(site, subject);
    if (!subjectItem)
        return false;
    RecordTreeItem *first = nullptr;
    for (int i = 0; i < subjectItem->childCount(); ++i) {
        RecordTreeItem *visitItem = child(subjectItem, i);
        for (int j = 0; j < visitItem->childCount(); ++j) {
            RecordTreeItem *q = child(visitItem, j);
            if (!q->record || q->record->countOpenQueries() <= 0)
                continue;
            if (visitItem->isExpanded())
                slotAboutToChange(visitItem);
            else
                slotAboutToExpand(visitItem);
            if (moveAccepted)
                visitItem->setHidden(false);
            if (!first)
                first = q;
        }
    }
    if (!study || !first || !selectPlate(first))
        return false;
    Plate *plate = study->getPlate(int(first->record->plateNumber()));
    if (!plate)
        return false;
    for (const Field *field : plate->getFields()) {
        const int position = field->getNumber(true);
        QList<QC_record *> queries;
        first->record->queriesOfField(queries, position);
        for (const QC_record *query : std::as_const(queries)) {
            if (query->isOutstanding()) {
                emit FieldSelected(position);
                return true;
            }
        }
    }
    return false;
}

void RecordTree::selectQueryField(int stateClass, int &category)
{
    if (!m_currentPlateItem || !m_currentPlateItem->record)
        return;
    Record *record = m_currentPlateItem->record;
    for (int index = 5; index <= record->fieldCount() - 3; ++index) {
        QList<QC_record *> queries;
        record->queriesOfField(queries, index);
        queries.erase(std::remove_if(queries.begin(), queries.end(),
                                     [](const QC_record *q) { return q->status == 7; }),
                      queries.end());
        if (category <= 0 && queries.size() >= 2 && study && study->qcProblemMap()) {
            QList<qint32> codes;
            for (const QC_record *q : std::as_const(queries))
                codes.append(q->category());
            QList<QC_record *> ordered;
            for (qint32 code : study->qcProblemMap()->orderCodes(codes)) {
                if (QC_record *q = record->findQuery(index, code); q && q->status != 7)
                    ordered.append(q);
            }
            queries = ordered;
        }
        for (const QC_record *query : std::as_const(queries)) {
            bool match = false;
            if (category > 0)
                match = query->category() == category;
            else if (stateClass < 0)
                match = true;
            else if (stateClass == 0)
                match = query->status == 0;
            else if (stateClass == 1)
                match = query->isOutstanding();
            else
                match = query->isResolved(false);
            if (!match)
                continue;
            if (category <= 0)
                category = query->category();
            if (index > 0)
                emit FieldSelected(index);
            return;
        }
    }
}

void RecordTree::selectReasonField(int status)
{
    if (!m_currentPlateItem || !m_currentPlateItem->record)
        return;
    Record *record = m_currentPlateItem->record;
    for (int index = 5; index <= record->fieldCount() - 3; ++index) {
        const RSN_record *reason = record->findReason(index, false);
        if (!reason || reason->normalizedStatus() == 4)
            continue;
        if (status >= 0 && reason->normalizedStatus() != status)
            continue;
        if (reason->field > 0)
            emit FieldSelected(reason->field);
        return;
    }
}

bool RecordTree::reloadRecord(RecordTreeItem *plateItem)
{
    if (!study || !connectionReady() || !isPlateItem(plateItem))
        return false;
    const int status = requestRecord(plateItem);
    return status == 200 || status == 404;
}

void RecordTree::refreshPlateItem(RecordTreeItem *plateItem)
{
    if (!isPlateItem(plateItem))
        return;
    const int visit = plateItem->text(ColVisit).toInt();
    const Record *record = plateItem->record;
    if (!record)
        plateItem->level.clear();
    else if (record->isFinal() || record->isPending() || record->isIncomplete())
        plateItem->level = QString::number(record->validationLevel());
    else if (record->isMissed() && record->lostRecord())
        plateItem->level = QString::number(record->lostRecord()->level);
    else
        plateItem->level.clear();
    refreshPlateLabel(plateItem);
    updatePlateState(plateItem, 0);
    updateVisitState(asItem(plateItem->parent()), 0, false);
    showVisit(asItem(plateItem->parent()), true, true, visit);
    viewport()->repaint();
}

void RecordTree::refreshOpenSubject(RecordTreeItem *visitItem)
{
    if (!openSubjectItem || !openSubjectItem->isExpanded())
        return;
    if (itemLevel(visitItem) == 2 && visitItem->parent() == openSubjectItem && !visitItem->isExpanded()
        && !visitItem->ruleHidden && !visitItem->hiddenUntilNeeded)
        expandVisit(visitItem);
    mergeCycleVisits(openSubjectItem, false);
}

bool RecordTree::openNewPageOnKeyChange(int site, qint64 subject, int visit, int plate)
{
    if (!currentSiteItem || !currentSiteItem->isExpanded() || currentSiteItem->text(ColKey).toInt() != site)
        return openPlate(site, subject, visit, plate) != nullptr;
    if (currentSubjectId() != subject)
        return goToPlate(site, subject, visit, plate);
    RecordTreeItem *subjectItem = findSubjectItem(currentSiteItem, subject);
    if (!subjectItem)
        subjectItem = insertSubjectItem(currentSiteItem, subject);
    if (!subjectItem || !openSubjectAt(subjectItem))
        return false;
    groupPageLookup = true;
    RecordTreeItem *page = insertVisitAndPlate(subjectItem, visit, plate);
    groupPageLookup = false;
    if (!page)
        return false;
    setPlateRecord(page, newBlankRecord(subject, plate, visit, 3, 0));
    RecordTreeItem *visitItem = openVisit(subjectItem, visit);
    return visitItem && openPlate(visitItem, visit, plate);
}

void RecordTree::keysChanged(RecordTreeItem *plateItem, int site, qint64 subject, int visit, int plate, bool toNew)
{
    Q_UNUSED(site);
    if (!plateItem)
        return;
    const qint64 oldSubject = subjectIdOf(plateItem);
    const int oldVisit = plateItem->text(ColVisit).toInt();
    const int oldPlate = plateItem->text(ColKey).toInt();
    RecordTreeItem *subjectItem = subjectOf(plateItem);
    if (subject == oldSubject) {
        if (visit == oldVisit && plate == oldPlate)
            return;
        RecordTreeItem *newItem = plateItemForRecord(subject, visit, plate);
        if (!newItem)
            return;
        if (!newItem->record)
            setPlateRecord(newItem, newBlankRecord(subject, plate, visit, 3, 0));
        const Record *old = plateItem->record;
        const Record *source = old && old->workingCopy() ? old->workingCopy() : old;
        if (source && source->fieldCount() > 0 && newItem->record) {
            newItem->record->setField(0, source->field(0));
            newItem->record->setField(1, source->field(1));
            newItem->record->isNew = false;
        }
        delete plateItem->record.data();
        setPlateRecord(plateItem, newBlankRecord(oldSubject, oldPlate, oldVisit, 3, 0));
        mergeCycleVisits(subjectItem, false);
        updatePlateState(plateItem, 0);
        updatePlateState(newItem, 0);
        updateVisitState(asItem(plateItem->parent()), 0, false);
        renumberBinder(subjectItem);
    } else {
        delete plateItem->record.data();
        setPlateRecord(plateItem, newBlankRecord(oldSubject, oldPlate, oldVisit, 3, 0));
        plateItem->setText(ColStatus, QStringLiteral("0"));
        updatePlateState(plateItem, 0);
        updateVisitState(asItem(plateItem->parent()), 0, false);
        renumberBinder(subjectItem);
    }
    emit PlateSelected(nullptr, true);
    if (!toNew && !plateItem->isHidden())
        emit PlateSelected(plateItem, false);
    emitKeyListChanged();
}

void RecordTree::refreshSubjectLabels()
{
    if (!currentSiteItem || !currentSiteItem->isExpanded() || !study)
        return;
    for (int i = 0; i < currentSiteItem->childCount(); ++i) {
        QTreeWidgetItem *c = currentSiteItem->child(i);
        c->setText(ColLabel, study->subjectAlias(quint64(c->text(ColKey).toLongLong())));
    }
    if (m_currentPlateItem) {
        RecordTreeItem *subjectItem = subjectOf(m_currentPlateItem);
        if (showSelectedOnly && m_currentPlateItem->text(ColTask).toInt() >= 1)
            emit TaskMessage(tr("%1 - %2 of %3 selected")
                                     .arg(subjectItem->text(ColLabel), m_currentPlateItem->text(ColTask),
                                          subjectItem->text(ColTask)));
        else
            emit TaskMessage(tr("%1 - %2 of %3")
                                     .arg(subjectItem->text(ColLabel), m_currentPlateItem->text(ColIndex),
                                          subjectItem->text(ColIndex)));
    } else {
        showSubjectLabel(openSubjectItem);
    }
    refreshMenuState();
}

bool RecordTree::showSubjects(int filter)
{
    if (openSubjectItem && openSubjectItem->isExpanded()) {
        slotAboutToCollapse(openSubjectItem);
        if (!moveAccepted)
            return false;
    }
    subjectFilter = filter;
    if (currentSiteItem && currentSiteItem->isExpanded()) {
        RecordTreeItem *site = currentSiteItem;
        loadSubjectsOnExpand = false;
        clearSiteTaskColumns = false;
        slotAboutToCollapse(site);
        slotAboutToExpand(site);
        loadSubjectsOnExpand = true;
        clearSiteTaskColumns = true;
    }
    return true;
}
