#include "base/legalvaluelists.h"

#include <QStringList>

namespace {

struct Entry
{
    bool isRange = false;
    QString lower; // with its sign for a single number
    QString upper;
    bool lowerNegative = false;
    bool upperNegative = false;
};

QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

// Splits an entry into its bounds. With wholeRest the upper bound is all that
// follows the separator; otherwise only the first non-empty piece up to a
// further separator.
Entry splitEntry(const QString &entry, bool wholeRest)
{
    Entry e;
    QChar separator = QLatin1Char('~');
    qsizetype at = entry.indexOf(separator, 1);
    if (at < 0) {
        separator = QLatin1Char('-');
        at = entry.indexOf(separator, 1);
    }
    if (at < 0) {
        e.lower = entry;
        return e;
    }
    e.isRange = true;
    e.lower = entry.left(at);
    if (e.lower.startsWith(QLatin1Char('+')) || e.lower.startsWith(QLatin1Char('-'))) {
        e.lowerNegative = e.lower.startsWith(QLatin1Char('-'));
        e.lower.remove(0, 1);
    }
    QString rest = entry.mid(at + 1);
    if (rest.startsWith(QLatin1Char('+'))) {
        rest.remove(0, 1);
    } else if (rest.startsWith(QLatin1Char('-'))) {
        e.upperNegative = true;
        rest.remove(0, 1);
    }
    if (wholeRest) {
        e.upper = rest;
    } else {
        const QStringList pieces = rest.split(separator, Qt::SkipEmptyParts);
        e.upper = pieces.value(0);
    }
    return e;
}

QStringList entriesOf(const QString &list)
{
    QStringList entries;
    for (const QString &part : list.split(QLatin1Char(','))) {
        const QString entry = withoutBlanks(part);
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

double realOrZero(const QString &text, bool negative)
{
    const double value = text.toDouble(); // locale-independent, 0 when unreadable
    return negative ? -value : value;
}

} // namespace

bool inNumberRangeList(const QString &list, double x)
{
    if (x < -2147483648.0 || x > 2147483647.0)
        return false;
    for (const QString &text : entriesOf(list)) {
        const Entry e = splitEntry(text, false);
        const double lower = realOrZero(e.lower, e.lowerNegative);
        const double upper = e.isRange ? realOrZero(e.upper, e.upperNegative) : lower;
        if (lower <= x && x <= upper)
            return true;
    }
    return false;
}

bool inNumberRangeList(const QString &list, int x)
{
    return inNumberRangeList(list, double(x));
}

bool inIntegerRangeList(const QString &list, qint64 value)
{
    if (list.contains(QLatin1Char('.')))
        return inNumberRangeList(list, double(value));
    if (value < Q_INT64_C(-281474976710656) || value > Q_INT64_C(281474976710655))
        return false;
    for (const QString &text : entriesOf(list)) {
        const Entry e = splitEntry(text, false);
        bool ok = false;
        qint64 lower = e.lower.toLongLong(&ok, 10);
        if (!ok)
            return false;
        if (e.lowerNegative)
            lower = -lower;
        qint64 upper = lower;
        if (e.isRange) {
            upper = e.upper.toLongLong(&ok, 10);
            if (!ok)
                return false;
            if (e.upperNegative)
                upper = -upper;
        }
        if (lower <= value && value <= upper)
            return true;
    }
    return false;
}

bool numberRangeListBounds(const QString &list, double &minimum, double &maximum)
{
    minimum = 2147483647.0;
    maximum = -2147483648.0;
    for (const QString &text : entriesOf(list)) {
        const Entry e = splitEntry(text, true);
        bool ok = false;
        double lower = e.lower.toDouble(&ok);
        if (!ok)
            return false;
        if (e.lowerNegative)
            lower = -lower;
        double upper = lower;
        if (e.isRange) {
            upper = e.upper.toDouble(&ok);
            if (!ok)
                return false;
            if (e.upperNegative)
                upper = -upper;
            if (lower > upper)
                return false;
        }
        minimum = qMin(minimum, lower);
        maximum = qMax(maximum, upper);
    }
    return minimum >= -2147483648.0 && maximum <= 2147483647.0;
}

bool matchesLegalValueList(const QString &legal, QStringList &items)
{
    items.clear();
    QString text = legal;
    text.remove(QLatin1String("!$(blank)"));
    text.remove(QLatin1String("$(blank)"));
    QString current;
    bool quoted = false;
    bool wasQuoted = false;
    const auto finish = [&]() {
        items.append(wasQuoted ? current : current.trimmed());
        current.clear();
        wasQuoted = false;
    };
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('"')) {
            if (!quoted)
                current = current.trimmed();
            quoted = !quoted;
            wasQuoted = true;
        } else if (c == QLatin1Char(',') && !quoted) {
            finish();
        } else if (!quoted && wasQuoted && !c.isSpace()) {
            return false;
        } else if (!(quoted == false && wasQuoted)) {
            current.append(c);
        }
    }
    if (quoted)
        return false;
    if (!current.isEmpty() || wasQuoted || !items.isEmpty())
        finish();
    return true;
}
