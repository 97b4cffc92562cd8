#include "records/fieldformatchecks.h"

#include <QRegularExpression>

bool matchesFieldFormat(const QString &value, const QString &format)
{
    QString pattern = format;
    pattern.replace(QLatin1Char('s'), QLatin1String("(-|\\+|\\d)"));
    pattern.replace(QLatin1Char('S'), QLatin1String("(-|\\+)"));
    // "n" and "." must not touch the expansions above, which hold neither.
    pattern.replace(QLatin1Char('n'), QLatin1String("(\\d)"));
    pattern.replace(QLatin1Char('.'), QLatin1String("(\\.)"));
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return false;
    return expression.match(value).hasMatch();
}

bool numbersWithinRange(const QString &text, qint64 lowest, qint64 highest, int mostDigits)
{
    const int size = int(text.size());
    int i = 0;
    while (i < size) {
        if (!text.at(i).isDigit() || text.at(i).unicode() > 127) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < size && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9')
            ++i;
        const int digits = i - start;
        if (digits > mostDigits)
            return false;
        bool ok = false;
        const qint64 value = QStringView(text).mid(start, digits).toLongLong(&ok);
        if (!ok || value < lowest || value > highest)
            return false;
    }
    return true;
}
