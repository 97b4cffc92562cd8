#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Ordered lists of inclusive number ranges, read from and printed as the range
// text of study files, selections and permission records ("*", "3", "1-5, 7").
// Reading neither sorts nor merges: ranges are held as written.
template <typename Number, Number FullHigh>
class BasicRangeList
{
public:
    struct Range
    {
        Number low;
        Number high;
        bool operator==(const Range &o) const { return low == o.low && high == o.high; }
    };

    static constexpr Number maximum() { return FullHigh; }

    // Replaces the content with the ranges of the text. True when the whole text
    // is valid range text; position tells where reading stopped. On failure the
    // ranges completed before the fault stay in the list.
    bool parse(const QString &text, quint32 &position);
    bool parse(const QString &text)
    {
        quint32 position = 0;
        return parse(text, position);
    }

    QString toString() const;
    bool contains(Number value) const;
    // True when some range is "*", every number (toString() shows a "*").
    bool hasWildcard() const
    {
        for (const Range &r : m_ranges) {
            if (r.low == 0 && r.high == FullHigh)
                return true;
        }
        return false;
    }
    // Adds the number, growing or merging an adjoining range. Always true.
    bool add(Number value);
    // True when either list is empty (no restriction) or some ranges share a number.
    bool overlaps(const BasicRangeList &other) const;
    void appendAll(const BasicRangeList &other) { m_ranges.append(other.m_ranges); }

    int count() const { return int(m_ranges.size()); }
    bool isEmpty() const { return m_ranges.isEmpty(); }
    Number low(int index) const { return m_ranges.at(index).low; }
    Number high(int index) const { return m_ranges.at(index).high; }
    const QList<Range> &ranges() const { return m_ranges; }
    void append(Number low, Number high) { m_ranges.append({low, high}); }
    void clear() { m_ranges.clear(); }

    bool operator==(const BasicRangeList &o) const { return m_ranges == o.m_ranges; }
    bool operator!=(const BasicRangeList &o) const { return !(*this == o); }

private:
    QList<Range> m_ranges;
};

// Plate, visit, site, query category and other 32-bit code numbers.
class RangeList : public BasicRangeList<quint32, 4294967295u>
{
};

// Subject identifiers, limited to 48 bits.
class IdRangeList : public BasicRangeList<quint64, Q_UINT64_C(281474976710655)>
{
};

extern template class BasicRangeList<quint32, 4294967295u>;
extern template class BasicRangeList<quint64, Q_UINT64_C(281474976710655)>;
