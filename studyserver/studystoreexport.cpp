// What exports read of the store: every record of a study, streamed, and the study's
// texts beside its records; and the seeding of both from a study folder.
#include "studystore.h"

#include <sqlite3.h>

namespace {

struct Statement
{
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

} // namespace

bool StudyStore::forEachRecord(int study, int plate,
                               const std::function<bool(quint64, const StoredRecord &)> &visit) const
{
    if (!m_db) {
        m_error = QStringLiteral("the state file is not open");
        return false;
    }
    // Rows come one at a time so that a study of a million records is never held whole.
    const char *sql = plate >= 1
        ? "SELECT subject, visit, plate, status, level, data FROM records WHERE study = ?1 AND plate = ?2"
          " ORDER BY subject, visit, plate"
        : "SELECT subject, visit, plate, status, level, data FROM records WHERE study = ?1"
          " ORDER BY subject, visit, plate";
    Statement statement;
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement.handle, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    sqlite3_bind_int64(statement.handle, 1, study);
    if (plate >= 1)
        sqlite3_bind_int64(statement.handle, 2, plate);
    int rc;
    StoredRecord record;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        const quint64 subject = quint64(sqlite3_column_int64(statement.handle, 0));
        record.visit = sqlite3_column_int(statement.handle, 1);
        record.plate = sqlite3_column_int(statement.handle, 2);
        record.status = sqlite3_column_int(statement.handle, 3);
        record.level = sqlite3_column_int(statement.handle, 4);
        const void *data = sqlite3_column_blob(statement.handle, 5);
        record.lines = QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(statement.handle, 5));
        if (!visit(subject, record))
            return true;
    }
    if (rc != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool StudyStore::seedRecord(const RecordKey &key, const StoredRecord &record)
{
    return run("INSERT OR IGNORE INTO records (study, subject, visit, plate, status, level, data, changed)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {key.study, qint64(key.subject), key.visit, key.plate, record.status, record.level, record.lines,
                QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)});
}

bool StudyStore::putStudyData(int study, const QString &kind, const QByteArray &data)
{
    return run("CREATE TABLE IF NOT EXISTS study_data (study INTEGER NOT NULL, kind TEXT NOT NULL,"
               " data BLOB NOT NULL, PRIMARY KEY (study, kind))")
        && run("INSERT OR REPLACE INTO study_data (study, kind, data) VALUES (?, ?, ?)", {study, kind, data});
}

QByteArray StudyStore::studyData(int study, const QString &kind) const
{
    QList<QVariantList> rows;
    if (!run("CREATE TABLE IF NOT EXISTS study_data (study INTEGER NOT NULL, kind TEXT NOT NULL,"
             " data BLOB NOT NULL, PRIMARY KEY (study, kind))")
        || !run("SELECT data FROM study_data WHERE study = ? AND kind = ?", {study, kind}, &rows) || rows.isEmpty())
        return {};
    return rows[0][0].toByteArray();
}
