#include "records/qcrecmap.h"

#include "records/fieldqclist.h"
#include "records/qc_record.h"

namespace {

using Base = QMap<int, FieldQcList *>;

bool isReportedCategory(int category)
{
    return category == 21 || category == 22 || category == 23;
}

bool isClosedOrPending(uint status)
{
    return status == 0 || status == 3 || status == 4 || status == 5;
}

bool sameSlot(const QC_record *a, const QC_record *b)
{
    return a->field == b->field && a->category() == b->category();
}

} // namespace

QcRecMap::~QcRecMap()
{
    clear();
    m_linkedMap = nullptr;
}

QC_record *QcRecMap::addQuery(QC_record *query)
{
    if (!query)
        return nullptr;
    FieldQcList *list = Base::value(query->field);
    if (!list) {
        list = new FieldQcList(query->field);
        Base::insert(query->field, list);
    }
    if (list->entries.contains(query))
        return query;
    for (qsizetype i = 0; i < list->entries.size(); ++i) {
        QC_record *held = list->entries.at(i);
        if (held && held->category() == query->category()) {
            list->entries.removeAt(i);
            delete held;
            break;
        }
    }
    if (query->status == 7)
        list->entries.prepend(query);
    else
        list->entries.append(query);
    return query;
}

void QcRecMap::clear()
{
    const QList<FieldQcList *> lists = Base::values();
    Base::clear();
    qDeleteAll(lists);
}

FieldQcList *QcRecMap::fieldList(int field, bool fromLinked) const
{
    if (!fromLinked)
        return Base::value(field);
    const QcRecMap *linked = m_linkedMap.data();
    return linked ? linked->Base::value(field) : nullptr;
}

QC_record *QcRecMap::find(int field, int category) const
{
    const FieldQcList *list = Base::value(field);
    if (!list)
        return nullptr;
    for (QC_record *query : list->entries) {
        if (query && query->category() == category)
            return query;
    }
    return nullptr;
}

QList<QC_record *> QcRecMap::ownQueriesOfField(int field) const
{
    const FieldQcList *list = Base::value(field);
    return list ? list->queries(false) : QList<QC_record *>();
}

QList<QC_record *> QcRecMap::queriesOfField(int field, bool includeDeleted) const
{
    const FieldQcList *own = Base::value(field);
    QList<QC_record *> result = own ? own->queries(includeDeleted) : QList<QC_record *>();
    const FieldQcList *linked = fieldList(field, true);
    if (linked && !linked->queries(true).isEmpty()) {
        QList<QC_record *> merged = linked->queries(true);
        for (QC_record *query : std::as_const(result)) {
            bool shadowed = false;
            for (const QC_record *copy : std::as_const(merged)) {
                if (copy->category() == query->category()) {
                    shadowed = true;
                    break;
                }
            }
            if (!shadowed)
                merged.append(query);
        }
        result = merged;
    }
    if (!includeDeleted)
        result.removeIf([](const QC_record *query) { return query->status == 7; });
    return result;
}

QList<QC_record *> QcRecMap::allQueries(bool includeDeleted) const
{
    QList<QC_record *> linkedPart;
    if (const QcRecMap *linked = m_linkedMap.data()) {
        for (const FieldQcList *list : *static_cast<const Base *>(linked))
            linkedPart.append(list->queries(true));
    }
    QList<QC_record *> ownPart;
    for (const FieldQcList *list : *static_cast<const Base *>(this))
        ownPart.append(list->queries(includeDeleted));
    if (linkedPart.isEmpty())
        return ownPart;

    QList<QC_record *> result = linkedPart;
    for (QC_record *query : std::as_const(ownPart)) {
        const bool shadowed = std::any_of(linkedPart.cbegin(), linkedPart.cend(),
                                          [query](const QC_record *copy) { return sameSlot(copy, query); });
        if (!shadowed)
            result.append(query);
    }
    if (!includeDeleted)
        result.removeIf([](const QC_record *query) { return query->status == 7; });
    return result;
}

QList<int> QcRecMap::categoriesOfField(int field) const
{
    QList<int> categories;
    for (const QC_record *query : queriesOfField(field, false))
        categories.append(query->category());
    return categories;
}

bool QcRecMap::passesUsageFilter(const QC_record *query) const
{
    if (query->usage != 2 || m_showInternal)
        return true;
    if (m_showInternalClosed && isClosedOrPending(query->status))
        return true;
    const QC_record *own = find(query->field, query->category());
    return !own || own->usage != 2;
}

bool QcRecMap::passesStrictFilter(const QC_record *query, bool withClosed) const
{
    if (query->usage != 2 || m_showInternal)
        return true;
    if (withClosed && m_showInternalClosed)
        return true;
    const QC_record *own = find(query->field, query->category());
    return own && own->usage != 2;
}

int QcRecMap::countQueriesOfField(int field, bool includeDeleted) const
{
    int count = 0;
    for (const QC_record *query : queriesOfField(field, includeDeleted))
        count += passesUsageFilter(query) ? 1 : 0;
    return count;
}

int QcRecMap::countVisibleQueries(bool includeDeleted) const
{
    int count = 0;
    for (const QC_record *query : allQueries(includeDeleted))
        count += passesUsageFilter(query) ? 1 : 0;
    return count;
}

int QcRecMap::countOutstanding(int field, bool allCategories) const
{
    int count = 0;
    for (const QC_record *query : queriesOfField(field, false)) {
        if (!query->isOutstanding() || (!allCategories && isReportedCategory(query->category())))
            continue;
        count += passesStrictFilter(query, false) ? 1 : 0;
    }
    return count;
}

int QcRecMap::countPending(int field) const
{
    int count = 0;
    for (const QC_record *query : queriesOfField(field, false))
        count += query->status == 0 && passesStrictFilter(query, true) ? 1 : 0;
    return count;
}

int QcRecMap::countResolved(int field) const
{
    int count = 0;
    for (const QC_record *query : queriesOfField(field, false))
        count += query->isResolved(false) && passesStrictFilter(query, true) ? 1 : 0;
    return count;
}

void QcRecMap::setUsageFilter(bool internal, bool internalClosed)
{
    m_showInternal = internal;
    m_showInternalClosed = internalClosed;
}

void QcRecMap::setLinkedMap(QcRecMap *map)
{
    m_linkedMap = map;
    if (map)
        map->setUsageFilter(m_showInternal, m_showInternalClosed);
}

bool QcRecMap::take(QC_record *query)
{
    FieldQcList *list = query ? Base::value(query->field) : nullptr;
    return list && list->entries.removeOne(query);
}

#include "moc_qcrecmap.cpp"
