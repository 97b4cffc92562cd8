#include "base/rangelist.h"

#include <QStringList>

namespace {

enum class Token { Number, Comma, Dash, End, Error };

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads the next token from position on; a number token leaves its value in
// number. The position ends after the token, or on the offending character.
template <typename Number>
Token nextToken(const QString &text, quint32 &position, Number maximum, Number &number)
{
    while (position < quint32(text.size()) && text.at(position).isSpace())
        ++position;
    if (position >= quint32(text.size()))
        return Token::End;

    const QChar c = text.at(position);
    if (isAsciiDigit(c)) {
        quint32 end = position;
        while (end < quint32(text.size()) && isAsciiDigit(text.at(end)))
            ++end;
        bool ok = false;
        const qulonglong value = QStringView(text).mid(position, end - position).toULongLong(&ok);
        if (!ok || value > maximum)
            return Token::Error;
        number = Number(value);
        position = end;
        return Token::Number;
    }
    if (c == QLatin1Char(',')) {
        ++position;
        return Token::Comma;
    }
    if (c == QLatin1Char('-') || c == QLatin1Char('~')) {
        ++position;
        return Token::Dash;
    }
    return Token::Error;
}

} // namespace

template <typename Number, Number FullHigh>
bool BasicRangeList<Number, FullHigh>::parse(const QString &text, quint32 &position)
{
    position = 0;
    m_ranges.clear();

    if (text == QLatin1String("*")) {
        m_ranges.append({0, FullHigh});
        position = 1;
        return true;
    }

    // Before the first token the previous one counts as a number, so a leading
    // comma is skipped while a leading dash fails below.
    Token previous = Token::Number;
    bool anyToken = false;
    for (;;) {
        Number number = 0;
        const Token token = nextToken<Number>(text, position, FullHigh, number);
        switch (token) {
        case Token::End:
            return !anyToken || previous == Token::Number;
        case Token::Error:
            return false;
        case Token::Number:
            if (previous == Token::Dash) {
                if (m_ranges.isEmpty() || number < m_ranges.last().low)
                    return false;
                m_ranges.last().high = number;
            } else {
                m_ranges.append({number, number});
            }
            break;
        case Token::Comma:
        case Token::Dash:
            if (previous != Token::Number)
                return false;
            break;
        }
        previous = token;
        anyToken = true;
    }
}

template <typename Number, Number FullHigh>
QString BasicRangeList<Number, FullHigh>::toString() const
{
    QStringList items;
    items.reserve(m_ranges.size());
    for (const Range &r : m_ranges) {
        if (r.low == 0 && r.high == FullHigh)
            items << QStringLiteral("*");
        else if (r.low == r.high)
            items << QString::number(r.low);
        else
            items << QString::number(r.low) + QLatin1Char('-') + QString::number(r.high);
    }
    return items.join(QLatin1String(", "));
}

template <typename Number, Number FullHigh>
bool BasicRangeList<Number, FullHigh>::contains(Number value) const
{
    for (const Range &r : m_ranges) {
        if (r.low <= value && r.high >= value)
            return true;
    }
    return false;
}

template <typename Number, Number FullHigh>
bool BasicRangeList<Number, FullHigh>::add(Number value)
{
    if (contains(value))
        return true;

    const bool hasSuccessor = value < FullHigh;
    const bool hasPredecessor = value > 0;
    for (int i = 0; i < m_ranges.size(); ++i) {
        Range &r = m_ranges[i];
        if (hasSuccessor && r.low == value + 1) {
            r.low = value;
            for (int j = 0; j < m_ranges.size(); ++j) {
                if (j != i && hasPredecessor && m_ranges.at(j).high == value - 1) {
                    m_ranges[j].high = m_ranges.at(i).high;
                    m_ranges.removeAt(i);
                    break;
                }
            }
            return true;
        }
        if (hasPredecessor && r.high == value - 1) {
            r.high = value;
            for (int j = 0; j < m_ranges.size(); ++j) {
                if (j != i && hasSuccessor && m_ranges.at(j).low == value + 1) {
                    m_ranges[j].low = m_ranges.at(i).low;
                    m_ranges.removeAt(i);
                    break;
                }
            }
            return true;
        }
    }
    m_ranges.append({value, value});
    return true;
}

template <typename Number, Number FullHigh>
bool BasicRangeList<Number, FullHigh>::overlaps(const BasicRangeList &other) const
{
    if (m_ranges.isEmpty() || other.m_ranges.isEmpty())
        return true;
    const auto within = [](Number v, const Range &r) { return r.low <= v && v <= r.high; };
    for (const Range &o : other.m_ranges) {
        for (const Range &r : m_ranges) {
            if (within(o.low, r) || within(o.high, r) || within(r.low, o) || within(r.high, o))
                return true;
        }
    }
    return false;
}

template class BasicRangeList<quint32, 4294967295u>;
template class BasicRangeList<quint64, Q_UINT64_C(281474976710655)>;
