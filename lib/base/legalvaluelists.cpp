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

// A bound with its sign; false when the text is no number.
bool readReal(const QString &text, bool negative, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok); // locale-independent
    if (negative)
        value = -value;
    return ok;
}

} // namespace

bool inNumberRangeList(const QString &list, double x)
{
    if (x < -2147483648.0 || x > 2147483647.0)
        return false;
    for (const QString &text : entriesOf(list)) {
        const Entry e = splitEntry(text, false);
        double lower = 0;
        double upper = 0;
        // An entry that does not read admits nothing: as 0 it would let a 0 pass
        // a list that never named it.
        if (!readReal(e.lower, e.lowerNegative, lower))
            continue;
        if (!e.isRange)
            upper = lower;
        else if (!readReal(e.upper, e.upperNegative, upper))
            continue;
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
        double lower = 0;
        if (!readReal(e.lower, e.lowerNegative, lower))
            return false;
        double upper = lower;
        if (e.isRange && (!readReal(e.upper, e.upperNegative, upper) || lower > upper))
            return false;
        minimum = qMin(minimum, lower);
        maximum = qMax(maximum, upper);
    }
    return minimum >= -2147483648.0 && maximum <= 2147483647.0;
}

bool splitLegalValueList(const QString &list, QStringList &values)
{
    values.clear();
    QString text = list;
    text.remove(QLatin1String("!$(blank)"));
    text.remove(QLatin1String("$(blank)"));

    QString unquoted; // the text since the previous value
    const auto takeUnquoted = [&]() {
        const QString value = unquoted.trimmed();
        if (!value.isEmpty())
            values.append(value);
        unquoted.clear();
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == QLatin1Char(',')) {
            takeUnquoted();
        } else if (c == QLatin1Char('"')) {
            // A quoted value stands alone between commas.
            if (!unquoted.trimmed().isEmpty())
                return false;
            const qsizetype close = text.indexOf(QLatin1Char('"'), at + 1);
            if (close < 0 || close == at + 1)
                return false;
            values.append(text.mid(at + 1, close - at - 1));
            unquoted.clear();
            at = close + 1;
            while (at < text.size() && text.at(at).isSpace())
                ++at;
            if (at < text.size() && text.at(at) != QLatin1Char(','))
                return false;
        } else {
            unquoted.append(c);
        }
    }
    takeUnquoted();
    return true;
}
