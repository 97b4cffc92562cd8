#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The results of recent report runs, most recently stored or used first, kept
// within a budget of content bytes.
class ReportResultCache
{
public:
    struct Entry
    {
        QString key;
        QByteArray content;
        QString header;
        QString footer;
    };

    explicit ReportResultCache(qint32 budget);
    ~ReportResultCache();
    ReportResultCache(const ReportResultCache &) = delete;
    ReportResultCache &operator=(const ReportResultCache &) = delete;

    // Replaces an entry of the same key. A result larger than the budget
    // replaces the whole cache and raises the budget to its size.
    bool insert(const QString &key, const QByteArray &content, const QString &header, const QString &footer);
    // The entry, moved to the front; it stays the cache's. Null when absent.
    const Entry *take(const QString &key);
    void clear();
    // Evicts the oldest entries until the content fits the budget.
    void trim();

    qint32 budget() const { return m_budget; }
    qint32 used() const { return m_used; }
    QStringList keys() const;

private:
    QList<Entry *> m_entries;
    qint32 m_budget;
    qint32 m_used = 0;
};
