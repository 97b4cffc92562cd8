// The server files of a study: batch control files, batch logs and retrieval
// files that clients put and read by type and name.
#include "studystore.h"

#include <QDateTime>

namespace {

const char createTable[] = "CREATE TABLE IF NOT EXISTS server_files (study INTEGER NOT NULL, type TEXT NOT NULL,"
                           " name TEXT NOT NULL, timestamp TEXT NOT NULL, data BLOB,"
                           " PRIMARY KEY (study, type, name))";

StudyStore::ServerFile fileFromRow(const QVariantList &row)
{
    return {row[0].toString(), row[1].toString(), row[2].toByteArray()};
}

} // namespace

bool StudyStore::putServerFile(int study, const QString &type, const QString &name, const QByteArray &data)
{
    return run(createTable)
        && run("INSERT OR REPLACE INTO server_files (study, type, name, timestamp, data) VALUES (?, ?, ?, ?, ?)",
               {study, type, name, QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                data});
}

bool StudyStore::findServerFile(int study, const QString &type, const QString &name, ServerFile *file) const
{
    QList<QVariantList> rows;
    if (!run(createTable)
        || !run("SELECT name, timestamp, data FROM server_files WHERE study = ? AND type = ? AND name = ?",
                {study, type, name}, &rows)
        || rows.isEmpty())
        return false;
    *file = fileFromRow(rows.first());
    return true;
}

QList<StudyStore::ServerFile> StudyStore::serverFiles(int study, const QString &type) const
{
    QList<ServerFile> files;
    QList<QVariantList> rows;
    if (!run(createTable)
        || !run("SELECT name, timestamp, data FROM server_files WHERE study = ? AND type = ? ORDER BY name",
                {study, type}, &rows))
        return files;
    for (const QVariantList &row : rows)
        files.append(fileFromRow(row));
    return files;
}
