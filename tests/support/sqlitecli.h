#pragma once

#include <QString>
#include <QStringList>

namespace SqliteCli {

// Runs one statement on a database file with the sqlite3 command-line shell,
// an independent reader of what our stores wrote. Gives the output lines
// (columns joined by "|"); sets ok false when the shell failed.
QStringList query(const QString &databasePath, const QString &sql, bool *ok = nullptr);

} // namespace SqliteCli
