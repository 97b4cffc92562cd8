// The console session against the local study server over real HTTPS on loopback:
// login and its refusals, study selection and loading of the demo study, and every
// request kind with its reply and its failure.
#include "model/lutdata.h"
#include "model/lutmap.h"
#include "model/plate.h"
#include "model/study.h"
#include "net/db.h"
#include "net/proxysetting.h"
#include "net/settingsfile.h"
#include "net/studysetting.h"
#include "net/storelocation.h"
#include "records/dbconn.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "studyserverfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(ScriptedReply)

namespace {

constexpr int demoStudy = 254;

ScriptedReply kindReply(const QByteArray &kind, int status, const QByteArray &reason, const QByteArray &body = {})
{
    ScriptedReply reply;
    reply.status = status;
    reply.reason = reason;
    reply.contentType = kind;
    reply.body = body;
    return reply;
}

// The last status the session's wait ended with.
int lastStatus(const QSignalSpy &spy)
{
    return spy.isEmpty() ? -1 : spy.last().at(0).toInt();
}

} // namespace

class tst_DBconn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginReadsTheAuthorizationReply();
    void loginRefusals_data();
    void loginRefusals();
    void systemAdministratorOnlyForExactlyTrue_data();
    void systemAdministratorOnlyForExactlyTrue();
    void unverifiedCertificateIsExplainedAndNothingIsSent();
    void storedProxyIsBypassedForLoopbackHosts_data();
    void storedProxyIsBypassedForLoopbackHosts();
    void settingsOpenToOthersAreNotRead();

    void setStudyLoadsTheDemoStudy();
    void studyListRefusals_data();
    void studyListRefusals();
    void selectStudyKeepsPermissionsWithoutLoading();
    void studySettingsOfTheUser();
    void attachStudyBorrowsAndNeverDeletes();
    void withoutConnectionNothingIsSent();

    void recordLinesAndNoPermission();
    void queriesAndReasonsOfOneField();
    void savingAndLocking();
    void lockRefusals_data();
    void lockRefusals();
    void keysInformation();
    void lookupTables();
    void textRequests();
    void textReplyForms_data();
    void textReplyForms();
    void taskQueries();
    void serverFilesRoundTrip();
    void fileListForms_data();
    void fileListForms();
    void serverBatchRun();
    void unexpectedReplyEndsTheWait_data();
    void unexpectedReplyEndsTheWait();
    void lostConnectionEndsTheWait();

private:
    std::unique_ptr<DBconn> loggedIn();
    std::unique_ptr<DBconn> withStudy();

    StudyServerFixture server {StudyServerFixture::Stateful};
    QTemporaryDir stores;
};

void tst_DBconn::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(stores.isValid());
    StoreLocation::setRootOverride(stores.path());
    DB::setDefaultCaFilePath(server.caPath());
}

void tst_DBconn::init()
{
    server.server()->clearScripts();
    server.useCertificate(server.ca().server());
    server.clearRequests();
}

void tst_DBconn::cleanup()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QDir(stores.path()).removeRecursively();
    QDir().mkpath(stores.path());
}

std::unique_ptr<DBconn> tst_DBconn::loggedIn()
{
    auto session = std::make_unique<DBconn>();
    if (!session->login(server.host(), server.userName(), server.password(), QStringLiteral("ZTtest")))
        qWarning("login failed: %s", qPrintable(session->errorString()));
    return session;
}

std::unique_ptr<DBconn> tst_DBconn::withStudy()
{
    auto session = loggedIn();
    if (!session->setStudy(demoStudy))
        qWarning("study failed: %s", qPrintable(session->errorString()));
    return session;
}

// ---- login ------------------------------------------------------------------

