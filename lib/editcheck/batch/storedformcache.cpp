#include "editcheck/batch/storedformcache.h"

#include "records/fielddata.h"

size_t StoredFormCache::slotOf(const FieldData *field, const quint64 *text, qsizetype length) const
{
    quint64 h = quint64(quintptr(field)) * 0x9e3779b97f4a7c15ull;
    h ^= (text[0] + quint64(length)) * 0xc2b2ae3d27d4eb4full;
    h = (h ^ (h >> 29)) * 0x165667b19e3779f9ull;
    h ^= text[1] * 0x9e3779b97f4a7c15ull;
    h ^= h >> 32;
    return size_t(h) & (m_entries.size() - 1);
}

StoredFormCache::Form StoredFormCache::formOf(const Entry &entry) const
{
    Form form;
    form.status = entry.status;
    form.same = entry.same;
    form.value = entry.same ? nullptr : &m_changed[size_t(entry.changed)];
    return form;
}

StoredFormCache::Form StoredFormCache::find(const FieldData *field, const QString &value)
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
        Form form;
        if (field) {
            m_uncached = field->normalizeValue(value, form.status);
            form.same = m_uncached == value;
            form.value = &m_uncached;
        }
        return form;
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
            return formOf(entry);
    }
    if (2 * (m_used + 1) > m_entries.size()) {
        if (m_entries.size() >= kLargestSize)
            clear();
        else
            grow();
        return find(field, value);
    }
    Entry &entry = m_entries[slot];
    int status = 0;
    QString stored = field->normalizeValue(value, status);
    entry.field = field;
    entry.text[0] = text[0];
    entry.text[1] = text[1];
    entry.length = quint8(length);
    entry.status = quint8(status);
    entry.same = stored == value;
    if (!entry.same) {
        entry.changed = qint32(m_changed.size());
        m_changed.push_back(std::move(stored));
    }
    ++m_used;
    return formOf(entry);
}

void StoredFormCache::clear()
{
    for (Entry &entry : m_entries)
        entry = Entry();
    m_changed.clear();
    m_used = 0;
}

void StoredFormCache::grow()
{
    std::vector<Entry> old(m_entries.size() * 2);
    old.swap(m_entries);
    const size_t mask = m_entries.size() - 1;
    for (const Entry &entry : old) {
        if (!entry.field)
            continue;
        size_t slot = slotOf(entry.field, entry.text, entry.length);
        while (m_entries[slot].field)
            slot = (slot + 1) & mask;
        m_entries[slot] = entry;
    }
}
