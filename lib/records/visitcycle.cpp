#include "records/visitcycle.h"

#include <QStringList>

VisitCycle::VisitCycle(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char('|'));
    const auto part = [&parts](int index) { return index < parts.size() ? parts.at(index) : QString(); };
    number = part(0).toInt();
    label = part(2);
    type = part(3);
    dueDays = part(4).toInt();
    overdueDays = part(5).toInt();
    reference = part(6);
}