void tst_DBconn::loginReadsTheAuthorizationReply()
{
    DBconn session;
    // No settings folder exists: the session goes on without one and says so.
    QCOMPARE(session.errorString(), QStringLiteral("Warning: unable to read proxy and study settings."));
    QVERIFY(session.login(server.host(), server.userName(), server.password(), QStringLiteral("ZTtest")));
    QVERIFY(session.isConnected());
    QVERIFY(session.errorString().isEmpty());
    QCOMPARE(session.getDB()->getServerVersion(), QStringLiteral("5.11.2"));
    QCOMPARE(session.getDB()->getUserName(), server.userName());
    QVERIFY(!session.hasOpenStudy());

    const QList<ReceivedRequest> sent = server.requests("authorize");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().parameter("prog"), QStringLiteral("ZTtest"));
    QCOMPARE(sent.first().parameter("protocol"), QStringLiteral("5.11.2"));
    QCOMPARE(sent.first().parameter("heartbeat"), QStringLiteral("3"));
}

void tst_DBconn::loginRefusals_data()
{
    QTest::addColumn<QByteArray>("reply");     // scripted authorization body; empty: none scripted
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QString>("message");

    QTest::newRow("wrong password") << QByteArray() << "not-the-password" << false << "Authorization Failed";
    QTest::newRow("two-factor code asked")
            << QByteArray("AuthStatus:2\nPassExpiry:5\n") << QString() << false << "2FA security code required.";
    QTest::newRow("no days left") << QByteArray("AuthStatus:1\nPassExpiry:0\n") << QString() << false
                                  << "Password expired or one time password required to reset.";
    QTest::newRow("days missing") << QByteArray("AuthStatus:1\n") << QString() << false
                                  << "Password expired or one time password required to reset.";
    QTest::newRow("empty body") << QByteArray("\n") << QString() << false
                                << "Password expired or one time password required to reset.";
    QTest::newRow("nobody listening") << QByteArray() << QString() << true
                                      << "Unable to connect to the Quorvane server. Confirm that Quorvane is available.";
}

void tst_DBconn::loginRefusals()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, password);
    QFETCH(bool, closedPort);
    QFETCH(QString, message);
    if (!reply.isEmpty())
        server.script("authorize", ScriptedReply::nimbrel("authorization", reply.trimmed()));
    QString host = server.host();
    if (closedPort) {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        host = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
    }
    DBconn session;
    QVERIFY(!session.login(host, server.userName(), password.isEmpty() ? server.password() : password,
                           QStringLiteral("ZTtest")));
    QVERIFY(!session.isConnected());
    QCOMPARE(session.errorString(), message);
}

void tst_DBconn::systemAdministratorOnlyForExactlyTrue_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("admin");
    QTest::newRow("true with blanks") << QByteArray("IsSysAdmin:  true ") << true;
    QTest::newRow("capital True") << QByteArray("IsSysAdmin:True") << false;
    QTest::newRow("false") << QByteArray("IsSysAdmin:false") << false;
}

void tst_DBconn::systemAdministratorOnlyForExactlyTrue()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, admin);
    server.script("authorize", ScriptedReply::nimbrel("authorization", "AuthStatus:1\nPassExpiry:5\n" + line
                                                                          + "\nStudyAdmins:254\n"));
    const auto session = loggedIn();
    QVERIFY(session->isConnected());
    QCOMPARE(session->getDB()->isSysAdmin(true), admin);
    QVERIFY(session->getDB()->isStudyAdmin(demoStudy, true));
    QVERIFY(!session->getDB()->isStudyAdmin(demoStudy + 1, true));
}

void tst_DBconn::unverifiedCertificateIsExplainedAndNothingIsSent()
{
    server.useCertificate(server.ca().untrusted());
    DBconn session;
    QVERIFY(!session.login(server.host(), server.userName(), server.password(), QStringLiteral("ZTtest")));
    const QString message = session.errorString();
    QVERIFY2(message.startsWith("Server validation failed. Could not confirm the identity of the host."),
             qPrintable(message));
    QVERIFY2(message.contains(server.host()), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(server.caPath())), qPrintable(message));
    QVERIFY2(!message.contains("HTTP request failed"), qPrintable(message));
    // The check failed before any request: the server never saw the password.
    QVERIFY(server.requests("authorize").isEmpty());
    QTest::qWait(100);
    QVERIFY2(session.errorString() == message, qPrintable(session.errorString()));
}

