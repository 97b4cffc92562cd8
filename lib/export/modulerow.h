#pragma once

#include "records/record.h"

#include <QList>
#include <QString>

// One module row of the module views: a Record of the module's fields and key fields, with
// for each field the position in the plate record it was taken from (-1: none), so that a
// query or reason of a record field finds the row that shows it.
class ModuleRow : public Record
{
    Q_OBJECT

public:
    explicit ModuleRow(int count);

    QList<int> sources;
    // "%015lld%05d%03d%03d" of subject, visit, plate and instance: text order is key order.
    QString key;

    static QString keyOf(qint64 subject, int visit, int plate, int instance);
    bool hasSource(int position) const { return sources.contains(position); }
};
