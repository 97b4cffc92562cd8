#pragma once

#include <QString>
#include <QVariant>

// One line of a record's audit trail as the server sends it: what changed, when, by whom,
// on which record and field, from which value to which.
struct AuditLine
{
    QString action; // "N" or "M" created, "C" changed, "D" deleted
    QString date;   // yyyymmdd
    QString time;   // hhmmss
    QString user;
    qint64 subjectId = 0;
    int visit = 0;
    int plate = 0;
    int type = 0; // 0 data, above 0 query, below 0 reason
    int attribute = 0;
    int status = 0;
    int level = 0;
    int unnamed = 0;
    QString code;
    QString text;
    QString oldValue;
    QString newValue;
    int field = 0;
    QString fieldDescription;
    QString oldLabel;
    QString newLabel;
    QString receivedCode; // field 12 as received, never replaced by a reason's code

    // 1 data, 2 query, 3 reason.
    int kind() const;
    // The value of display column 0 to 16; invalid for another column.
    QVariant data(int column, bool labels) const;
    QString dateTimeText() const;
    QString verb() const;
};