void tst_DBconn::storedProxyIsBypassedForLoopbackHosts_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("proxied");
    QTest::newRow("localhost with port") << "localhost:%1" << false;
    QTest::newRow("localhost in capitals") << "LOCALHOST:%1" << false;
    QTest::newRow("IPv4 loopback") << "127.0.0.1:%1" << false;
    QTest::newRow("other IPv4 loopback") << "127.0.0.2:%1" << false;
    QTest::newRow("IPv6 loopback") << "[::1]:%1" << false;
    QTest::newRow("bare IPv6 loopback") << "::1" << false;
    QTest::newRow("remote host") << "study.example.invalid:%1" << true;
}

void tst_DBconn::storedProxyIsBypassedForLoopbackHosts()
{
    QFETCH(QString, server);
    QFETCH(bool, proxied);
    {
        SettingsFile settings;
        QVERIFY(settings.open(StoreLocation::userFolder("ZTbrowse_db", "ZTbrowse.db")));
        ProxySetting stored;
        stored.setDatabase(settings.database());
        // A proxy nobody answers on: a proxied login fails at once.
        stored.setProxy(QStringLiteral("ZTPROXY:127.0.0.1 9 3|last used"));
        stored.save();
    }
    DBconn session;
    QCOMPARE(session.storedProxy().type(), QNetworkProxy::HttpProxy);
    QCOMPARE(session.storedProxy().port(), quint16(9));
    session.login(server.arg(this->server.port()), this->server.userName(), this->server.password(), "ZTtest");
    QCOMPARE(QNetworkProxy::applicationProxy().type(),
             proxied ? QNetworkProxy::HttpProxy : QNetworkProxy::NoProxy);
}

void tst_DBconn::settingsOpenToOthersAreNotRead()
{
    const QString folder = StoreLocation::userFolder("ZTbrowse_db", "ZTbrowse.db");
    {
        SettingsFile settings;
        QVERIFY(settings.open(folder));
        ProxySetting stored;
        stored.setDatabase(settings.database());
        stored.setProxy(QStringLiteral("ZTPROXY:proxy.example 8080 3"));
        stored.save();
    }
    QFile file(QDir(folder).filePath("ZTbrowse.db"));
    QVERIFY(file.setPermissions(file.permissions() | QFile::ReadOther));
    DBconn session;
    QCOMPARE(session.storedProxy().type(), QNetworkProxy::NoProxy);
    QCOMPARE(session.errorString(), QStringLiteral("Warning: unable to read proxy and study settings."));
}

// ---- study ----------------------------------------------------------------------

void tst_DBconn::setStudyLoadsTheDemoStudy()
{
    const auto session = loggedIn();
    QVERIFY2(session->setStudy(demoStudy), qPrintable(session->errorString()));
    QVERIFY(session->hasOpenStudy());
    QVERIFY(session->errorString().isEmpty());
    QCOMPARE(session->studyNumber, demoStudy);
    QCOMPARE(session->studyName, QStringLiteral("Demo Study"));
    Study *study = session->study();
    QVERIFY(study);
    QCOMPARE(session->studyModel.data(), study);
    QCOMPARE(study->getName(), QStringLiteral("Demo Study"));
    QVERIFY(study->getPlate(2));
    QVERIFY(study->permissions());
    QVERIFY(session->loadStudySettings() == false); // no settings folder in this run

    const QPointer<Study> guard(study);
    session->logout();
    QVERIFY(!guard);
    QVERIFY(!session->isConnected());
}

void tst_DBconn::studyListRefusals_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("message");
    QTest::newRow("two fields") << QByteArray("254|Demo Study\n") << QString();
    QTest::newRow("empty reason") << QByteArray("12|Other\n254|Demo Study||\n") << QString();
    QTest::newRow("missing") << QByteArray("12|Other\n") << "Study not found or no permission";
    QTest::newRow("not available") << QByteArray("254|Demo|locked\n") << "Study not available: locked";
    QTest::newRow("not available, detail")
            << QByteArray("254|Demo|locked|by admin\n") << "Study not available: by admin:locked";
    QTest::newRow("number not a number") << QByteArray("254x|Demo\n") << "Study not found or no permission";
}

