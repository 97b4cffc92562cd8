#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// One arrival of the study's image log: its pages, arrival time and sender.
struct ImageLogEntry
{
    QString key;
    int pages = 0;
    QString arrival; // a date and time in Qt's TextDate form

    QString sender;

    // The arrival as "yyyy/MM/dd", "yyyy/MM/dd HH:mm:ss", or the Julian day number of its
    // date; empty or -1 when the arrival does not read as a date and time.
    QString arrivalDate() const;
    QString arrivalDateTime() const;
    qint64 arrivalDay() const;
};

// The study's image log as the "getimagelog" reply gives it, keyed by image id (the
// first nine characters of a page's image id name its arrival).
class ImageLogMap
{
public:
    // Lines "key|pages|arrival|sender"; the first line of a key wins.
    void read(const QByteArray &body);
    const ImageLogEntry *add(const QString &key, int pages, const QString &arrival, const QString &sender);
    const ImageLogEntry *find(const QString &key) const;
    // The entry of a page's image id, by its first nine characters.
    const ImageLogEntry *entryOfImage(const QString &imageId) const;
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QHash<QString, ImageLogEntry> m_entries;
};
