#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// One arrival of the study's image log: the pages, arrival time and sender of
// the image named by its key (the first nine characters of an image id).
struct ImageLogEntry
{
    QString key;
    int pages = 0;
    QString arrival; // a date and time in Qt's TextDate form
    QString sender;

    // The arrival as "yyyy/MM/dd"; empty when it does not read.
    QString arrivalDate() const;
    // The arrival as "yyyy/MM/dd HH:mm:ss"; empty when it does not read.
    QString arrivalDateTime() const;
    // The Julian day number of the arrival's date; -1 when it does not read.
    qint64 arrivalDay() const;
};

// The study's image log as the server's "getimagelog" reply gives it, by key.
class ImageLogMap
{
public:
    // Reads "key|pages|arrival|sender" lines; the first line of a key wins.
    void read(const QByteArray &body);
    const ImageLogEntry &add(const QString &key, int pages, const QString &arrival, const QString &sender);
    const ImageLogEntry *find(const QString &key) const;
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    int size() const { return int(m_entries.size()); }

private:
    QHash<QString, ImageLogEntry> m_entries;
};
