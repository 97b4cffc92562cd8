#pragma once

#include <QList>
#include <QString>

#include "model/qcsortentry.h"

class QTextStream;

// An order over pairs of keys, read from the study's "qcsort" file; the subject
// package builder sorts its pages with it. Owns its entries.
class QcSortMap
{
public:
    QcSortMap() = default;
    ~QcSortMap();
    QcSortMap(const QcSortMap &) = delete;
    QcSortMap &operator=(const QcSortMap &) = delete;

    void read(QTextStream &stream);
    bool readFile(const QString &path);
    // Index of the first entry in sort order that matches the keys; the number
    // of entries when none does.
    int rank(int firstKey, int secondKey) const;

    const QList<QcSortEntry *> &entries() const { return m_entries; }
    bool isLoaded() const { return m_loaded; }

private:
    void insertSorted(QcSortEntry *entry);

    QList<QcSortEntry *> m_entries;
    bool m_loaded = false;
};
