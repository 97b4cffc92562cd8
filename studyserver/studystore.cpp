#include "studystore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <tuple>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int passwordIterations = 10000;
constexpr qint64 lockoutSeconds = 5 * 60;
constexpr int failedLoginNames = 4096;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QByteArray passwordHash(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              passwordIterations, 32);
}

QByteArray tokenHash(const QByteArray &token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
}

} // namespace

StudyStore::StudyStore() = default;

StudyStore::~StudyStore()
{
    if (m_db)
        sqlite3_close(m_db);
}

bool StudyStore::open(const QString &path)
{
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    if (path != QLatin1String(":memory:") && !makeOwnerOnly(path))
        return false;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        m_error = QStringLiteral("cannot open the state file %1: %2")
                      .arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    return createTables();
}

QString StudyStore::errorString() const
{
    return m_error;
}

void StudyStore::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
}

qint64 StudyStore::nowSeconds() const
{
    return m_now ? m_now().toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
}

// A new state file is made readable by its owner only before SQLite opens it (its journal
// takes the same permissions); an existing one that others may read or change is refused.
bool StudyStore::makeOwnerOnly(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != EEXIST) {
        m_error = QStringLiteral("cannot create the state file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (QFile::permissions(path) & others) {
        m_error = QStringLiteral("the state file %1 can be read or changed by others; "
                                 "make it readable by its owner only (chmod 600)").arg(path);
        return false;
    }
    return true;
}

bool StudyStore::createTables()
{
    return run("PRAGMA foreign_keys = ON")
        && run("CREATE TABLE IF NOT EXISTS users (name TEXT PRIMARY KEY, salt BLOB NOT NULL,"
               " hash BLOB NOT NULL, full_name TEXT, email TEXT, sys_admin INTEGER NOT NULL DEFAULT 0,"
               " study_admins TEXT, password_days INTEGER NOT NULL DEFAULT 90, last_login TEXT)")
        && run("CREATE TABLE IF NOT EXISTS sessions (token_hash BLOB PRIMARY KEY, user TEXT NOT NULL,"
               " study INTEGER NOT NULL DEFAULT 0, created TEXT NOT NULL, last_used INTEGER NOT NULL DEFAULT 0)")
        && addSessionUseColumn()
        && run("CREATE TABLE IF NOT EXISTS studies (number INTEGER PRIMARY KEY, name TEXT NOT NULL,"
               " status TEXT NOT NULL DEFAULT '')")
        && run("CREATE TABLE IF NOT EXISTS study_files (study INTEGER NOT NULL, name TEXT NOT NULL,"
               " timestamp TEXT NOT NULL, data BLOB, PRIMARY KEY (study, name))")
        && run("CREATE TABLE IF NOT EXISTS study_access (study INTEGER PRIMARY KEY, document BLOB)")
        && run("CREATE TABLE IF NOT EXISTS records (study INTEGER NOT NULL, subject INTEGER NOT NULL,"
               " visit INTEGER NOT NULL, plate INTEGER NOT NULL, status INTEGER NOT NULL DEFAULT 1,"
               " level INTEGER NOT NULL DEFAULT 1, data BLOB, changed TEXT,"
               " PRIMARY KEY (study, subject, visit, plate))")
        && run("CREATE TABLE IF NOT EXISTS locks (study INTEGER NOT NULL, subject INTEGER NOT NULL,"
               " visit INTEGER NOT NULL, plate INTEGER NOT NULL, session BLOB NOT NULL,"
               " user TEXT NOT NULL, PRIMARY KEY (study, subject, visit, plate))")
        && createAccountTables();
}

// State files written before sessions expired lack the time of last use; their sessions
// count as unused since long.
bool StudyStore::addSessionUseColumn()
{
    QList<QVariantList> rows;
    if (!run("SELECT 1 FROM pragma_table_info('sessions') WHERE name = 'last_used'", {}, &rows))
        return false;
    return !rows.isEmpty() || run("ALTER TABLE sessions ADD COLUMN last_used INTEGER NOT NULL DEFAULT 0");
}

bool StudyStore::run(const char *sql, const QVariantList &values, QList<QVariantList> *rows) const
{
    if (!m_db) {
        m_error = QStringLiteral("the state file is not open");
        return false;
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i];
        const int index = i + 1;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::UnknownType:
            sqlite3_bind_null(statement, index);
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!rows)
            continue;
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_BLOB:
                row << QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, c)),
                                           sqlite3_column_bytes(statement, c)));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            default:
                row << QVariant(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                    sqlite3_column_bytes(statement, c)));
                break;
            }
        }
        rows->append(row);
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(statement);
    return ok;
}

bool StudyStore::addUser(const User &user, const QString &password)
{
    const QByteArray salt = randomBytes(16);
    return run("INSERT OR REPLACE INTO users (name, salt, hash, full_name, email, sys_admin,"
               " study_admins, password_days) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {user.name, salt, passwordHash(password, salt), user.fullName, user.email,
                int(user.sysAdmin), user.studyAdmins, user.passwordDays});
}

