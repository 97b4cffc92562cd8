#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A set of numbers as permission texts write it: "*", numbers and ranges ("1-7", "3~5")
// separated by commas or blanks. A text that does not read covers nothing, and neither
// does an empty one.
class NumberRanges
{
public:
    NumberRanges() = default;
    explicit NumberRanges(const QString &text);

    bool contains(quint64 number) const;

private:
    bool read(const QString &text);

    bool m_all = false;
    QList<QPair<quint64, quint64>> m_ranges;
};
