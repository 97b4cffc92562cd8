#include "export/numbertext.h"

#include <cmath>

namespace NumberText {

QString pattern(const QString &text)
{
    QString p = text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    if (p.startsWith(QLatin1Char('.')))
        p.prepend(QLatin1Char('0'));
    else if (p.startsWith(QLatin1String("-.")))
        p.insert(1, QLatin1Char('0'));
    return p;
}

int decimals(const QString &pattern)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(pattern.size() - point - 1);
}

bool roundTrips(const QString &text, const QString &pattern)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    return QString::number(value, 'f', decimals(pattern)) == text;
}

} // namespace NumberText
