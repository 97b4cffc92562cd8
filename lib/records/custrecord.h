#pragma once

#include <QList>
#include <QString>

// One row of a custom listing, read from a "d|" or "q|" line of the listing's
// data reply: subject, visit, plate, three further numbers, then the values.
class CustRecord
{
public:
    // A row line without its prefix; text after the last "|" is not read.
    explicit CustRecord(const QString &line);

    // 0 for a "d|" row, 1 for a "q|" row (set by the listing).
    int rowKind = 0;
    quint64 subjectId = 0;
    uint visit = 0;
    uint plate = 0;
    int extra3 = 0;
    int extra4 = 0;
    int extra5 = 0;
    quint8 flag = 0;
    QList<int> valueFlags;
    QList<QString> values;
};
