#pragma once

#include <QByteArray>
#include <vector>

// Index of the shared-string part: a cell text gets the next index the first time it is
// used and the same index while it keeps being used. The texts are remembered in a cache
// of fixed size (two-way sets, the least recently used one replaced, the texts in a ring
// of bytes that a text in use is moved forward in), so memory stays flat however many
// distinct texts a workbook holds: the texts that repeat (sites, statuses, codes) stay in
// it, a text that comes back after a long absence gets a new entry, which the format
// allows. Nothing is allocated per text.
class SharedStringTable
{
public:
    static constexpr quint32 Sets = 1u << 16;
    static constexpr quint32 Ways = 2;
    static constexpr quint64 RingSize = 4u << 20;

    // The text's index; isNew tells whether it must be appended to the part.
    quint32 indexOf(const char *data, qsizetype size, bool *isNew);
    quint32 indexOf(const QByteArray &text, bool *isNew) { return indexOf(text.constData(), text.size(), isNew); }
    quint32 size() const { return m_count; }

private:
    static constexpr quint64 Empty = ~quint64(0);
    struct Slot
    {
        quint64 hash = 0;
        quint64 position = Empty; // where the text starts in the ring, counted from its start
        quint32 size = 0;
        quint32 index = 0;
    };

    static quint64 hashOf(const char *data, size_t size);
    bool holds(const Slot &slot) const;
    quint64 store(const char *data, quint32 size);

    std::vector<Slot> m_slots;      // Sets * Ways, made on first use
    std::vector<quint8> m_lastUsed; // per set: the way used last
    std::vector<char> m_ring;
    quint64 m_head = 0;
    quint32 m_count = 0;
};
