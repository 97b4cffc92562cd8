#pragma once

#include <QList>

class QC_record;

// The queries of one field of a record: at most one per category, those waiting
// to be deleted (status 7) first, the most recently added of them first.
class FieldQcList
{
public:
    explicit FieldQcList(int fieldPosition) : field(fieldPosition) {}
    ~FieldQcList();
    FieldQcList(const FieldQcList &) = delete;
    FieldQcList &operator=(const FieldQcList &) = delete;

    QList<QC_record *> queries(bool includeDeleted) const;
    // Releases every query; the list stays, empty.
    void deleteAll();

    int field;
    QList<QC_record *> entries;
};
