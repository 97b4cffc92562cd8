#include "records/fieldqclist.h"

#include "records/qc_record.h"

FieldQcList::~FieldQcList()
{
    deleteAll();
}

QList<QC_record *> FieldQcList::queries(bool includeDeleted) const
{
    QList<QC_record *> out;
    for (QC_record *query : entries) {
        if (query && (includeDeleted || query->status != 7))
            out.append(query);
    }
    return out;
}

void FieldQcList::deleteAll()
{
    while (!entries.isEmpty())
        delete entries.takeFirst();
}
