#include "export/modulerow.h"

ModuleRow::ModuleRow(int count)
    : Record(count)
    , sources(count, -1)
{
}

QString ModuleRow::keyOf(qint64 subject, int visit, int plate, int instance)
{
    return QStringLiteral("%1%2%3%4")
        .arg(subject, 15, 10, QLatin1Char('0'))
        .arg(visit, 5, 10, QLatin1Char('0'))
        .arg(plate, 3, 10, QLatin1Char('0'))
        .arg(instance, 3, 10, QLatin1Char('0'));
}

#include "moc_modulerow.cpp"