void tst_DBconn::studyListRefusals()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, message);
    server.script("getstudylist", ScriptedReply::nimbrel("studylist", list));
    const auto session = loggedIn();
    QCOMPARE(session->setStudy(demoStudy), message.isEmpty());
    QCOMPARE(session->errorString(), message);
    QCOMPARE(session->hasOpenStudy(), message.isEmpty());
    // Nothing of a refused study reaches the server.
    QCOMPARE(server.requests("setstudy").isEmpty(), !message.isEmpty());
}

void tst_DBconn::selectStudyKeepsPermissionsWithoutLoading()
{
    const auto session = loggedIn();
    QVERIFY2(session->selectStudy(demoStudy), qPrintable(session->errorString()));
    QVERIFY(session->hasOpenStudy());
    QVERIFY(session->study()->permissions());
    QVERIFY(session->study()->plates().isEmpty());
    QVERIFY(server.requests("studyinfo").isEmpty());
}

void tst_DBconn::studySettingsOfTheUser()
{
    {
        SettingsFile settings;
        QVERIFY(settings.open(StoreLocation::userFolder("ZTbrowse_db", "ZTbrowse.db")));
        StudySetting saved(server.host(), server.userName(), "Demo Study", demoStudy);
        saved.setDatabase(settings.database());
        saved.preference2 = 0x1234;
        saved.bkgdType = "paper";
        saved.save();
    }
    const auto session = loggedIn();
    QVERIFY(!session->loadStudySettings()); // no study yet
    QVERIFY(session->setStudy(demoStudy));
    QVERIFY(session->loadStudySettings());
    QCOMPARE(session->preference2(), 0x1234);
    QCOMPARE(session->bkgdType(), QStringLiteral("paper"));
}

void tst_DBconn::attachStudyBorrowsAndNeverDeletes()
{
    DBconn empty;
    QVERIFY(!empty.attachStudy(nullptr));
    QVERIFY(!empty.getDB());

    const auto owner = withStudy();
    QPointer<Study> study = owner->study();
    QPointer<DB> db = owner->getDB();
    {
        DBconn borrower;
        QVERIFY(borrower.attachStudy(study));
        QCOMPARE(borrower.studyNumber, demoStudy);
        QCOMPARE(borrower.studyName, QStringLiteral("Demo Study"));
        QVERIFY(borrower.getRecordLine(1001, 2, 1));
        // A borrowed study answers from its own lookup tables.
        const LutData *table = study->lutMap()->getLut("QCNOTE");
        QCOMPARE(borrower.hasLookupTable("QCNOTE"), table && table->rowCount() > 0);
        QVERIFY(!borrower.hasLookupTable("NOSUCHTABLE"));
        borrower.logout();
    }
    QVERIFY(study);
    QVERIFY(db);
    QVERIFY(owner->getRecordLine(1001, 2, 1));
}

void tst_DBconn::withoutConnectionNothingIsSent()
{
    DBconn session;
    QVERIFY(!session.setStudy(demoStudy));
    QCOMPARE(session.errorString(), QStringLiteral("Not connected"));
    QVERIFY(!session.getRecordLine(1001, 2, 1));
    QCOMPARE(session.errorString(), QStringLiteral("Not connected"));
    QVERIFY(session.getSequences(1001, 2).isEmpty());
    QVERIFY(session.getKeysInfo(1001, 1).isEmpty());
    QByteArray out("old");
    QVERIFY(!session.getRetrievalFile("x.drf", out));
    QVERIFY(out.isEmpty());

    // A session that is logged in but has no study is not connected for requests either.
    const auto noStudy = loggedIn();
    server.clearRequests();
    QVERIFY(!noStudy->lockRecord(1001, 1, 2));
    QCOMPARE(noStudy->errorString(), QStringLiteral("Not connected"));
    QVERIFY(server.requests().isEmpty());
}

// ---- requests ---------------------------------------------------------------------

