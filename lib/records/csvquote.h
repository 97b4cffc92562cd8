#pragma once

#include <QString>

// One cell of a CSV line: quoted when it holds a quote, a line break or a comma, or
// begins or ends with white space; embedded quotes are doubled.
inline QString csvQuote(const QString &text)
{
    if (text.isEmpty())
        return text;
    if (text.contains(QLatin1Char('"'))) {
        QString doubled = text;
        doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + doubled + QLatin1Char('"');
    }
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char(','))
        || text.front().isSpace() || text.back().isSpace())
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}
