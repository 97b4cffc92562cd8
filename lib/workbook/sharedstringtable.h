#pragma once

#include <QByteArray>
#include <vector>

// Index of the shared-string part: a cell text gets the next index the first time it is
// used and the same index while it keeps being used. The texts are remembered in a cache
// of fixed size (two-way sets, the least recently used one replaced), so memory stays
// flat however many distinct texts a workbook holds: the texts that repeat (sites,
// statuses, codes) stay in it, a text that comes back after a long absence gets a new
// entry, which the format allows.
class SharedStringTable
{
public:
    static constexpr quint32 Sets = 1u << 16;
    static constexpr quint32 Ways = 2;

    // The text's index; isNew tells whether it must be appended to the part.
    quint32 indexOf(const QByteArray &text, bool *isNew);
    quint32 size() const { return m_count; }

private:
    struct Slot
    {
        QByteArray text;
        quint32 hash = 0;
        quint32 index = 0;
        bool used = false;
    };

    static quint32 hashOf(const char *data, size_t size);

    std::vector<Slot> m_slots;      // Sets * Ways, made on first use
    std::vector<quint8> m_lastUsed; // per set: the way used last
    quint32 m_count = 0;
};
