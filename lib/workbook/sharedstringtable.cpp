#include "workbook/sharedstringtable.h"

#include <cstring>

namespace {
constexpr size_t BlockSize = 1u << 20;
}

SharedStringTable::SharedStringTable() : m_slots(1024, 0) {}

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

const char *SharedStringTable::store(const QByteArray &text)
{
    const size_t n = size_t(text.size());
    if (m_blocks.empty() || m_blockUsed + n > m_blockSize) {
        m_blockSize = std::max(BlockSize, n);
        m_blocks.emplace_back(new char[m_blockSize]);
        m_blockUsed = 0;
    }
    char *p = m_blocks.back().get() + m_blockUsed;
    if (n)
        memcpy(p, text.constData(), n);
    m_blockUsed += n;
    m_bytes += n;
    return p;
}

void SharedStringTable::grow()
{
    std::vector<quint32> table(m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        size_t s = m_entries[i].hash & mask;
        while (table[s])
            s = (s + 1) & mask;
        table[s] = quint32(i + 1);
    }
    m_slots.swap(table);
}

quint32 SharedStringTable::indexOf(const QByteArray &text, bool *isNew)
{
    const quint32 h = hashOf(text.constData(), size_t(text.size()));
    const size_t mask = m_slots.size() - 1;
    size_t s = h & mask;
    while (const quint32 slot = m_slots[s]) {
        const Entry &e = m_entries[slot - 1];
        if (e.hash == h && e.size == quint32(text.size()) && memcmp(e.data, text.constData(), e.size) == 0) {
            *isNew = false;
            return e.index;
        }
        s = (s + 1) & mask;
    }
    *isNew = true;
    const quint32 index = m_count++;
    if (m_entries.size() >= MaxRemembered || m_bytes + size_t(text.size()) > MaxBytes)
        return index;
    m_entries.push_back(Entry{store(text), quint32(text.size()), h, index});
    m_slots[s] = quint32(m_entries.size());
    if (m_entries.size() * 2 > m_slots.size())
        grow();
    return index;
}
