#include "model/qcsortmap.h"

#include "model/readtextfile.h"

#include <QStringList>
#include <QTextStream>

namespace {

bool startsWithDigit(const QString &text)
{
    return !text.isEmpty() && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

int readKey(const QString &text)
{
    return startsWithDigit(text) ? text.toInt() : -1;
}

} // namespace

QcSortMap::~QcSortMap()
{
    qDeleteAll(m_entries);
}

void QcSortMap::insertSorted(QcSortEntry *entry)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const QcSortEntry *held = m_entries.at(i);
        if (held->order > entry->order || (held->order == entry->order && held->firstKey > entry->firstKey)) {
            m_entries.insert(i, entry);
            return;
        }
    }
    m_entries.append(entry);
}

void QcSortMap::read(QTextStream &stream)
{
    QString raw;
    while (stream.readLineInto(&raw)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.count(QLatin1Char('|')) < 2)
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.at(0).isEmpty() || fields.at(1).isEmpty() || fields.at(2).isEmpty())
            continue;
        const QString &orderText = fields.at(2);
        if (!startsWithDigit(orderText) && !orderText.startsWith(QLatin1Char('-')))
            continue;
        auto *entry = new QcSortEntry;
        entry->firstKey = readKey(fields.at(0));
        entry->secondKey = readKey(fields.at(1));
        entry->order = orderText.toInt();
        entry->valid = true;
        insertSorted(entry);
    }
    m_loaded = true;
}

bool QcSortMap::readFile(const QString &path)
{
    return readTextFile(path, [this](QTextStream &stream) { read(stream); });
}

int QcSortMap::rank(int firstKey, int secondKey) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const QcSortEntry *entry = m_entries.at(i);
        if (entry->firstKey == firstKey && (entry->secondKey == secondKey || entry->secondKey == -1))
            return i;
        if (entry->secondKey == secondKey && entry->firstKey == -1)
            return i;
    }
    return int(m_entries.size());
}
