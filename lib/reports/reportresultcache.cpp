#include "reports/reportresultcache.h"

#include <QStringList>

ReportResultCache::ReportResultCache(qint32 budget)
    : m_budget(budget)
{
}

ReportResultCache::~ReportResultCache()
{
    clear();
}

bool ReportResultCache::insert(const QString &key, const QByteArray &content, const QString &header,
                               const QString &footer)
{
    const qint32 size = qint32(content.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->key == key) {
            m_used -= qint32(m_entries.at(i)->content.size());
            delete m_entries.takeAt(i);
            break;
        }
    }
    if (m_budget < size) {
        clear();
        m_budget = size;
        m_used = size;
    } else {
        m_used += size;
        trim();
    }
    m_entries.prepend(new Entry{key, content, header, footer});
    return true;
}

const ReportResultCache::Entry *ReportResultCache::take(const QString &key)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->key == key) {
            m_entries.move(i, 0);
            return m_entries.first();
        }
    }
    return nullptr;
}

void ReportResultCache::clear()
{
    qDeleteAll(m_entries);
    m_entries.clear();
    m_used = 0;
}

void ReportResultCache::trim()
{
    while (m_used > m_budget && !m_entries.isEmpty()) {
        Entry *oldest = m_entries.takeLast();
        m_used -= qint32(oldest->content.size());
        delete oldest;
    }
}

QStringList ReportResultCache::keys() const
{
    QStringList keys;
    for (const Entry *entry : m_entries)
        keys.append(entry->key);
    return keys;
}