void tst_DBconn::recordLinesAndNoPermission()
{
    const auto session = withStudy();
    // Visit 1 and plate 2 differ: a swap would ask for another record.
    QVERIFY2(session->getRecordLine(1001, 2, 1), qPrintable(session->errorString()));
    QVERIFY2(session->replyText.startsWith("1|1|0000/0000000|254|2|1|1001|2026/03/09|"), qPrintable(session->replyText));
    const ReceivedRequest sent = server.requests("getrecord").last();
    QCOMPARE(sent.parameter("visit"), QStringLiteral("1"));
    QCOMPARE(sent.parameter("plate"), QStringLiteral("2"));

    QVERIFY(!session->getRecordLine(1001, 6, 1));
    QVERIFY(session->replyText.isEmpty());

    server.scriptOnce("getrecord", ScriptedReply::nimbrel("record", "d|9|1|0000/0000000|254|2|1|1001|||\n"));
    QVERIFY(!session->getRecordLine(1001, 2, 1));
    QCOMPARE(session->errorString(), QStringLiteral("No permission on this page [1001,1,2]."));
    QVERIFY(session->replyText.isEmpty());

    server.scriptOnce("getrecord", ScriptedReply::nimbrel("record", "d|0|1|0000/0000000|254|2|1|2001|1|gone|a|b\n"));
    std::unique_ptr<Record> missed(session->fetchRecord(2001, 1, 2, false));
    QVERIFY(missed);
    QVERIFY(missed->isMissed());
}

void tst_DBconn::queriesAndReasonsOfOneField()
{
    const auto session = withStudy();
    // The weight query of 1001 visit 1 sits on line field 7: kept field 9.
    QVERIFY(session->collectRecordQueries(1001, 2, 1, 9));
    QCOMPARE(session->keptQueries.keys(), QList<int>{30});
    QVERIFY(session->keptQuery(false, 0).contains("Please confirm the weight"));
    QVERIFY(session->keptQuery(true, 0).isEmpty());
    QVERIFY(!session->collectRecordQueries(1001, 2, 1, 10));
    QVERIFY(!session->keepQueries);

    QVERIFY2(session->getReasonLine(1002, 1, 0, 8), qPrintable(session->errorString()));
    QVERIFY2(session->replyText.contains("Transcription error corrected."), qPrintable(session->replyText));
    QVERIFY(!session->getReasonLine(1002, 1, 0, 9));
    QVERIFY(session->replyText.isEmpty());
}

void tst_DBconn::savingAndLocking()
{
    const auto session = withStudy();
    QVERIFY(session->getRecordLine(1002, 4, 1));
    QString line = session->replyText;
    line.replace("Headache", "Migraine");
    QVERIFY2(session->lockRecord(1002, 1, 4), qPrintable(session->errorString()));
    QVERIFY2(session->putRecord(1002, 1, 4, "d|" + line.toUtf8() + "|\n"), qPrintable(session->errorString()));
    QVERIFY(session->getRecordLine(1002, 4, 1));
    QVERIFY(session->replyText.contains("Migraine"));

    // A second session of the same user meets the first one's lock.
    const auto other = withStudy();
    QVERIFY(!other->lockRecord(1002, 1, 4));
    QCOMPARE(other->errorString(), QStringLiteral("Record in use by another user."));
    QVERIFY(!other->putRecord(1002, 1, 4, "d|" + line.toUtf8() + "|\n"));
    QVERIFY(session->unlockRecord(1002, 1, 4));
    QVERIFY2(other->lockRecord(1002, 1, 4), qPrintable(other->errorString()));
}

void tst_DBconn::lockRefusals_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("in use") << ScriptedReply::error(409, "Unable to acquire lock: in use") << 409
                            << "Record in use by another user.";
    QTest::newRow("locked, with kind") << kindReply("nimbrel/lock", 423, "Locked") << 409
                                       << "Record in use by another user.";
    QTest::newRow("no permission, with kind") << kindReply("nimbrel/lock", 403, "No lock permission") << 403
                                              << "No lock permission";
    QTest::newRow("no permission") << ScriptedReply::error(403, "No lock permission") << 403
                                   << "No lock permission";
    QTest::newRow("other conflict") << ScriptedReply::error(409, "Study is closed") << 409 << "Study is closed";
}

