#include "net/ztkeyring.h"

#include "net/storedtext.h"
#include "net/storelocation.h"
#include "net/ztsqlite.h"

#include <QDir>
#include <QFile>

namespace {

const QString kTable = QStringLiteral("ZTKEYRING");
const QString kFileName = QStringLiteral("ZTkeyring.db");

} // namespace

ZTkeyring::ZTkeyring(bool expectExisting, const QString &folder)
    : expectExisting(expectExisting), folder(folder.isEmpty() ? defaultFolder() : folder)
{
}

ZTkeyring::~ZTkeyring()
{
    delete db;
}

QString ZTkeyring::defaultFolder()
{
    return StoreLocation::userFolder(QStringLiteral("ZTkeyring_db"), kFileName);
}

QString ZTkeyring::filePath() const
{
    return QDir(folder).filePath(kFileName);
}

bool ZTkeyring::open()
{
    delete db;
    db = nullptr;
    errorText.clear();

    if (!StoreLocation::makePrivatePath(folder)) {
        errorText = expectExisting ? tr("unable to read user authentication file.")
                                   : tr("unable to make path '%1'").arg(folder);
        return false;
    }

    const QString path = filePath();
    // Like a .pgpass file, saved passwords that others could read are refused
    // rather than used: the stored encoding does not protect them.
    if (QFile::exists(path) && StoreLocation::isOpenToOthers(path)) {
        errorText = tr("the authentication file '%1' is open to other users; "
                       "it is not used until only its owner can read and write it (chmod 600).").arg(path);
        return false;
    }

    if (!StoreLocation::createPrivateFile(path)) {
        errorText = expectExisting ? tr("unable to read user authentication file.")
                                   : tr("unable to create file '%1'").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        errorText = expectExisting ? tr("unable to read user authentication file.")
                                   : tr("unable to create file '%1'").arg(path);
        return false;
    }
    expectExisting = true;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.close();

    db = new ZTsqlite(path);
    if (!db->open(false)) {
        delete db;
        db = nullptr;
        errorText = tr("unable to create file '%1'").arg(path);
        return false;
    }

    if (!ensureTable()) {
        errorText = tr("the authentication file was corrupt.");
        return false;
    }
    return true;
}

bool ZTkeyring::ensureTable()
{
    bool exists = false;
    if (!db->findTable(kTable, exists))
        return false;
    return exists || db->exec(QStringLiteral("CREATE TABLE %1 (Key INTEGER PRIMARY KEY, Pass TEXT)").arg(kTable));
}

bool ZTkeyring::load()
{
    entries.clear();
    if (!db)
        return false;
    if (!db->exec(QStringLiteral("SELECT Pass FROM %1 WHERE Key=0").arg(kTable)))
        return false;
    SqlValue value;
    const QString stored = db->fetchFirstValue(value) == 1 ? value.toString() : QString();
    if (!stored.isEmpty())
        entries = stored.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return true;
}

// An entry is "server:user:password". The server may hold a colon itself (a
// port, "host:8443"), so an entry is matched by its whole "server:user:" head
// rather than split at its first colon; user names hold no colon.
bool ZTkeyring::passwordOf(const QString &entry, const QString &server, const QString &user, QString *password)
{
    const QString text = decodeStoredText(entry);
    const QString head = server + QLatin1Char(':') + user + QLatin1Char(':');
    if (!text.startsWith(head))
        return false;
    *password = text.mid(head.size());
    return true;
}

qsizetype ZTkeyring::indexOf(const QString &server, const QString &user, QString *password) const
{
    QString found;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (passwordOf(entries.at(i), server, user, &found)) {
            if (password)
                *password = found;
            return i;
        }
    }
    return -1;
}

bool ZTkeyring::find(const QString &server, const QString &user, QString &password)
{
    if (!load())
        return false;
    password.clear();
    indexOf(server, user, &password);
    if (!server.isEmpty() && !user.isEmpty() && !password.isEmpty())
        return true;
    errorText = tr("unable to read user authentication.");
    return false;
}

bool ZTkeyring::setEntry(const QString &server, const QString &user, const QString &password,
                         bool replace)
{
    if (server.isEmpty() || user.isEmpty() || password.isEmpty()) {
        errorText = tr("server, username, and password are required.");
        return false;
    }
    if (password.size() > kMaxPasswordLength) {
        errorText = tr("password is too long, maximum length is %1.").arg(kMaxPasswordLength);
        return false;
    }
    if (!load())
        return false;
    errorText.clear();

    const QString entry = encodeStoredText(QStringLiteral("%1:%2:%3").arg(server, user, password));
    QString stored;
    const qsizetype index = indexOf(server, user, &stored);
    if (index >= 0) {
        if (!replace)
            return false;
        if (stored == password)
            return true;
        entries[index] = entry;
    } else {
        if (replace)
            return false;
        entries.prepend(entry);
    }
    return save();
}

bool ZTkeyring::removeEntry(const QString &server, const QString &user)
{
    if (!load())
        return false;
    errorText.clear();
    const qsizetype index = indexOf(server, user);
    if (index < 0)
        return false;
    entries.removeAt(index);
    return save();
}

bool ZTkeyring::save()
{
    if (!db)
        return false;
    bool ok = false;
    if (entries.isEmpty()) {
        ok = db->exec(QStringLiteral("DELETE FROM %1 WHERE Key=0").arg(kTable));
    } else {
        SqlRow row { SqlValue(SqlValue::Text, entries.join(QLatin1Char('\n'))) };
        ok = db->execBound(QStringLiteral("INSERT OR REPLACE INTO %1 (Key, Pass) VALUES (0, :v1)").arg(kTable),
                           SqlRowList { &row });
    }
    if (!ok)
        errorText = db->lastError();
    return ok;
}

#include "moc_ztkeyring.cpp"
