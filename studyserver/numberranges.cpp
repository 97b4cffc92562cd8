#include "numberranges.h"

#include <QRegularExpression>

NumberRanges::NumberRanges(const QString &text)
{
    if (!read(text)) {
        m_all = false;
        m_ranges.clear();
    }
}

bool NumberRanges::contains(quint64 number) const
{
    if (m_all)
        return true;
    for (const auto &range : m_ranges) {
        if (number >= range.first && number <= range.second)
            return true;
    }
    return false;
}

bool NumberRanges::read(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    static const QRegularExpression range(QStringLiteral("^(\\d{1,19})(?:\\s*[-~]\\s*(\\d{1,19}))?$"));
    QString spaced = text;
    // Blanks around a dash belong to the range, not between two numbers.
    spaced.replace(QRegularExpression(QStringLiteral("\\s*([-~])\\s*")), QStringLiteral("\\1"));
    for (const QString &item : spaced.split(separators, Qt::SkipEmptyParts)) {
        if (item == QLatin1String("*")) {
            m_all = true;
            continue;
        }
        const QRegularExpressionMatch match = range.match(item);
        if (!match.hasMatch())
            return false;
        bool lowOk = false;
        bool highOk = true;
        const quint64 low = match.captured(1).toULongLong(&lowOk);
        const quint64 high = match.captured(2).isEmpty() ? low : match.captured(2).toULongLong(&highOk);
        if (!lowOk || !highOk || high < low)
            return false;
        m_ranges.append({low, high});
    }
    return true;
}