void tst_DBconn::lockRefusals()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, status);
    QFETCH(QString, message);
    const auto session = withStudy();
    QSignalSpy processed(session.get(), &DBconn::RequestProcessed);
    server.script("lock", reply);
    QVERIFY(!session->lockRecord(1001, 1, 2));
    QCOMPARE(lastStatus(processed), status);
    QCOMPARE(session->errorString(), message);
}

void tst_DBconn::keysInformation()
{
    const auto session = withStudy();
    QByteArray info = session->getKeysInfo(1001, 1);
    QCOMPARE(info.count('\n'), 1);
    const QList<QByteArray> fields = info.trimmed().split('|');
    QCOMPARE(fields.size(), 15);
    QCOMPARE(fields.mid(0, 3), (QList<QByteArray>{"1001", "1", "2"}));
    QCOMPARE(fields.at(12), QByteArray("2026/03/09"));
    QVERIFY(server.requests("keysinfobyfield").last().hasParameter("imageinfo"));

    info = session->getKeysInfo(1001, 0, 1);
    QVERIFY(info.startsWith("1001|0|1|"));

    session->replyText = "kept";
    QVERIFY(session->getRecordLine(1001, 2, 1));
    const QString before = session->errorString();
    QVERIFY(session->getKeysInfo(9999, 1).isEmpty());
    QCOMPARE(session->errorString(), before);
}

void tst_DBconn::lookupTables()
{
    const auto session = withStudy();
    QVERIFY(!session->hasLookupTable("DRUGS"));
    QVERIFY2(session->loadLookupTable("DRUGS"), qPrintable(session->errorString()));
    QVERIFY(session->hasLookupTable("DRUGS"));
    QVERIFY(session->study()->lutMap()->getLut("DRUGS"));

    server.script("getlut", ScriptedReply::error(500, "Table unreadable"));
    QVERIFY(!session->loadLookupTable("BROKEN"));
    QCOMPARE(session->errorString(), QStringLiteral("Table unreadable"));
    QVERIFY(!session->hasLookupTable("BROKEN"));
    QVERIFY(!session->lookupCache.contains("BROKEN"));
    QVERIFY(!session->study()->lutMap()->getLut("BROKEN"));
    // Once the server answers again the table arrives.
    server.server()->clearScripts();
    QVERIFY(session->loadLookupTable("QCNOTE"));
    QVERIFY(session->hasLookupTable("QCNOTE"));
}

void tst_DBconn::textRequests()
{
    const auto session = withStudy();
    QCOMPARE(session->getSequences(1001, 2), QStringLiteral("1,10"));
    QVERIFY(session->nextSequence().contains('/'));
    const QJsonObject counts =
            QJsonDocument::fromJson(session->getMetaStatus("1001", "*", "*", "data", "", "", "").toUtf8()).object();
    QCOMPARE(counts.value("total").toInt(), 3);
    QCOMPARE(counts.value("incomplete").toInt(), 1);
    QCOMPARE(session->runEditCheck("echo", "a b|c"), QStringLiteral("a b|c"));
    QVERIFY(session->runEditCheck("no-such-program", "").isEmpty());
    QVERIFY(!session->errorString().isEmpty());

    server.script("mail", ScriptedReply::nimbrel("mail", {}));
    QVERIFY(session->sendMail("to@example.org", "from@example.org", "Subject", "Body"));
    const QJsonObject mail = QJsonDocument::fromJson(server.requests("mail").last().decodedBody).object();
    QCOMPARE(mail.value("sendTo").toString(), QStringLiteral("to@example.org"));
    QCOMPARE(mail.value("message").toString(), QStringLiteral("Body"));
    server.script("mail", ScriptedReply::error(500, "Mail failed"));
    QVERIFY(!session->sendMail("to@example.org", "", "Subject", "Body"));
    QCOMPARE(session->errorString(), QStringLiteral("Mail failed"));
}

