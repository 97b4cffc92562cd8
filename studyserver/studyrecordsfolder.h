#pragma once

#include "studystore.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// The records a study folder brings with it: "records/<subject>-<visit>-<plate>.rec" (and
// generated "g-<subject>-<visit>-<plate>.rec"), each the record's "d|", "q|" and "r|" lines;
// and the study's texts beside them: "newrecords", "imagelog" and "audittrail".
class StudyRecordsFolder
{
public:
    struct Entry
    {
        StudyStore::RecordKey key;
        StudyStore::StoredRecord record;
    };

    // False with errorString() for a record file that does not read; a folder without
    // "records" has nothing to seed.
    bool read(const QString &studyFolder, int study);
    QString errorString() const { return m_error; }
    const QList<Entry> &records() const { return m_records; }
    // Kind to text, for the kinds the folder holds.
    const QMap<QString, QByteArray> &data() const { return m_data; }

    static QStringList dataKinds();

private:
    bool readRecord(const QString &path, const QString &name, int study);

    QList<Entry> m_records;
    QMap<QString, QByteArray> m_data;
    QString m_error;
};
