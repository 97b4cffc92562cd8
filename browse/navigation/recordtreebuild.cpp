// Building the record tree: site and subject items in key order, the frame of an
// opened subject from the visit map, and the placing of records into it.
#include "navigation/recordtree.h"

#include "model/field.h"
#include "model/plate.h"
#include "model/sitelist.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "recordview/needlist.h"

#include <QPixmap>

#include <algorithm>

namespace {

// The transparent icon that keeps the place the status glyph is painted over.
const QIcon &spacerIcon()
{
    static const QIcon icon = [] {
        QPixmap pixmap(24, 16);
        pixmap.fill(Qt::transparent);
        return QIcon(pixmap);
    }();
    return icon;
}

// Sets the spacer only where it is missing: an icon written to an item in the tree
// always counts as a change, and every change makes the view look for the item's row.
void keepSpacerIcon(QTreeWidgetItem *item)
{
    if (item->icon(RecordTree::ColLabel).cacheKey() != spacerIcon().cacheKey())
        item->setIcon(RecordTree::ColLabel, spacerIcon());
}

// The index of the first child whose key is not below the key (binary search).
int lowerBound(const QTreeWidgetItem *parent, int count, const QString &key,
               const std::function<QTreeWidgetItem *(int)> &at)
{
    Q_UNUSED(parent);
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (at(middle)->text(RecordTree::ColKey) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

void RecordTree::writeText(QTreeWidgetItem *item, int column, const QString &text)
{
    if (item->text(column) != text)
        item->setText(column, text);
}

RecordTreeItem *RecordTree::makeSiteItem(int site, const QString &name)
{
    auto *item = new RecordTreeItem();
    item->setText(ColKey, siteKey(site));
    item->setIcon(ColLabel, spacerIcon());
    item->setText(ColLabel, siteLabel(site, name, appliedSiteChoice));
    return item;
}

RecordTreeItem *RecordTree::insertSiteItem(int site, const QString &name)
{
    const QString key = siteKey(site);
    const int at = lowerBound(nullptr, topLevelItemCount(), key, [this](int i) { return topLevelItem(i); });
    if (at < topLevelItemCount() && topLevelItem(at)->text(ColKey) == key)
        return asItem(topLevelItem(at));
    auto *item = new RecordTreeItem();
    item->setText(ColKey, key);
    item->setIcon(ColLabel, spacerIcon());
    QString label = tr("Site %1").arg(site);
    if (!name.isEmpty())
        label += QStringLiteral(" - ") + name;
    item->setText(ColLabel, label);
    insertTopLevelItem(at, item);
    return item;
}

RecordTreeItem *RecordTree::insertSubjectItem(RecordTreeItem *siteItem, qint64 subject)
{
    if (!siteItem)
        return nullptr;
    int at = 0;
    RecordTreeItem *item = findSubjectPlace(siteItem, subjectKey(subject), &at);
    if (!item) {
        item = new RecordTreeItem();
        siteItem->insertChild(at, item);
    }
    fillSubjectItem(item, siteItem->text(ColKey).toInt(), subject);
    item->setHidden(false);
    return item;
}

RecordTreeItem *RecordTree::findSubjectPlace(RecordTreeItem *siteItem, const QString &key, int *at) const
{
    *at = lowerBound(siteItem, siteItem->childCount(), key, [siteItem](int i) { return siteItem->child(i); });
    if (*at < siteItem->childCount() && siteItem->child(*at)->text(ColKey) == key)
        return asItem(siteItem->child(*at));
    return nullptr;
}

void RecordTree::fillSubjectItem(RecordTreeItem *item, int site, qint64 subject, const QString &status)
{
    // Only what changes is written (see writeText): a site holds thousands of subjects.
    auto write = [item](int column, const QString &text) { writeText(item, column, text); };
    write(ColKey, subjectKey(subject));
    write(ColLabel, study ? study->subjectAlias(quint64(subject)) : QString::number(subject));
    write(ColTask, task && task->subjectHasRecords(site, subject) ? QStringLiteral("1") : QString());
    for (int column : {ColDone, ColHasTask, ColTaskDone, ColIndex})
        write(column, QString());
    write(ColStatus, status);
    item->setTag(1);
    keepSpacerIcon(item);
}

void RecordTree::insertSubjectItems(RecordTreeItem *siteItem, QList<RecordTreeItem *> items)
{
    // The server lists subjects in number order; another order is put right here, and
    // a subject listed twice keeps its last line's item.
    auto byKey = [](const RecordTreeItem *a, const RecordTreeItem *b) { return a->text(ColKey) < b->text(ColKey); };
    if (!std::is_sorted(items.cbegin(), items.cend(), byKey))
        std::stable_sort(items.begin(), items.end(), byKey);
    QList<QPair<int, QList<QTreeWidgetItem *>>> runs;
    for (int i = 0; i < items.size(); ++i) {
        const QString key = items.at(i)->text(ColKey);
        if (i + 1 < items.size() && items.at(i + 1)->text(ColKey) == key) {
            delete items.at(i);
            continue;
        }
        int at = 0;
        findSubjectPlace(siteItem, key, &at);
        if (runs.isEmpty() || runs.last().first != at)
            runs.append(qMakePair(at, QList<QTreeWidgetItem *>()));
        runs.last().second.append(items.at(i));
    }
    // From the back, so that the places found before stay right.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        siteItem->insertChildren(run->first, run->second);
        for (QTreeWidgetItem *item : run->second)
            updateSubjectState(asItem(item), 0);
    }
}

Record *RecordTree::newBlankRecord(qint64 subject, int plate, int visit, int status, int level)
{
    Plate *definition = study ? study->getPlate(plate) : nullptr;
    if (!definition)
        return nullptr;
    const int count = int(definition->getFields().size()) + 8 + (definition->isSequenceCoded() ? 1 : 0);
    auto *record = new Record(count);
    record->setFieldInt(0, status);
    record->setFieldInt(1, level);
    record->setField(2, QStringLiteral("0000/0000000"));
    record->setFieldInt(3, study->studyNumber());
    record->setFieldInt(4, plate);
    record->setFieldInt(5, visit);
    record->setField(6, QString::number(subject));
    for (int i = 7; i <= count - 4; ++i) {
        Field *field = definition->getField(i);
        if (!field)
            continue;
        if (field->isConstant())
            record->setField(i, field->getConstantValue());
        else if (field->getType() == 5 || field->getType() == 6)
            record->setField(i, QString::number(field->getBoxCode(0)));
    }
    record->isNew = true;
    return record;
}

void RecordTree::setPlateRecord(RecordTreeItem *item, Record *record)
{
    if (!item)
        return;
    item->record = record;
    if (record)
        item->setText(ColVisit, QString::number(record->visitNumber()));
}

void RecordTree::setCycleVisits(RecordTreeItem *visitItem, const QList<int> &visits)
{
    if (visitItem)
        visitItem->cycleVisits = visits;
}

void RecordTree::buildBinder(RecordTreeItem *subjectItem)
{
    if (!subjectItem || !study)
        return;
    const qint64 subject = subjectItem->text(ColKey).toLongLong();
    visitOrder.clear();
    EdcUserPerm *perm = study->permissions();
    VisitMap *map = study->visitMap();
    QList<QTreeWidgetItem *> visitItems;
    for (int visit : map->firstVisits()) {
        if (!perm || !perm->hasSubjectVisit(quint64(subject), visit))
            continue;
        const VisitRecord *line = map->getVisit(visit);
        if (!line || !line->hasAccessiblePlate(quint64(subject)))
            continue;
        QList<QTreeWidgetItem *> plates;
        for (int plate : line->orderPlates) {
            if (!study->getPlate(plate) || !perm->hasPermissionRecord(quint64(subject), visit, plate))
                continue;
            auto *plateItem = new RecordTreeItem();
            plateItem->setText(ColKey, numberKey(plate));
            labelPlate(plateItem, visit, plate);
            plateItem->setBranchRow(true);
            plateItem->setText(ColVisit, QString::number(visit));
            plateItem->setTag(1);
            plateItem->setIcon(ColLabel, spacerIcon());
            setPlateRecord(plateItem, newBlankRecord(subject, plate, visit, 3, 0));
            plateItem->setText(ColNeed, line->isRequiredPlate(plate) ? QStringLiteral("1") : QStringLiteral("0"));
            if (line->hasTildeRange && actionRules)
                actionRules->add(0, QString::number(visit), QString::number(plate), false);
            plates.append(plateItem);
        }
        if (plates.isEmpty())
            continue;
        auto *visitItem = new RecordTreeItem();
        visitItem->setText(ColKey, numberKey(visit));
        labelVisit(visitItem, visit);
        visitItem->setTag(1);
        visitItem->setIcon(ColLabel, spacerIcon());
        visitItem->setText(ColNeed, line->isExpectedType() ? QStringLiteral("1") : QStringLiteral("0"));
        visitItem->addChildren(plates);
        visitItems.append(visitItem);
        if (line->hasTildeRange) {
            visitItem->setText(ColFlag, QStringLiteral("1"));
            visitItem->setHidden(true);
        }
        visitOrder.append(visit);
    }
    subjectItem->addChildren(visitItems);
    // Hiding works only on items in a tree.
    for (QTreeWidgetItem *visitItem : std::as_const(visitItems)) {
        if (visitItem->text(ColFlag) == QLatin1String("1"))
            visitItem->setHidden(true);
    }
}

void RecordTree::addVisitMapPlates(RecordTreeItem *visitItem, int visit, bool keepShown)
{
    if (!visitItem || !study)
        return;
    const qint64 subject = subjectIdOf(visitItem);
    const VisitRecord *line = study->visitMap()->getVisit(visit);
    if (!line)
        return;
    EdcUserPerm *perm = study->permissions();
    for (int plate : line->orderPlates) {
        if (!study->getPlate(plate)) {
            qDebug("Error: invalid plate number %d specified in ZTvisit_map.", plate);
            continue;
        }
        if (!perm || !perm->hasPermissionRecord(quint64(subject), visit, plate))
            continue;
        RecordTreeItem *existing = nullptr;
        const QString key = numberKey(plate);
        for (int i = 0; i < visitItem->childCount() && !existing; ++i) {
            if (visitItem->child(i)->text(ColKey) == key)
                existing = child(visitItem, i);
        }
        if (!existing) {
            existing = insertPlateItem(visitItem, visit, plate);
            if (!existing)
                continue;
            setPlateRecord(existing, newBlankRecord(subject, plate, visit, 3, 0));
        }
        if (keepShown && actionRules)
            actionRules->addPageMark(QString::number(visit), QString::number(plate), false, false);
        existing->isAdded = keepShown;
    }
}

RecordTreeItem *RecordTree::insertVisitItem(RecordTreeItem *subjectItem, int visit, int position)
{
    if (!subjectItem || !study)
        return nullptr;
    const VisitRecord *line = study->visitMap()->getVisit(visit);
    const QString key = numberKey(visit);
    if (position < 0) {
        for (int i = 0; i < subjectItem->childCount(); ++i) {
            RecordTreeItem *c = child(subjectItem, i);
            if (subjectBuilt && c->cycleVisits.size() > 1 && c->cycleVisits.contains(visit)) {
                if (groupLookup)
                    return c;
                bool holdsVisit = false;
                for (int j = 0; j < c->childCount() && !holdsVisit; ++j)
                    holdsVisit = c->child(j)->text(ColVisit).toInt() == visit;
                if (holdsVisit)
                    return groupPageLookup ? c : nullptr;
            }
            if (c->text(ColKey) == key) {
                labelVisit(c, visit);
                c->setText(ColKey, key);
                return c;
            }
        }
        position = subjectItem->childCount();
        if (line) {
            int found = -1;
            for (int i = 0; i < subjectItem->childCount(); ++i) {
                const int number = subjectItem->child(i)->text(ColKey).toInt();
                if (line->visits.contains(number)) {
                    if (number <= visit) {
                        found = i + 1;
                    } else {
                        if (found < 0)
                            found = i;
                        break;
                    }
                } else if (found >= 0) {
                    break;
                }
            }
            if (found >= 0)
                position = found;
        }
    }
    auto *item = new RecordTreeItem();
    item->setText(ColKey, key);
    labelVisit(item, visit);
    item->setTag(1);
    item->setIcon(ColLabel, spacerIcon());
    item->setText(ColNeed, !line ? QStringLiteral("2") : line->isExpectedType() ? QStringLiteral("1") : QStringLiteral("0"));
    if (position < subjectItem->childCount())
        subjectItem->insertChild(position, item);
    else
        subjectItem->addChild(item);
    return item;
}

RecordTreeItem *RecordTree::insertPlateItem(RecordTreeItem *visitItem, int visit, int plate)
{
    if (!study || !study->getPlate(plate)) {
        qDebug("Error: invalid plate number %d", plate);
        return nullptr;
    }
    if (!visitItem)
        return nullptr;
    const QString key = numberKey(plate);
    const QString visitText = QString::number(visit);
    RecordTreeItem *item = nullptr;
    for (int i = 0; i < visitItem->childCount() && !item; ++i) {
        QTreeWidgetItem *c = visitItem->child(i);
        if (c->text(ColKey) == key && c->text(ColVisit) == visitText)
            item = asItem(c);
    }
    const bool made = !item;
    if (made) {
        item = new RecordTreeItem();
        visitItem->addChild(item);
    }
    item->setText(ColKey, key);
    // A page already in the tree keeps the label it was given for its visit.
    if (made || item->text(ColPlateLabel).isEmpty())
        labelPlate(item, visit, plate);
    item->setBranchRow(true);
    item->setText(ColVisit, visitText);
    item->setTag(1);
    keepSpacerIcon(item);
    const VisitRecord *line = visitLineOf(visit);
    QString need = QStringLiteral("2");
    if (line && line->isRequiredPlate(plate))
        need = QStringLiteral("1");
    else if (line && (line->isOptionalPlate(plate) || line->isSinglePlate(plate)))
        need = QStringLiteral("0");
    item->setText(ColNeed, need);
    const qint64 subject = subjectIdOf(visitItem);
    setPlateInTask(item, task && task->containsRecordInGroup(siteIdOf(visitItem), subject, visit, plate));
    return item;
}

RecordTreeItem *RecordTree::insertVisitAndPlate(RecordTreeItem *subjectItem, int visit, int plate)
{
    RecordTreeItem *visitItem = insertVisitItem(subjectItem, visit, -1);
    return visitItem ? insertPlateItem(visitItem, visit, plate) : nullptr;
}

RecordTreeItem *RecordTree::addVisit(RecordTreeItem *subjectItem, int visit, bool keepShown, int position)
{
    if (!subjectItem || !study || !study->permissions())
        return nullptr;
    const qint64 subject = subjectItem->text(ColKey).toLongLong();
    const VisitRecord *line = study->visitMap()->getVisit(visit);
    if (!study->permissions()->hasSubjectVisit(quint64(subject), visit) || !line
        || !line->hasAccessiblePlate(quint64(subject)))
        return nullptr;
    RecordTreeItem *item = insertVisitItem(subjectItem, visit, position);
    if (!item)
        return nullptr;
    if (line->combineRange)
        setCycleVisits(item, line->visits);
    if (keepShown && actionRules)
        actionRules->addPageMark(QString::number(visit), QString(), false, false);
    item->isAdded = keepShown;
    addVisitMapPlates(item, visit, keepShown);
    return item;
}

void RecordTree::showVisit(RecordTreeItem *visitItem, bool followLine, bool renumber, int visit)
{
    if (!visitItem || !study)
        return;
    RecordTreeItem *subjectItem = asItem(visitItem->parent());
    RecordTreeItem *target = visitItem;
    int number = visit;
    if (followLine) {
        const int first = visit >= 0 ? visit : visitItem->text(ColKey).toInt();
        if (first == 0)
            return;
        const VisitMap *map = study->visitMap();
        int from = first;
        int next = first;
        for (;;) {
            next = map->nextListedVisit(from);
            if (next != first) {
                RecordTreeItem *added = addVisit(subjectItem, next, false, -1);
                if (added && subjectBuilt && added->cycleVisits.size() > 1 && subjectItem->indexOfChild(added) > 0) {
                    labelCycleVisit(added);
                    RecordTreeItem *before = child(subjectItem, subjectItem->indexOfChild(added) - 1);
                    if (before && before->cycleVisits.contains(next)) {
                        before->addChildren(added->takeChildren());
                        discardItem(added);
                    }
                }
            }
            if (next == from || (study->permissions() && study->permissions()->hasSubjectVisit(
                                         quint64(subjectItem->text(ColKey).toLongLong()), next)))
                break;
            if (next == first)
                return;
            from = next;
        }
        if (next == first)
            return;
        target = nullptr;
        for (int i = 0; i < subjectItem->childCount() && !target; ++i) {
            RecordTreeItem *c = child(subjectItem, i);
            if (c->text(ColKey).toInt() == next || (c->cycleVisits.size() > 1 && c->cycleVisits.contains(next)))
                target = c;
        }
        if (!target)
            return;
        number = next;
    }
    if (target && target->isHidden()) {
        addVisitMapPlates(target, number, false);
        target->setHidden(false);
        target->setText(ColFlag, QString());
        if (renumber)
            renumberBinder(subjectItem);
    }
}

void RecordTree::showEarlierVisits(RecordTreeItem *subjectItem, int visit)
{
    if (!study || !subjectItem)
        return;
    const VisitRecord *line = study->visitMap()->getVisit(visit);
    if (!line || !line->hasVisitList)
        return;
    for (int number : line->visits) {
        if (number >= visit)
            break;
        RecordTreeItem *item = insertVisitItem(subjectItem, number, -1);
        if (!item)
            continue;
        if (item->isHidden())
            showVisit(item, false, false, -1);
        else
            addVisitMapPlates(item, number, false);
    }
}

RecordTreeItem *RecordTree::plateItemForRecord(qint64 subject, int visit, int plate)
{
    if (!study || !study->isOpen() || !openSubjectItem || !openSubjectItem->isExpanded()
        || openSubjectItem->text(ColKey).toLongLong() != subject)
        return nullptr;
    RecordTreeItem *subjectItem = openSubjectItem;
    const QString key = numberKey(plate);
    const QString visitText = QString::number(visit);
    auto reveal = [this, subjectItem](RecordTreeItem *q) {
        if (q->ruleHidden)
            hidePlateItem(q);
        else if (q->isHidden() && !q->hiddenUntilNeeded)
            q->setHidden(false);
        else if (q->hiddenUntilNeeded)
            hidePlateItem(q);
        renumberBinder(subjectItem);
        return q;
    };
    for (int i = 0; i < subjectItem->childCount(); ++i) {
        RecordTreeItem *c = child(subjectItem, i);
        if (c->text(ColKey).toInt() != visit && !(c->cycleVisits.size() > 1 && c->cycleVisits.contains(visit)))
            continue;
        for (int j = 0; j < c->childCount(); ++j) {
            RecordTreeItem *q = child(c, j);
            if (q->text(ColKey) == key && q->text(ColVisit) == visitText) {
                groupLookup = true;
                showEarlierVisits(subjectItem, visit);
                groupLookup = false;
                showVisit(c, false, false, -1);
                showVisit(c, true, false, visit);
                return reveal(q);
            }
        }
    }
    RecordTreeItem *visitItem = insertVisitItem(subjectItem, visit, -1);
    if (!visitItem)
        return nullptr;
    addVisitMapPlates(visitItem, visit, false);
    RecordTreeItem *q = insertPlateItem(visitItem, visit, plate);
    if (!q)
        return nullptr;
    if (!q->record)
        setPlateRecord(q, newBlankRecord(subject, plate, visit, 3, 0));
    RecordTreeItem *qVisit = asItem(q->parent());
    showEarlierVisits(subjectItem, visit);
    showVisit(qVisit, false, false, -1);
    showVisit(qVisit, true, false, visit);
    if (qVisit->cycleVisits.size() > 1 && appliedPlateChoice != LabelOnly) {
        if (appliedPlateChoice == NumberOnly)
            q->setText(ColLabel, QStringLiteral("%1: %2").arg(visit).arg(plate));
        else
            q->setText(ColLabel, QStringLiteral("%1: %2: %3").arg(visit).arg(plate).arg(q->text(ColPlateLabel)));
    }
    return reveal(q);
}

void RecordTree::mergeCycleVisits(RecordTreeItem *subjectItem, bool refresh)
{
    if (itemLevel(subjectItem) != 1 || !study)
        return;
    bool handled = false;
    for (int i = 0; i < subjectItem->childCount(); ++i) {
        RecordTreeItem *c = child(subjectItem, i);
        const VisitRecord *line = study->visitMap()->getVisit(c->text(ColKey).toInt());
        if (!line || !line->combineRange || c->cycleVisits.size() <= 1)
            continue;
        while (i + 1 < subjectItem->childCount()) {
            RecordTreeItem *sibling = child(subjectItem, i + 1);
            if (!c->cycleVisits.contains(sibling->text(ColKey).toInt()))
                break;
            c->addChildren(sibling->takeChildren());
            discardItem(sibling);
        }
        labelCycleVisit(c);
        handled = true;
    }
    if (!refresh || !handled)
        return;
    for (int i = 0; i < subjectItem->childCount(); ++i) {
        RecordTreeItem *c = child(subjectItem, i);
        if (c->cycleVisits.size() <= 1)
            continue;
        updateVisitState(c, 0, false);
        if (itemStatus(c) != 0)
            c->setText(ColFlag, QString());
    }
}
