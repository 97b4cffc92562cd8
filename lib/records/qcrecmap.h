#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class FieldQcList;
class QC_record;

// A record's queries grouped by field position, one per field and category.
// While the record's working copy is linked, the copy's queries stand in for
// this map's queries of the same field and category.
class QcRecMap : public QObject, public QMap<int, FieldQcList *>
{
    Q_OBJECT

public:
    QcRecMap() = default;
    ~QcRecMap() override;

    // Takes ownership; a query of the same field and category is released.
    QC_record *addQuery(QC_record *query);
    void clear();

    FieldQcList *fieldList(int field, bool fromLinked) const;
    QC_record *find(int field, int category) const;
    QList<QC_record *> ownQueriesOfField(int field) const;
    QList<QC_record *> queriesOfField(int field, bool includeDeleted) const;
    QList<QC_record *> allQueries(bool includeDeleted) const;
    QList<int> categoriesOfField(int field) const;
    int countQueriesOfField(int field, bool includeDeleted) const;
    int countVisibleQueries(bool includeDeleted) const;
    int countOutstanding(int field, bool allCategories) const;
    int countPending(int field) const;
    int countResolved(int field) const;

    void setUsageFilter(bool internal, bool internalClosed);
    bool showInternal() const { return m_showInternal; }
    bool showInternalClosed() const { return m_showInternalClosed; }
    void setLinkedMap(QcRecMap *map);
    QcRecMap *linkedMap() const { return m_linkedMap.data(); }

    // Takes the query out of its own list without releasing it; true when found.
    bool take(QC_record *query);

    // Whether the query passes the filter that decides what is shown and
    // counted (strict: also for counting by status).
    bool passesUsageFilter(const QC_record *query) const;
    bool passesStrictFilter(const QC_record *query, bool withClosed) const;

private:
    QPointer<QcRecMap> m_linkedMap;
    bool m_showInternal = true;
    bool m_showInternalClosed = true;
};
