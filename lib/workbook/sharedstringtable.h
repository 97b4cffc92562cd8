#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

// Index of the shared-string part: each distinct cell text gets the next index the first
// time it is used. The texts are packed into large blocks; once the table holds
// MaxRemembered texts or MaxBytes of text, further new texts get fresh indices without
// being remembered, so memory stays bounded however many distinct texts a workbook has
// (a repeated text then appears more than once in the part, which the format allows).
class SharedStringTable
{
public:
    static constexpr size_t MaxRemembered = 1u << 19;
    static constexpr size_t MaxBytes = 32u << 20;

    SharedStringTable();

    // The text's index; isNew tells whether it must be appended to the part.
    quint32 indexOf(const QByteArray &text, bool *isNew);
    quint32 size() const { return m_count; }

private:
    struct Entry
    {
        const char *data;
        quint32 size;
        quint32 hash;
        quint32 index;
    };

    static quint32 hashOf(const char *data, size_t size);
    const char *store(const QByteArray &text);
    void grow();

    std::vector<Entry> m_entries;
    std::vector<quint32> m_slots; // entry position + 1, 0 when free
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
    size_t m_bytes = 0;
    quint32 m_count = 0;
};
