#include "workbook/sharedstringtable.h"

quint32 SharedStringTable::hashOf(const char *data, size_t size)
{
    // FNV-1a, 64-bit, folded.
    quint64 h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return quint32(h ^ (h >> 32));
}

quint32 SharedStringTable::indexOf(const QByteArray &text, bool *isNew)
{
    if (m_slots.empty()) {
        m_slots.resize(size_t(Sets) * Ways);
        m_lastUsed.assign(Sets, 0);
    }
    const quint32 h = hashOf(text.constData(), size_t(text.size()));
    const quint32 set = h & (Sets - 1);
    Slot *ways = &m_slots[size_t(set) * Ways];
    for (quint32 w = 0; w < Ways; ++w) {
        if (ways[w].used && ways[w].hash == h && ways[w].text == text) {
            m_lastUsed[set] = quint8(w);
            *isNew = false;
            return ways[w].index;
        }
    }
    *isNew = true;
    const quint32 index = m_count++;
    quint32 victim = 0;
    while (victim < Ways && ways[victim].used)
        ++victim;
    if (victim == Ways)
        victim = 1 - m_lastUsed[set];
    ways[victim].text = text;
    ways[victim].hash = h;
    ways[victim].index = index;
    ways[victim].used = true;
    m_lastUsed[set] = quint8(victim);
    return index;
}
