#pragma once

#include <QList>
#include <QString>

// One cycle of the visit map: a numbered group of visits with its own type,
// label, due and overdue days and reference (a visit number or a letter code).
struct VisitCycle
{
    // Reads a cycle line "number|C|label|type|due|overdue|reference"; absent
    // parts keep 0 or empty. Never fails.
    explicit VisitCycle(const QString &line);

    int number = 0;
    // First visit numbers of the records the visit map assigned to the cycle.
    QList<int> visits;
    QString type;
    QString label;
    int dueDays = 0;
    int overdueDays = 0;
    QString reference;
};

// The name the printing code and the record helpers use for the same record.
using CycleRecord = VisitCycle;
