#include "records/custrecord.h"

#include <QStringList>

CustRecord::CustRecord(const QString &line)
{
    const QStringList sections = line.split(QLatin1Char('|'));
    // Only sections closed by "|" are read.
    const qsizetype count = line.count(QLatin1Char('|'));
    for (qsizetype i = 0; i < count; ++i) {
        const QString &section = sections.at(i);
        switch (i) {
        case 0:
            subjectId = section.toULongLong();
            break;
        case 1:
            visit = section.toUInt();
            break;
        case 2:
            plate = section.toUInt();
            break;
        case 3:
            extra3 = section.toInt();
            break;
        case 4:
            extra4 = section.toInt();
            break;
        case 5:
            extra5 = section.toInt();
            break;
        default:
            values.append(section);
            valueFlags.append(0);
        }
    }
}
