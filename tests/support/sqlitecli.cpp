#include "sqlitecli.h"

#include <QProcess>

namespace SqliteCli {

QStringList query(const QString &databasePath, const QString &sql, bool *ok)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), databasePath, sql });
    const bool finished = process.waitForFinished(60000);
    const bool success = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = success;
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace SqliteCli
