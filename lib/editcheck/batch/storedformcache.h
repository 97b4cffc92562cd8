#pragma once

#include <QString>

#include <vector>

class FieldData;

// The stored forms of field values, each field's value worked out once: most
// values recur from record to record. A short value is kept in the table
// itself, so that finding it reads one entry and no text elsewhere; most
// values are stored as they are, and only those that change keep a text.
class StoredFormCache
{
public:
    struct Form
    {
        int status = 0;
        bool same = false;              // the stored form is the value as given
        const QString *value = nullptr; // else the stored form, valid until the next call
    };

    Form find(const FieldData *field, const QString &value);
    void clear();

private:
    static constexpr qsizetype kInline = 16;
    static constexpr size_t kFirstSize = size_t(1) << 10;
    static constexpr size_t kLargestSize = size_t(1) << 17;

    struct Entry
    {
        const FieldData *field = nullptr; // none: the entry is free
        quint64 text[2] = {0, 0};         // Latin-1, zero-filled
        quint8 length = 0;
        quint8 status = 0;
        bool same = false;
        qint32 changed = -1; // the stored form's index when it differs from the value
    };

    size_t slotOf(const FieldData *field, const quint64 *text, qsizetype length) const;
    Form formOf(const Entry &entry) const;
    void grow();

    std::vector<Entry> m_entries;
    std::vector<QString> m_changed;
    size_t m_used = 0;
    QString m_uncached;
};
