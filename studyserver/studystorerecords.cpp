#include "studystore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>

namespace {

// Locks are filed under the session's token hash, the key under which ending a session
// drops them (StudyStore::endSession).
QByteArray lockHolder(const QByteArray &sessionToken)
{
    return QCryptographicHash::hash(sessionToken, QCryptographicHash::Sha256);
}

qint64 subjectValue(quint64 subject)
{
    return qint64(subject);
}

StudyStore::StoredRecord recordFromRow(const QVariantList &row)
{
    StudyStore::StoredRecord record;
    record.visit = int(row[0].toLongLong());
    record.plate = int(row[1].toLongLong());
    record.status = int(row[2].toLongLong());
    record.level = int(row[3].toLongLong());
    record.lines = row[4].toByteArray();
    return record;
}

// Two scopes overlap when one contains the other: a subject lock holds every visit and
// record of the subject, a visit lock every record of the visit.
const char overlapCondition[] =
    " study = ?1 AND subject = ?2"
    " AND (visit = -1 OR ?3 = -1 OR (visit = ?3 AND (plate = -1 OR ?4 = -1 OR plate = ?4)))";

} // namespace

bool StudyStore::findRecord(const RecordKey &key, StoredRecord *record) const
{
    QList<QVariantList> rows;
    if (!run("SELECT visit, plate, status, level, data FROM records"
             " WHERE study = ? AND subject = ? AND visit = ? AND plate = ?",
             {key.study, subjectValue(key.subject), key.visit, key.plate}, &rows)
        || rows.isEmpty())
        return false;
    *record = recordFromRow(rows.first());
    return true;
}

bool StudyStore::putRecord(const RecordKey &key, const StoredRecord &record)
{
    return run("INSERT OR REPLACE INTO records (study, subject, visit, plate, status, level, data, changed)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {key.study, subjectValue(key.subject), key.visit, key.plate, record.status, record.level,
                record.lines, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)});
}

bool StudyStore::removeRecord(const RecordKey &key)
{
    return run("DELETE FROM records WHERE study = ? AND subject = ? AND visit = ? AND plate = ?",
               {key.study, subjectValue(key.subject), key.visit, key.plate});
}

QList<StudyStore::StoredRecord> StudyStore::subjectRecords(int study, quint64 subject) const
{
    QList<StoredRecord> result;
    QList<QVariantList> rows;
    run("SELECT visit, plate, status, level, data FROM records WHERE study = ? AND subject = ?"
        " ORDER BY visit, plate",
        {study, subjectValue(subject)}, &rows);
    for (const QVariantList &row : rows)
        result.append(recordFromRow(row));
    return result;
}

StudyStore::LockResult StudyStore::lock(const QByteArray &sessionToken, const QString &user,
                                        const RecordKey &key)
{
    if (!run("BEGIN IMMEDIATE"))
        return LockResult::Failed;
    const QByteArray holder = lockHolder(sessionToken);
    QList<QVariantList> rows;
    const QByteArray conflict = QByteArray("SELECT 1 FROM locks WHERE") + overlapCondition + " AND session <> ?5 LIMIT 1";
    if (!run(conflict.constData(), {key.study, subjectValue(key.subject), key.visit, key.plate, holder}, &rows)) {
        run("ROLLBACK");
        return LockResult::Failed;
    }
    if (!rows.isEmpty()) {
        run("ROLLBACK");
        return LockResult::HeldByOther;
    }
    if (!run("INSERT OR IGNORE INTO locks (study, subject, visit, plate, session, user) VALUES (?, ?, ?, ?, ?, ?)",
             {key.study, subjectValue(key.subject), key.visit, key.plate, holder, user})
        || !run("COMMIT")) {
        run("ROLLBACK");
        return LockResult::Failed;
    }
    return LockResult::Granted;
}

StudyStore::LockResult StudyStore::unlock(const QByteArray &sessionToken, const RecordKey &key)
{
    const QByteArray holder = lockHolder(sessionToken);
    QList<QVariantList> rows;
    if (!run("SELECT 1 FROM locks WHERE study = ? AND subject = ? AND visit = ? AND plate = ? AND session <> ?",
             {key.study, subjectValue(key.subject), key.visit, key.plate, holder}, &rows))
        return LockResult::Failed;
    if (!rows.isEmpty())
        return LockResult::HeldByOther;
    if (!run("DELETE FROM locks WHERE study = ?1 AND subject = ?2 AND session = ?5"
             " AND (?3 = -1 OR (visit = ?3 AND (?4 = -1 OR plate = ?4)))",
             {key.study, subjectValue(key.subject), key.visit, key.plate, holder}))
        return LockResult::Failed;
    return LockResult::Granted;
}

QString StudyStore::lockedByOther(const QByteArray &sessionToken, const RecordKey &key) const
{
    QList<QVariantList> rows;
    const QByteArray sql = QByteArray("SELECT user FROM locks WHERE") + overlapCondition + " AND session <> ?5 LIMIT 1";
    if (!run(sql.constData(), {key.study, subjectValue(key.subject), key.visit, key.plate,
                               lockHolder(sessionToken)}, &rows)
        || rows.isEmpty())
        return {};
    return rows[0][0].toString();
}

bool StudyStore::seedRecord(int study, const QString &fileName, const QByteArray &lines)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)-(\\d+)-(\\d+)\\.rec$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return true;
    const QList<QByteArray> values = lines.left(lines.indexOf('\n')).trimmed().mid(2).split('|');
    if (!lines.startsWith("d|") || values.size() < 2)
        return true;
    return run("INSERT OR IGNORE INTO records (study, subject, visit, plate, status, level, data, changed)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {study, match.captured(1).toLongLong(), match.captured(2).toInt(), match.captured(3).toInt(),
                values.at(0).toInt(), values.at(1).toInt(), lines,
                QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)});
}

QList<StudyStore::StoredRecord> StudyStore::studyRecords(int study) const
{
    QList<StoredRecord> result;
    QList<QVariantList> rows;
    run("SELECT visit, plate, status, level, data, subject FROM records WHERE study = ?"
        " ORDER BY subject, visit, plate",
        {study}, &rows);
    for (const QVariantList &row : rows) {
        StoredRecord record = recordFromRow(row);
        record.subject = quint64(row[5].toLongLong());
        result.append(record);
    }
    return result;
}

qint64 StudyStore::nextSequenceValue(const QString &name)
{
    QList<QVariantList> rows;
    if (!run("CREATE TABLE IF NOT EXISTS sequences (name TEXT PRIMARY KEY, value INTEGER NOT NULL)")
        || !run("INSERT INTO sequences (name, value) VALUES (?, 1)"
                " ON CONFLICT (name) DO UPDATE SET value = value + 1 RETURNING value",
                {name}, &rows)
        || rows.isEmpty())
        return 0;
    return rows[0][0].toLongLong();
}
