#include "editcheck/batch/storedformcache.h"

#include "records/fielddata.h"

namespace {

void normalize(const FieldData *field, const QString &value, StoredFormCache::Form &form)
{
    form.value = field->normalizeValue(value, form.status);
    form.same = form.value == value;
}

} // namespace

size_t StoredFormCache::slotOf(const FieldData *field, const quint64 *text, qsizetype length) const
{
    quint64 h = quint64(quintptr(field)) * 0x9e3779b97f4a7c15ull;
    h ^= (text[0] + quint64(length)) * 0xc2b2ae3d27d4eb4full;
    h = (h ^ (h >> 29)) * 0x165667b19e3779f9ull;
    h ^= text[1] * 0x9e3779b97f4a7c15ull;
    h ^= h >> 32;
    return size_t(h) & (m_entries.size() - 1);
}

const StoredFormCache::Form &StoredFormCache::find(const FieldData *field, const QString &value)
{
    const qsizetype length = value.size();
    quint64 text[2] = {0, 0};
    bool inlined = length <= kInline;
    const char16_t *in = reinterpret_cast<const char16_t *>(value.constData());
    for (qsizetype i = 0; inlined && i < length; ++i) {
        if (in[i] > 0xff)
            inlined = false;
        else
            text[i / 8] |= quint64(in[i]) << (8 * (i % 8));
    }
    if (!inlined || !field) {
        m_uncached = Form();
        if (field)
            normalize(field, value, m_uncached);
        return m_uncached;
    }
    if (m_entries.empty())
        m_entries.resize(kFirstSize);
    const size_t mask = m_entries.size() - 1;
    size_t slot = slotOf(field, text, length);
    for (;; slot = (slot + 1) & mask) {
        const Entry &entry = m_entries[slot];
        if (!entry.field)
            break;
        if (entry.field == field && entry.length == length && entry.text[0] == text[0] && entry.text[1] == text[1])
            return entry.form;
    }
    if (2 * (m_used + 1) > m_entries.size()) {
        if (m_entries.size() >= kLargestSize)
            clear();
        else
            grow();
        return find(field, value);
    }
    Entry &entry = m_entries[slot];
    entry.field = field;
    entry.text[0] = text[0];
    entry.text[1] = text[1];
    entry.length = length;
    normalize(field, value, entry.form);
    ++m_used;
    return entry.form;
}

void StoredFormCache::clear()
{
    for (Entry &entry : m_entries)
        entry = Entry();
    m_used = 0;
}

void StoredFormCache::grow()
{
    std::vector<Entry> old(m_entries.size() * 2);
    old.swap(m_entries);
    const size_t mask = m_entries.size() - 1;
    for (Entry &entry : old) {
        if (!entry.field)
            continue;
        size_t slot = slotOf(entry.field, entry.text, entry.length);
        while (m_entries[slot].field)
            slot = (slot + 1) & mask;
        m_entries[slot] = std::move(entry);
    }
}
