#include "workbook/sharedstringtable.h"

#include <cstring>

namespace {

quint64 mixed(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

} // namespace

quint64 SharedStringTable::hashOf(const char *data, size_t size)
{
    quint64 h = 0x9e3779b97f4a7c15ull ^ (size * 0x100000001b3ull);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        memcpy(&word, data + i, 8);
        h = (h ^ mixed(word)) * 0x9e3779b97f4a7c15ull;
        h = (h << 31) | (h >> 33);
    }
    quint64 tail = 0;
    memcpy(&tail, data + i, size - i);
    return mixed(h ^ mixed(tail + size));
}

// The slot's text is still in the ring: nothing written since reached its place again.
bool SharedStringTable::holds(const Slot &slot) const
{
    return slot.position != Empty && m_head - slot.position <= RingSize;
}

// Copies a text to the head of the ring, starting over at the ring's beginning rather
// than wrapping a text around its end.
quint64 SharedStringTable::store(const char *data, quint32 size)
{
    quint64 offset = m_head % RingSize;
    if (offset + size > RingSize) {
        m_head += RingSize - offset;
        offset = 0;
    }
    if (size)
        memcpy(m_ring.data() + offset, data, size);
    const quint64 position = m_head;
    m_head += size;
    return position;
}

quint32 SharedStringTable::indexOf(const char *data, qsizetype size, bool *isNew)
{
    if (m_slots.empty()) {
        m_slots.resize(size_t(Sets) * Ways);
        m_lastUsed.assign(Sets, 0);
        m_ring.resize(RingSize);
    }
    const quint64 h = hashOf(data, size_t(size));
    const quint32 set = quint32(h) & (Sets - 1);
    Slot *ways = &m_slots[size_t(set) * Ways];
    // Texts longer than a sixteenth of the ring are not kept: each use is a new entry.
    const bool keep = quint64(size) <= RingSize / 16;
    for (quint32 w = 0; keep && w < Ways; ++w) {
        Slot &slot = ways[w];
        if (slot.hash != h || slot.size != quint32(size) || !holds(slot)
            || memcmp(m_ring.data() + slot.position % RingSize, data, size_t(size)) != 0)
            continue;
        m_lastUsed[set] = quint8(w);
        // A text in use that has fallen into the older half of the ring moves forward.
        if (m_head - slot.position > RingSize / 2)
            slot.position = store(data, quint32(size));
        *isNew = false;
        return slot.index;
    }
    *isNew = true;
    const quint32 index = m_count++;
    if (!keep)
        return index;
    quint32 victim = 0;
    while (victim < Ways && holds(ways[victim]))
        ++victim;
    if (victim == Ways)
        victim = 1 - m_lastUsed[set];
    Slot &slot = ways[victim];
    slot.hash = h;
    slot.size = quint32(size);
    slot.index = index;
    slot.position = store(data, quint32(size));
    m_lastUsed[set] = quint8(victim);
    return index;
}
