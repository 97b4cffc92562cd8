#include "reports/definitionline.h"

namespace DefinitionLine {

QStringList split(QString line, int count, QString *criteria)
{
    criteria->clear();
    const qsizetype marker = line.indexOf(QLatin1String("ZT_CRITERIA="));
    if (marker > 0) {
        *criteria = line.mid(marker);
        line.truncate(marker);
    }
    QStringList parts = line.split(QLatin1Char('|'));
    while (parts.size() > count) {
        const QString surplus = parts.takeLast();
        parts.last() += QLatin1Char('|') + surplus;
    }
    while (parts.size() < count)
        parts.append(QString());
    return parts;
}

bool isDefinition(const QString &trimmedLine)
{
    return !trimmedLine.isEmpty() && !trimmedLine.startsWith(QLatin1Char('#'))
        && !trimmedLine.section(QLatin1Char('|'), 0, 0).isEmpty();
}

} // namespace DefinitionLine
