#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class ImageLogMap;
class Study;

// Fields 3 to 14 of one key-info line: one page image of a record.
struct RecordKeyItem
{
    int status = 0;      // sta
    int level = 0;       // lvl
    QString imageId;     // ras
    QString format;      // fmt
    QString arrival;     // arr
    QString firstArrival; // ar1
    QString lastArrival; // arn
    int pages = 0;       // pgs
    QString sender;      // snd
    QString visitDate;   // vdt, in the format of the plate's visit-date field
    QString created;     // crt
    QString modified;    // mdf
};

// The key information of one record: its image items in reading order.
struct RecordEntry
{
    qint64 subject = 0;
    int visit = 0;
    int plate = 0;
    // Index into items of the last item read whose status is 3 or less; -1 none.
    int mainItem = -1;
    QList<RecordKeyItem> items;
    // Arrival times "yyyy/MM/dd HH:mm:ss" gathered by merging the image log, sorted.
    QStringList arrivals;

    QString firstArrival() const { return arrivals.isEmpty() ? QString() : arrivals.first(); }
    QString lastArrival() const { return arrivals.isEmpty() ? QString() : arrivals.last(); }
    const RecordKeyItem *primaryImage() const { return mainItem >= 0 ? &items.at(mainItem) : nullptr; }
    // The first item whose image id equals the text exactly; null when none.
    const RecordKeyItem *image(const QString &imageId) const;
};

// The key and image information of a study's records as the server's
// "keysinfobyfield" reply gives it, with the visit dates its lines carry.
// Entries are filed under their whole key, not a hash of it: two records whose
// key texts hash alike must never answer for each other.
class RecordKeyMap
{
public:
    RecordKeyMap() = default;

    // The study whose visit map and plates the reader uses; the entries stay.
    void setStudy(Study *study);
    Study *study() const;

    // Reads a key-info body; without a study nothing is read.
    void read(const QByteArray &body);
    const RecordEntry *find(qint64 subject, int visit, int plate) const;
    RecordEntry *findOrCreate(qint64 subject, int visit, int plate);
    void remove(qint64 subject, int visit, int plate);
    void clear();

    QString firstArrival(qint64 subject, int visit, int plate) const;
    QString lastArrival(qint64 subject, int visit, int plate) const;
    // The format of the record's first item whose image id equals the text exactly.
    QString imageFormat(qint64 subject, int visit, int plate, const QString &imageId) const;
    // Gives each item the arrival time, pages and sender of its image in the log,
    // and each entry its sorted arrival times.
    void mergeImageLog(const ImageLogMap &log);

    // The visit's day (Julian day number): the date plate's when known, else
    // the latest from the other plates; 0 when none.
    qint64 visitDay(qint64 subject, int visit) const;
    // The visit's date as "yyyy-MM-dd"; empty when unknown.
    QString visitDateText(qint64 subject, int visit) const;

private:
    struct Key
    {
        qint64 subject;
        int visit;
        int plate;
        bool operator==(const Key &other) const
        {
            return subject == other.subject && visit == other.visit && plate == other.plate;
        }
    };
    struct VisitDays
    {
        qint64 datePlateDay = 0;
        qint64 latestOtherDay = 0;
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.subject, key.visit, key.plate); }

    void readLine(const QString &line);
    void setVisitDate(qint64 subject, int visit, int plate, const QString &value);
    qint64 dateValueDay(int plate, const QString &value) const;

    QPointer<Study> m_study;
    QHash<Key, RecordEntry> m_records;
    QHash<QPair<qint64, int>, VisitDays> m_visitDates;
};