void tst_DBconn::textReplyForms_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("sequences") << "getseqs" << QByteArray("seqs") << QByteArray("A001\nA002\n") << "A001,A002";
    QTest::newRow("no sequences") << "getseqs" << QByteArray("seqs") << QByteArray() << "";
    QTest::newRow("sequence, last line") << "sequence" << QByteArray("sequence") << QByteArray("a\nb\n2619/0007\n")
                                         << "2619/0007";
    QTest::newRow("status, first text") << "metastatus" << QByteArray("metastatus")
                                        << QByteArray("\n{\"total\":1}\nmore") << "{\"total\":1}";
    QTest::newRow("edit check lines") << "run" << QByteArray("runeditcheck") << QByteArray("one\r\ntwo\n")
                                      << "one\ntwo";
}

void tst_DBconn::textReplyForms()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    const auto session = withStudy();
    server.script(command, ScriptedReply::nimbrel(kind, body));
    QString result;
    if (command == "getseqs")
        result = session->getSequences(1001, 2);
    else if (command == "sequence")
        result = session->nextSequence();
    else if (command == "metastatus")
        result = session->getMetaStatus("", "", "", "data", "", "", "");
    else
        result = session->runEditCheck("echo", "");
    QCOMPARE(result, text);
}

void tst_DBconn::taskQueries()
{
    const auto session = withStudy();
    QVERIFY2(session->queryTasks("1001-1002", "", "*", "", "", "", "", {}, "", 0, {}),
             qPrintable(session->errorString()));
    QCOMPARE(session->taskResults().size(), 5);
    QCOMPARE(session->taskSubjects(), (QList<qint64>{1001, 1002}));
    const QByteArray body = server.requests("taskbyfields").last().decodedBody;
    QCOMPARE(body, QByteArray("pids 1001-1002\r\ntype data\r\n"));

    // Sites only count when no subjects are named.
    QVERIFY(session->queryTasks("", "", "", "", "", "", "", {}, "2", 0, {}));
    const QList<qint64> siteTwo = session->taskSubjects();
    QVERIFY(siteTwo.contains(2001) && siteTwo.contains(2002));
    for (qint64 subject : siteTwo)
        QVERIFY2(subject >= 2001 && subject <= 2999, qPrintable(QString::number(subject)));

    // The retrieval keys keep only their records.
    QVERIFY(session->queryTasks("", "", "", "", "", "", "", {}, "", 1, {"1001|1|2", "2002|90|5"}));
    QCOMPARE(session->taskResults().size(), 2);
    QCOMPARE(session->taskResults().at(1).plate, 5);

    // An edit check no plate calls leaves nothing to run.
    QVERIFY(session->queryTasks("", "", "", "", "", "", "", {"NoSuchCheck"}, "", 0, {}));
    QVERIFY(session->taskResults().isEmpty());
    QVERIFY(!session->platesWithoutChecks.isEmpty());

    // A criterion with a line break is refused before anything is sent.
    const qsizetype sent = server.requests("taskbyfields").size();
    QVERIFY(!session->queryTasks("1001\nplates 9", "", "", "", "", "", "", {}, "", 0, {}));
    QCOMPARE(session->errorString(), QStringLiteral("Invalid criteria: a criterion holds a line break."));
    QCOMPARE(server.requests("taskbyfields").size(), sent);

    server.script("taskbyfields", ScriptedReply::error(400, "Malformed selection"));
    QVERIFY(!session->queryTasks("x", "", "", "", "", "", "", {}, "", 0, {}));
    QCOMPARE(session->errorString(), QStringLiteral("Malformed selection"));
    QVERIFY(!session->readingKeys);
}

void tst_DBconn::serverFilesRoundTrip()
{
    const auto session = withStudy();
    const QByteArray retrieval = "#tester 2026/05/01|Subjects with queries\n1001|1|2\n";
    QVERIFY2(session->putRetrievalFile("queries.drf", retrieval), qPrintable(session->errorString()));
    QStringList names;
    QVERIFY(session->listRetrievalFiles(names));
    QCOMPARE(names, QStringList{"queries.drf"});
    QByteArray out;
    QVERIFY(session->getRetrievalFile("queries.drf", out));
    QCOMPARE(out, retrieval);

    QVERIFY(session->putBatchLogFile("night.log", "run 1\n"));
    QVERIFY(session->listBatchFiles(names));
    QCOMPARE(names, QStringList{"night.log"});
    QVERIFY(session->getBatchLogFile("night.log", out));
    QCOMPARE(out, QByteArray("run 1\n"));

    out = "stale";
    QVERIFY(!session->getBatchControlFile("missing.ctl", out));
    QVERIFY(out.isEmpty());
    QVERIFY(!session->putRetrievalFile("../escape.drf", retrieval));
    QVERIFY(!session->retrievalListActive);
    QVERIFY(!session->batchListActive);
}

