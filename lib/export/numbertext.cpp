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

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The text read as a number and written again with the decimals.
bool readsBackAs(const QString &text, int decimals)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    return QString::number(value, 'f', decimals) == text;
}

} // namespace

// A text of at most 15 characters has at most 14 significant digits, which a double holds
// exactly enough to give them back: the plain decimal form "[-]digits[.digits]" without
// leading zeros and with the pattern's decimals is the number's own text. Negative zero,
// whose sign the writing may drop, is decided by writing it.
bool roundTrips(const QString &text, const QString &pattern)
{
    const qsizetype size = text.size();
    if (size == 0 || size > 15)
        return false;
    qsizetype i = text.at(0) == QLatin1Char('-') ? 1 : 0;
    const qsizetype wholeStart = i;
    bool allZero = true;
    for (; i < size && isDigit(text.at(i)); ++i)
        allZero = allZero && text.at(i) == QLatin1Char('0');
    const qsizetype whole = i - wholeStart;
    if (whole == 0 || (whole > 1 && text.at(wholeStart) == QLatin1Char('0')))
        return false;
    qsizetype fraction = 0;
    if (i < size) {
        if (text.at(i) != QLatin1Char('.'))
            return false;
        const qsizetype fractionStart = ++i;
        for (; i < size && isDigit(text.at(i)); ++i)
            allZero = allZero && text.at(i) == QLatin1Char('0');
        fraction = i - fractionStart;
        if (i != size || fraction == 0)
            return false;
    }
    if (fraction != decimals(pattern))
        return false;
    if (wholeStart == 1 && allZero)
        return readsBackAs(text, int(fraction));
    return true;
}

} // namespace NumberText