bool StudyStore::setPassword(const QString &name, const QString &password, int passwordDays)
{
    const QByteArray salt = randomBytes(16);
    return run("UPDATE users SET salt = ?, hash = ?, password_days = ? WHERE name = ?",
               {salt, passwordHash(password, salt), passwordDays, name})
        && sqlite3_changes(m_db) == 1;
}

bool StudyStore::checkPassword(const QString &name, const QString &password) const
{
    QList<QVariantList> rows;
    if (!run("SELECT salt, hash FROM users WHERE name = ?", {name}, &rows) || rows.isEmpty()) {
        // Spend the same time as for a known user, so a reply's timing does not tell names apart.
        passwordHash(password, QByteArray(16, '\0'));
        return false;
    }
    return sameBytes(passwordHash(password, rows[0][0].toByteArray()), rows[0][1].toByteArray());
}

bool StudyStore::findUser(const QString &name, User *user) const
{
    QList<QVariantList> rows;
    if (!run("SELECT name, full_name, email, sys_admin, study_admins, password_days FROM users"
             " WHERE name = ?", {name}, &rows) || rows.isEmpty())
        return false;
    const QVariantList &row = rows.first();
    user->name = row[0].toString();
    user->fullName = row[1].toString();
    user->email = row[2].toString();
    user->sysAdmin = row[3].toLongLong() != 0;
    user->studyAdmins = row[4].toString();
    user->passwordDays = int(row[5].toLongLong());
    return true;
}

bool StudyStore::isLockedOut(const QString &name) const
{
    return m_failedLogins.value(name).lockedUntil > nowSeconds();
}

void StudyStore::setFailedLoginLimit(int limit)
{
    m_failedLoginLimit = limit;
}

void StudyStore::recordFailedLogin(const QString &name)
{
    if (m_failedLoginLimit <= 0)
        return;
    if (!m_failedLogins.contains(name) && m_failedLogins.size() >= failedLoginNames)
        forgetOldFailedLogins();
    const qint64 now = nowSeconds();
    FailedLogins &failed = m_failedLogins[name];
    failed.lastFailure = now;
    if (++failed.count >= m_failedLoginLimit) {
        failed.count = 0;
        failed.lockedUntil = now + lockoutSeconds;
    }
}

void StudyStore::clearFailedLogins(const QString &name)
{
    m_failedLogins.remove(name);
}

int StudyStore::failedLoginEntries() const
{
    return int(m_failedLogins.size());
}

int StudyStore::failedLoginCapacity()
{
    return failedLoginNames;
}

// Failures a lockout's length ago no longer count. When the table is still full, the
// names that failed longest ago make way for a quarter of it; a running lockout goes
// last, so a flood of new names cannot lift it.
void StudyStore::forgetOldFailedLogins()
{
    const qint64 now = nowSeconds();
    for (auto it = m_failedLogins.begin(); it != m_failedLogins.end();) {
        if (it->lockedUntil <= now && it->lastFailure + lockoutSeconds <= now)
            it = m_failedLogins.erase(it);
        else
            ++it;
    }
    if (m_failedLogins.size() < failedLoginNames)
        return;
    struct Entry
    {
        bool locked;
        qint64 lastFailure;
        QString name;
        bool operator<(const Entry &other) const
        {
            return std::tie(locked, lastFailure) < std::tie(other.locked, other.lastFailure);
        }
    };
    QList<Entry> entries;
    for (auto it = m_failedLogins.cbegin(); it != m_failedLogins.cend(); ++it)
        entries.append({it->lockedUntil > now, it->lastFailure, it.key()});
    const qsizetype dropped = entries.size() - failedLoginNames * 3 / 4;
    std::nth_element(entries.begin(), entries.begin() + dropped, entries.end());
    for (qsizetype i = 0; i < dropped; ++i)
        m_failedLogins.remove(entries[i].name);
}

QString StudyStore::recordLogin(const QString &name)
{
    QList<QVariantList> rows;
    run("SELECT last_login FROM users WHERE name = ?", {name}, &rows);
    run("UPDATE users SET last_login = ? WHERE name = ?",
        {QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), name});
    return rows.isEmpty() ? QString() : rows[0][0].toString();
}

void StudyStore::setSessionIdleSeconds(int seconds)
{
    m_sessionIdleSeconds = qMax(0, seconds);
}

QByteArray StudyStore::createSession(const QString &user)
{
    endIdleSessions();
    const QByteArray token = randomBytes(32).toBase64(QByteArray::Base64UrlEncoding
                                                      | QByteArray::OmitTrailingEquals);
    if (!run("INSERT INTO sessions (token_hash, user, study, created, last_used) VALUES (?, ?, 0, ?, ?)",
             {tokenHash(token), user, nowText(), nowSeconds()}))
        return {};
    return token;
}