void tst_DBconn::fileListForms_data()
{
    QTest::addColumn<bool>("retrieval");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("batch logs only") << false << QByteArray("L|x|first|1\nX|y|second\n  L|z|third  \n\n")
                                     << QStringList{"first", "third"};
    QTest::newRow("retrieval files") << true << QByteArray("a.drf|x|y|z\n|no name\nb.drf\n\n")
                                     << QStringList{"a.drf", "b.drf"};
}

void tst_DBconn::fileListForms()
{
    QFETCH(bool, retrieval);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, names);
    const auto session = withStudy();
    server.script("enumerate", ScriptedReply::nimbrel("enumerate", body));
    QStringList out {"stale"};
    QVERIFY(retrieval ? session->listRetrievalFiles(out) : session->listBatchFiles(out));
    QCOMPARE(out, names);
}

void tst_DBconn::serverBatchRun()
{
    const auto session = withStudy();
    QSignalSpy done(session.get(), &DBconn::BatchProcessed);
    server.script("runbatchec", ScriptedReply::json("{\"checked\":5}"));
    QByteArray out;
    QVERIFY2(session->runBatch(out, "nightly.ctl", "", "", "json", false, true), qPrintable(session->errorString()));
    QCOMPARE(out, QByteArray("{\"checked\":5}"));
    QCOMPARE(done.count(), 1);
    const ReceivedRequest sent = server.requests("runbatchec").last();
    QCOMPARE(sent.parameter("control"), QStringLiteral("nightly.ctl"));
    QVERIFY(sent.hasParameter("runexecute"));

    ScriptedReply refused = ScriptedReply::json({});
    refused.status = 500;
    refused.reason = "Control file unreadable<br>line 3";
    server.script("runbatchec", refused);
    QVERIFY(!session->runBatch(out, "nightly.ctl", "", "", "", false, false));
    QCOMPARE(session->errorString(), QStringLiteral("Control file unreadable\nline 3"));
    QVERIFY(out.isEmpty());
    QCOMPARE(done.count(), 2);
}

void tst_DBconn::unexpectedReplyEndsTheWait_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("status");
    QTest::newRow("unknown kind") << ScriptedReply::nimbrel("surprise", "1\n") << 503;
    QTest::newRow("json not awaited") << ScriptedReply::json("{}") << 503;
    QTest::newRow("unknown kind, failed") << kindReply("nimbrel/surprise", 418, "Teapot") << 418;
    QTest::newRow("no kind, success") << ScriptedReply() << 503;
}

void tst_DBconn::unexpectedReplyEndsTheWait()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, status);
    const auto session = withStudy();
    QSignalSpy processed(session.get(), &DBconn::RequestProcessed);
    server.script("getseqs", reply);
    QVERIFY(session->getSequences(1001, 2).isEmpty());
    QCOMPARE(lastStatus(processed), status);
    QVERIFY(!session->errorString().isEmpty());
}

void tst_DBconn::lostConnectionEndsTheWait()
{
    const auto session = withStudy();
    QSignalSpy processed(session.get(), &DBconn::RequestProcessed);
    server.server()->endAllSessions();
    QVERIFY(session->getSequences(1001, 2).isEmpty());
    QCOMPARE(session->errorString(), QStringLiteral("Lost server connection."));
    QVERIFY(!session->isConnected());
    QVERIFY(!session->getRecordLine(1001, 2, 1));
    QCOMPARE(session->errorString(), QStringLiteral("Not connected"));
}

QTEST_GUILESS_MAIN(tst_DBconn)
#include "tst_dbconn.moc"
