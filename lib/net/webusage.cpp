#include "net/webusage.h"

#include "base/clock.h"
#include "net/storelocation.h"
#include "net/storelog.h"
#include "net/ztsqlite.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace {

const QString kServerTable = QStringLiteral("IZTSERVER");
const QString kUsageTable = QStringLiteral("IZTUSAGE");
const QString kFileName = QStringLiteral("iZTportal.db");

// A LIKE pattern that matches the text literally; used with ESCAPE '\'.
QString likeLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped;
}

} // namespace

WebUsage::WebUsage() = default;

WebUsage::~WebUsage()
{
    delete m_db;
}

QString WebUsage::defaultFolder()
{
    return StoreLocation::systemFolder(QStringLiteral("Nimbrel"), kFileName);
}

bool WebUsage::openDefault()
{
    return open(defaultFolder(), kFileName);
}

bool WebUsage::open(const QString &path, const QString &dbName)
{
    if (path.isEmpty() || dbName.isEmpty()) {
        lastError = tr("Error: path and DB name must be specified.");
        return false;
    }
    if (!QDir().mkpath(path)) {
        lastError = tr("Error: unable to create path:<br>%1").arg(path);
        return false;
    }
    auto *db = new ZTsqlite(path + QLatin1Char('/') + dbName);
    if (!db->open(false)) {
        lastError = tr("Error: unable to open file:<br>%1/%2").arg(path, dbName);
        delete db;
        return false;
    }
    delete m_db;
    m_db = db;

    const QList<QPair<QString, QString>> tables {
        { kServerTable, QStringLiteral("CREATE TABLE %1 (Server TEXT PRIMARY KEY, MailTo TEXT, Extra1 TEXT, "
                                       "Extra2 TEXT, Extra3 TEXT, Extra4 TEXT)") },
        { kUsageTable, QStringLiteral("CREATE TABLE %1 (Server    TEXT NOT NULL, Login     TEXT NOT NULL, "
                                      "LoginTime TEXT, Use       TEXT, Process   INTEGER, Extra1 TEXT, "
                                      "Extra2 TEXT, Extra3 TEXT, Extra4 TEXT)") },
    };
    for (const auto &[name, create] : tables) {
        bool exists = false;
        if (!m_db->findTable(name, exists)) {
            lastError = m_db->lastError();
            return false;
        }
        if (exists)
            continue;
        if (!m_db->exec(create.arg(name))) {
            lastError = m_db->lastError();
            return false;
        }
    }
    return true;
}

bool WebUsage::addUsage(const QString &server, const QString &login)
{
    if (!m_db)
        return false;
    if (server.isEmpty() || login.isEmpty()) {
        lastError = tr("Error: server and login must be speicfied.");
        return false;
    }
    SqlRow row { SqlValue(SqlValue::Text, server), SqlValue(SqlValue::Text, login),
                 SqlValue(SqlValue::Text, Clock::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))),
                 SqlValue(SqlValue::Integer, QString::number(QCoreApplication::applicationPid())) };
    const bool ok = m_db->execBound(
            QStringLiteral("INSERT INTO %1 (Server, Login, LoginTime, Process) VALUES (:v1, :v2, :v3, :v4)")
                    .arg(kUsageTable),
            SqlRowList { &row });
    if (!ok) {
        lastError = m_db->lastError();
        qCWarning(lcStores) << "login not recorded in the usage registry:" << lastError;
    }
    return ok;
}

QStringList WebUsage::selectServers(const QString &pattern)
{
    QStringList values;
    if (!m_db)
        return values;
    lastError.clear();
    bool ok = false;
    if (pattern.isEmpty()) {
        ok = m_db->exec(QStringLiteral("SELECT Server FROM %1").arg(kServerTable));
    } else {
        SqlRow row { SqlValue(SqlValue::Text, pattern) };
        ok = m_db->execBound(QStringLiteral("SELECT Server FROM %1 WHERE Server LIKE :v1 ESCAPE '\\'")
                                     .arg(kServerTable),
                             SqlRowList { &row });
    }
    if (!ok) {
        lastError = m_db->lastError();
        return values;
    }
    SqlRowList rows;
    SqlRowsGuard guard(rows);
    m_db->fetchRows(rows);
    for (const SqlRow *row : std::as_const(rows)) {
        if (const SqlValue *value = sqlRowValue(row, 0))
            values.append(value->toString());
    }
    return values;
}

QStringList WebUsage::serverLogins(const QString &server)
{
    const QString pattern = server.isEmpty() ? QString() : QStringLiteral("%@") + likeLiteral(server);
    const QStringList values = selectServers(pattern);
    QStringList logins;
    for (const QString &value : values) {
        const QString login = value.section(QLatin1Char('@'), 0, 0);
        if (!login.isEmpty())
            logins.append(login);
    }
    return logins;
}

QStringList WebUsage::loginServers(const QString &login)
{
    const QString pattern = login.isEmpty() ? QString() : likeLiteral(login) + QStringLiteral("@%");
    const QStringList values = selectServers(pattern);
    QStringList servers;
    for (const QString &value : values) {
        const qsizetype at = value.indexOf(QLatin1Char('@'));
        if (at < 0)
            continue;
        const QString server = value.mid(at + 1);
        if (!server.isEmpty() && !servers.contains(server))
            servers.append(server);
    }
    return servers;
}

QString WebUsage::mailTo(const QString &server, const QString &login)
{
    if (!m_db)
        return QString();
    lastError.clear();
    SqlRow row { SqlValue(SqlValue::Text, login + QLatin1Char('@') + server) };
    if (!m_db->execBound(QStringLiteral("SELECT MailTo FROM %1 WHERE Server = :v1").arg(kServerTable),
                         SqlRowList { &row })) {
        lastError = m_db->lastError();
        return QString();
    }
    SqlValue value;
    m_db->fetchFirstValue(value);
    return value.toString();
}

#include "moc_webusage.cpp"