// Expired sessions are dropped with their locks whenever a new one begins, so the table
// does not keep every session ever opened.
void StudyStore::endIdleSessions()
{
    if (m_sessionIdleSeconds <= 0)
        return;
    const qint64 unusedSince = nowSeconds() - m_sessionIdleSeconds;
    run("DELETE FROM locks WHERE session IN (SELECT token_hash FROM sessions WHERE last_used <= ?)", {unusedSince});
    run("DELETE FROM sessions WHERE last_used <= ?", {unusedSince});
}

StudyStore::Session StudyStore::session(const QByteArray &token)
{
    Session result;
    if (token.isEmpty())
        return result;
    QList<QVariantList> rows;
    const QByteArray hash = tokenHash(token);
    if (!run("SELECT user, study, last_used FROM sessions WHERE token_hash = ?", {hash}, &rows)
        || rows.isEmpty())
        return result;
    const qint64 now = nowSeconds();
    const qint64 lastUsed = rows[0][2].toLongLong();
    if (m_sessionIdleSeconds > 0 && now - lastUsed >= m_sessionIdleSeconds) {
        endSession(token);
        return result;
    }
    if (now != lastUsed)
        run("UPDATE sessions SET last_used = ? WHERE token_hash = ?", {now, hash});
    result.valid = true;
    result.user = rows[0][0].toString();
    result.study = int(rows[0][1].toLongLong());
    return result;
}

bool StudyStore::setSessionStudy(const QByteArray &token, int study)
{
    return run("UPDATE sessions SET study = ? WHERE token_hash = ?", {study, tokenHash(token)});
}

void StudyStore::endSession(const QByteArray &token)
{
    run("DELETE FROM sessions WHERE token_hash = ?", {tokenHash(token)});
    run("DELETE FROM locks WHERE session = ?", {tokenHash(token)});
}

void StudyStore::endAllSessions()
{
    run("DELETE FROM sessions");
    run("DELETE FROM locks");
}

bool StudyStore::putStudy(const Study &study, const QMap<QString, QByteArray> &files)
{
    if (!run("BEGIN"))
        return false;
    QMap<QString, StudyFile> old;
    for (const StudyFile &file : studyFiles(study.number))
        old.insert(file.name, file);
    bool ok = run("INSERT OR REPLACE INTO studies (number, name, status) VALUES (?, ?, ?)",
                  {study.number, study.name, study.status})
        && run("DELETE FROM study_files WHERE study = ?", {study.number});
    const QString now = nowText();
    for (auto it = files.cbegin(); ok && it != files.cend(); ++it) {
        // The folder's records seed the record table; they are no study files.
        if (it.key().startsWith(QLatin1String("records/"))) {
            ok = seedRecord(study.number, it.key().mid(8), it.value());
            continue;
        }
        const auto previous = old.constFind(it.key());
        const bool unchanged = previous != old.cend() && previous->data == it.value();
        ok = run("INSERT INTO study_files (study, name, timestamp, data) VALUES (?, ?, ?, ?)",
                 {study.number, it.key(), unchanged ? previous->timestamp : now, it.value()});
    }
    if (!ok) {
        const QString error = m_error;
        run("ROLLBACK");
        m_error = error;
        return false;
    }
    return run("COMMIT");
}

QList<StudyStore::Study> StudyStore::studies() const
{
    QList<Study> result;
    QList<QVariantList> rows;
    run("SELECT number, name, status FROM studies ORDER BY number", {}, &rows);
    for (const QVariantList &row : rows)
        result.append({int(row[0].toLongLong()), row[1].toString(), row[2].toString()});
    return result;
}

bool StudyStore::findStudy(int number, Study *study) const
{
    QList<QVariantList> rows;
    if (!run("SELECT number, name, status FROM studies WHERE number = ?", {number}, &rows)
        || rows.isEmpty())
        return false;
    *study = {int(rows[0][0].toLongLong()), rows[0][1].toString(), rows[0][2].toString()};
    return true;
}

bool StudyStore::findStudyFile(int study, const QString &name, StudyFile *file) const
{
    QList<QVariantList> rows;
    if (!run("SELECT name, data, timestamp FROM study_files WHERE study = ? AND name = ?",
             {study, name}, &rows) || rows.isEmpty())
        return false;
    *file = {rows[0][0].toString(), rows[0][1].toByteArray(), rows[0][2].toString()};
    return true;
}

QList<StudyStore::StudyFile> StudyStore::studyFiles(int study) const
{
    QList<StudyFile> result;
    QList<QVariantList> rows;
    run("SELECT name, data, timestamp FROM study_files WHERE study = ? ORDER BY name", {study}, &rows);
    for (const QVariantList &row : rows)
        result.append({row[0].toString(), row[1].toByteArray(), row[2].toString()});
    return result;
}

bool StudyStore::putStudyAccess(int study, const QByteArray &document)
{
    return run("INSERT OR REPLACE INTO study_access (study, document) VALUES (?, ?)", {study, document});
}

QByteArray StudyStore::studyAccess(int study) const
{
    QList<QVariantList> rows;
    if (!run("SELECT document FROM study_access WHERE study = ?", {study}, &rows) || rows.isEmpty())
        return {};
    return rows[0][0].toByteArray();
}
