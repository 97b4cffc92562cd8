// The console session: construction, login, study selection and loading, the
// lost-connection and study-load slots, and the authorization and study-list replies.
#include "records/dbconn.h"

#include "base/processstate.h"
#include "model/sitelist.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/storedtext.h"
#include "net/storelocation.h"
#include "net/ztsqlite.h"
#include "records/record.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QHostAddress>
#include <QTextStream>

namespace {

const char *const kProtocol = "5.11.2";
constexpr int kHeartbeat = 3;

// The host part of a server text: "host", "host:port", "[v6]:port" or a bare IPv6 address.
QString hostOf(const QString &server)
{
    QString host = server.trimmed();
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        return close > 0 ? host.mid(1, close - 1) : host.mid(1);
    }
    if (host.count(QLatin1Char(':')) == 1)
        host = host.section(QLatin1Char(':'), 0, 0);
    return host;
}

// Loopback servers are never reached through a proxy, whatever the settings say.
bool isLoopbackServer(const QString &server)
{
    const QString host = hostOf(server);
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

DBconn::DBconn(QObject *parent)
    : QObject(parent)
{
    proxy.setType(QNetworkProxy::NoProxy);
    readSettings();
    waitLoop = new QEventLoop(this);
    connect(this, &DBconn::RequestProcessed, this, &DBconn::slotQuit);
}

DBconn::~DBconn()
{
    if (waitLoop->isRunning())
        waitLoop->exit(0);
    dropStudy();
    dropSession();
    delete waitLoop;
    delete settingsFile;
}

void DBconn::readSettings()
{
    const QString folder = StoreLocation::userFolder(QStringLiteral("ZTbrowse_db"), QStringLiteral("ZTbrowse.db"));
    const QString warning = tr("Warning: unable to read proxy and study settings.");
    // The session only reads settings: it never makes the folder.
    if (!QDir(folder).exists()) {
        errorText = warning;
        return;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("ZTbrowse.db"));
    // The file may keep proxy credentials: a new one is made owner-only, and
    // one that others can read is not used.
    if ((QFile::exists(path) && StoreLocation::isOpenToOthers(path)) || !StoreLocation::createPrivateFile(path)) {
        errorText = warning;
        return;
    }
    settingsFile = new ZTsqlite(path);
    if (!settingsFile->open(false)) {
        delete settingsFile;
        settingsFile = nullptr;
        errorText = warning;
        return;
    }
    proxySetting.setDatabase(settingsFile);
    studySetting.setDatabase(settingsFile);
    proxySetting.load();
    readProxyLine(proxySetting.proxy());
}

void DBconn::readProxyLine(const QString &line)
{
    if (!line.startsWith(QLatin1String("ZTPROXY:")))
        return;
    const QString text = line.mid(8).section(QLatin1Char('|'), 0, 0);
    if (text.isEmpty() || text.count(QLatin1Char(' ')) <= 1)
        return;
    const QStringList words = text.split(QLatin1Char(' '));
    const QString host = words.value(0);
    const int port = words.value(1).toInt();
    const int type = words.value(2).toInt();
    QString user = words.value(3);
    QString password = words.value(4);
    if (!user.isEmpty()) {
        user = decodeStoredText(user);
        if (!password.isEmpty())
            password = decodeStoredText(password);
    }
    if (type == QNetworkProxy::NoProxy)
        return;
    proxy.setType(QNetworkProxy::ProxyType(type));
    proxy.setPort(quint16(port));
    proxy.setHostName(host);
    if (!user.isEmpty()) {
        proxy.setUser(user);
        proxy.setPassword(password);
    }
}

// ---- session ----------------------------------------------------------------

bool DBconn::login(const QString &server, const QString &user, const QString &password, const QString &program)
{
    dropStudy();
    dropSession();
    sessionBorrowed = false;
    validationFailed = false;
    errorText.clear();

    if (useProxy && !isLoopbackServer(server) && proxy.type() != QNetworkProxy::NoProxy)
        QNetworkProxy::setApplicationProxy(proxy);

    db = new DB(QString());
    connect(db, &DB::disconnected, this, &DBconn::slotLostConnection);
    connect(db, &DB::serverValidationFailed, this, &DBconn::slotServerValidationFailed);
    db->connect(this, server);
    db->authorize(this, user, password, program, kHeartbeat, QLatin1String(kProtocol), QString(), false, false);
    wait();
    return isConnected();
}

void DBconn::logout()
{
    dropStudy();
    dropSession();
}

void DBconn::dropStudy()
{
    studyNumber = 0;
    studyName.clear();
    studyModel = nullptr;
    if (!studyBorrowed)
        delete openStudy.data();
    openStudy = nullptr;
    studyBorrowed = false;
}

void DBconn::dropSession()
{
    if (!sessionBorrowed) {
        dropStudy();
        delete db.data();
    }
    db = nullptr;
    sessionBorrowed = false;
}

bool DBconn::isConnected() const
{
    return db && db->isConnected();
}

bool DBconn::hasOpenStudy() const
{
    return isConnected() && openStudy;
}

Study *DBconn::study() const
{
    return openStudy.data();
}

DB *DBconn::getDB() const
{
    return db.data();
}

int DBconn::wait()
{
    return waitLoop->exec();
}

bool DBconn::waitForReply()
{
    return waitOk();
}

void DBconn::slotQuit(int exitCode)
{
    waitLoop->exit(exitCode);
}

// ---- study ------------------------------------------------------------------

void DBconn::makeStudy()
{
    auto *created = new Study(db.data());
    openStudy = created;
    studyModel = created;
    connect(created, &Study::StudyLoaded, this, &DBconn::slotStudyReady);
    connect(created, qOverload<>(&Study::StudyLoadFailed), this, qOverload<>(&DBconn::slotStudyLoadFailed));
    connect(created, qOverload<int, const QString &>(&Study::StudyLoadFailed), this,
            qOverload<int, const QString &>(&DBconn::slotStudyLoadFailed));
    connect(created, &Study::SetupLoadFailed, this, &DBconn::slotSetupLoadFailed);
    created->setStudy(studyNumber, studyName);
}

bool DBconn::beginStudy(int number)
{
    dropStudy();
    if (!isConnected()) {
        errorText = tr("Not connected");
        return false;
    }
    studyBorrowed = false;
    studyName.clear();
    studyNumber = number;
    errorText.clear();
    db->getStudyList(this, false, false, false);
    if (!waitOk())
        return false;
    makeStudy();
    errorText.clear();
    return true;
}

bool DBconn::setStudy(int number)
{
    if (!beginStudy(number))
        return false;
    const bool loaded = openStudy->loadStudyFiles(true);
    // The ready check (slotStudyReady) leaves a message when the study has no
    // subjects or visits: such a study is not reported as loaded.
    if (loaded && openStudy && errorText.isEmpty()
        && (openStudy->setupVersionCompatible() || openStudy->setupEmpty())) {
        openStudy->completeSetup();
        return true;
    }
    if (loaded && openStudy && errorText.isEmpty())
        errorText = tr("Study setup version is not compatible.");
    if (errorText.isEmpty())
        errorText = tr("Unable to load study setup.");
    dropStudy();
    return false;
}

bool DBconn::selectStudy(int number)
{
    if (!beginStudy(number))
        return false;
    if (openStudy->openStudyOnServer())
        return true;
    if (errorText.isEmpty())
        errorText = openStudy ? openStudy->lastError() : tr("Unable to load study setup.");
    dropStudy();
    return false;
}

bool DBconn::attachStudy(Study *borrowed)
{
    DB *borrowedDb = borrowed ? borrowed->getDB() : nullptr;
    dropStudy();
    dropSession();
    db = borrowedDb;
    sessionBorrowed = true;
    dropStudy();
    openStudy = borrowed;
    studyModel = borrowed;
    studyBorrowed = true;
    if (db && openStudy) {
        studyNumber = openStudy->studyNumber();
        studyName = openStudy->getName(false);
    }
    return openStudy;
}

bool DBconn::loadStudySettings()
{
    if (!settingsFile || !hasOpenStudy())
        return false;
    studySetting.server = db->hostName();
    studySetting.login = db->getUserName();
    studySetting.studyName = studyName;
    studySetting.studyNumber = studyNumber;
    studySetting.load();
    return true;
}

// ---- connection and load slots --------------------------------------------

void DBconn::slotLostConnection()
{
    errorText = tr("Lost server connection.");
    logErrorMessage("Error: %s\n", errorText.toLocal8Bit().constData());
    // A tool running the application loop ends here with 1; one waiting in the
    // session's loop sees 602 and ends through its own error path, and any wait
    // after it returns at once.
    if (isConsoleMode())
        QCoreApplication::exit(1);
    waitLoop->exit(602);
}

void DBconn::slotServerValidationFailed()
{
    validationFailed = true;
    describeValidationFailure();
    waitLoop->exit(600);
}

void DBconn::describeValidationFailure()
{
    errorText = tr("Server validation failed. Could not confirm the identity of the host.");
    if (!db)
        return;
    const QStringList checks = db->getCertificateErrors();
    if (!checks.isEmpty())
        errorText += QLatin1Char(' ') + tr("The certificate of %1 failed: %2.").arg(db->hostName(), checks.join(QLatin1String("; ")));
    errorText += QLatin1Char(' ')
            + tr("To trust the server's certificate authority, save its certificate (PEM) as %1.")
                      .arg(QDir::toNativeSeparators(db->caFile()));
}

void DBconn::slotStudyReady()
{
    errorText.clear();
    Study *loaded = openStudy.data();
    const bool noSites = !loaded || !loaded->siteList() || loaded->siteList()->sites.isEmpty();
    const bool noVisits = !loaded || !loaded->visitMap() || loaded->visitMap()->isEmpty();
    if (noSites)
        errorText = tr("Unable to load subjects.");
    if (noVisits)
        errorText = errorText.isEmpty() ? tr("Unable to load visits.") : tr("Unable to load subjects and visits.");
    emit RequestProcessed(errorText.isEmpty() ? 200 : 503);
}

void DBconn::slotStudyLoadFailed()
{
    errorText = tr("Unable to load study setup.");
    emit RequestProcessed(503);
}

void DBconn::slotStudyLoadFailed(int errCode, const QString &errStr)
{
    if (errCode == 200) {
        errorText = errStr.isEmpty() ? tr("Unable to load study setup.") : errStr;
        emit RequestProcessed(503);
        return;
    }
    errorText = errStr;
    emit RequestProcessed(errCode);
}

void DBconn::slotSetupLoadFailed(int errCode, const QString &errStr)
{
    if (errCode == 200) {
        errorText = tr("Unable to load study setup.");
        emit RequestProcessed(503);
        return;
    }
    errorText = QStringLiteral("%1. %2").arg(errStr, tr("Contact the Quorvane administrator."));
    emit RequestProcessed(errCode);
}

// ---- authorization and study list replies -----------------------------------

void DBconn::handleAuthorization(const DBEvent *reply)
{
    emit RequestProcessed(reply->status);
    if (reply->status != 200) {
        errorText = reply->text;
        return;
    }
    int daysLeft = 0;
    int authStatus = 1;
    QString sysAdmin;
    QString studyAdmins;
    QTextStream stream(reply->body());
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        const auto value = [&line](const char *key) { return line.mid(int(qstrlen(key))).trimmed(); };
        if (line.startsWith(QLatin1String("PassExpiry:")))
            daysLeft = value("PassExpiry:").toInt();
        else if (line.startsWith(QLatin1String("ServerVersion:")))
            db->setServerVersion(value("ServerVersion:"));
        else if (line.startsWith(QLatin1String("AuthStatus:")))
            authStatus = value("AuthStatus:").toInt();
        else if (line.startsWith(QLatin1String("UserEmail:")))
            db->setUserEmail(value("UserEmail:"));
        else if (line.startsWith(QLatin1String("UserFullName:")))
            db->setUserFullName(value("UserFullName:"));
        else if (line.startsWith(QLatin1String("IsSysAdmin:")))
            sysAdmin = line.mid(11).simplified();
        else if (line.startsWith(QLatin1String("StudyAdmins:")))
            studyAdmins = line.mid(12).simplified();
    }
    if (authStatus == 1 && daysLeft > 0) {
        db->setConnected(true);
        db->setStudyAdmins(studyAdmins);
        db->setSysAdmin(sysAdmin == QLatin1String("true"));
        return;
    }
    errorText = authStatus != 1 ? tr("2FA security code required.")
                                : tr("Password expired or one time password required to reset.");
}

void DBconn::handleStudyList(const DBEvent *reply)
{
    if (reply->status != 200) {
        emit RequestProcessed(reply->status);
        errorText = reply->text;
        return;
    }
    errorText = tr("Study not found or no permission");
    bool found = false;
    QTextStream stream(reply->body());
    while (!stream.atEnd()) {
        const QStringList parts = stream.readLine().split(QLatin1Char('|'));
        if (parts.size() < 2)
            continue;
        bool ok = false;
        if (parts.at(0).toInt(&ok) != studyNumber || !ok)
            continue;
        if (parts.size() <= 2 || parts.at(2).isEmpty()) {
            found = true;
            studyName = parts.at(1);
            errorText.clear();
        } else if (parts.size() == 3) {
            errorText = tr("Study not available: %1").arg(parts.at(2));
        } else {
            errorText = tr("Study not available: %1:%2").arg(parts.at(3), parts.at(2));
        }
    }
    // A later line for the study may name a reason after an earlier one offered it.
    emit RequestProcessed(found && errorText.isEmpty() ? 200 : 503);
}

#include "moc_dbconn.cpp"
