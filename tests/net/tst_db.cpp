#include "base/processstate.h"
#include "net/certificateasker.h"
#include "net/requestpath.h"
#include "replycatcher.h"
#include "scriptedasker.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <functional>

using Command = std::function<int(DB &, QObject *)>;
Q_DECLARE_METATYPE(Command)
using ReplyMaker = std::function<ScriptedReply()>;
Q_DECLARE_METATYPE(ReplyMaker)

namespace {

// A receiver that also takes the pieces of a body it asked to get as they arrive.
class PieceCatcher : public ReplyCatcher
{
public:
    QList<QByteArray> pieces;
    QStringList pieceKinds;
    int finalEventsBeforePieces = 0;

    bool event(QEvent *e) override
    {
        if (e->type() != DBEvent::PieceType)
            return ReplyCatcher::event(e);
        auto *piece = static_cast<DBEvent *>(e);
        pieces << piece->body();
        pieceKinds << piece->kind;
        finalEventsBeforePieces += int(replies.size());
        return true;
    }
};

// Bytes that do not compress, so that a reply of them stays large on the wire.
QByteArray noiseBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 23);
    }
    return bytes;
}

} // namespace

// DB against the local study server over real HTTPS on loopback.
class tst_DB : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void authorizeEncodesEveryValue_data();
    void authorizeEncodesEveryValue();
    void commandPaths_data();
    void commandPaths();
    void replyStatuses_data();
    void replyStatuses();
    void connectionRefused();
    void hostNotFound();
    void transportFailureWithoutStatus();
    void unauthorizedEndsSessionOnce();
    void heartbeatAfterQuietInterval();
    void heartbeatUnauthorizedEndsSession();
    void compressedBodiesBothWays();
    void cancelledRequestsNeverArrive();
    void reconnectAbandonsOldRequests();
    void caFileTrustsOnlyThisConnection();
    void untrustedCertificateRefused();
    void untrustedCertificateAcceptedIsPinned();
    void unattendedRunRefusesUntrustedCertificate();
    void bodyInPieces_data();
    void bodyInPieces();

private:
    CaughtReply roundTrip(const Command &command);

    StudyServerFixture server;
    DB *db = nullptr;
    ReplyCatcher *catcher = nullptr;
};

void tst_DB::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
}

void tst_DB::init()
{
    server.server()->clearScripts();
    server.useCertificate(server.ca().server());
    server.clearRequests();
    DB::clearPinnedCertificates();
    db = new DB;
    catcher = new ReplyCatcher;
    connectToFixture(*db, server);
}

void tst_DB::cleanup()
{
    delete db;
    delete catcher;
    setConsoleMode(false);
    DB::setUnattendedTrustedHosts({});
}

CaughtReply tst_DB::roundTrip(const Command &command)
{
    const int before = int(catcher->replies.size());
    command(*db, catcher);
    if (!QTest::qWaitFor([&] { return catcher->replies.size() > before; }, 10000))
        return {};
    return catcher->replies.last();
}

void tst_DB::authorizeEncodesEveryValue_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("newCode");
    QTest::addColumn<QString>("userInPath");

    QTest::newRow("plain") << "tester" << "secret" << "" << false << "username=tester";
    QTest::newRow("space") << "Ann Lee" << "pass word" << "" << false << "username=Ann%20Lee";
    QTest::newRow("ampersand does not split")
            << "a&cmd=x" << "p&q=r" << "" << false << "username=a%26cmd%3Dx";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Zoë") << QString::fromUtf8("pässwörd") << ""
                               << false << "username=Zo%C3%AB";
    QTest::newRow("password form without + / =")
            << "u" << QString(QChar(0xffff)) + QString(QChar(0xfffe)) + "?" << "" << false << "username=u";
    QTest::newRow("one-character password") << "u" << "x" << "" << false << "username=u";
    QTest::newRow("code with trusted device") << "u" << "p" << "12 34&5" << false << "username=u";
    QTest::newRow("new code: no code sent") << "u" << "p" << "1234" << true << "username=u";
}

void tst_DB::authorizeEncodesEveryValue()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, code);
    QFETCH(bool, newCode);
    QFETCH(QString, userInPath);
    server.script("authorize", ScriptedReply::nimbrel("authorization", "AuthStatus: 1\n"));

    const CaughtReply reply = roundTrip([&](DB &d, QObject *r) {
        return d.authorize(r, user, password, QStringLiteral("ZTbrowse"), 3, QStringLiteral("5.11.2"),
                           code, newCode, true);
    });
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.kind, QStringLiteral("nimbrel/authorization"));

    const QList<ReceivedRequest> log = server.requests("authorize");
    QCOMPARE(log.size(), 1);
    const ReceivedRequest &request = log.first();
    const QString raw = QString::fromLatin1(request.path);
    QVERIFY2(raw.startsWith("/ZAzid?cmd=authorize&" + userInPath + "&password="), qPrintable(raw));
    QCOMPARE(request.parameter("username"), user);
    const QString sent = request.parameter("password");
    QVERIFY(!sent.contains('=') && !sent.contains('+') && !sent.contains('/'));
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(sent.toLatin1(), QByteArray::Base64UrlEncoding)),
             password);
    QVERIFY(request.hasParameter("encoded") && request.parameter("encoded").isEmpty());
    QCOMPARE(request.parameter("prog"), QStringLiteral("ZTbrowse"));
    QCOMPARE(request.parameter("protocol"), QStringLiteral("5.11.2"));
    QCOMPARE(request.parameter("heartbeat"), QStringLiteral("3"));
    QVERIFY(request.hasParameter("device"));
    QCOMPARE(request.hasParameter("getnewcode"), newCode);
    QCOMPARE(request.hasParameter("authcode"), !newCode && !code.isEmpty());
    QCOMPARE(request.hasParameter("trustdevice"), !newCode && !code.isEmpty());
    if (request.hasParameter("authcode"))
        QCOMPARE(request.parameter("authcode"), code);

    // Nothing secret stays in the kept path.
    QVERIFY(!reply.path.contains(RequestPath::encode(sent) + "&"));
    QVERIFY(reply.path.contains("password=*****"));
    if (!code.isEmpty() && !newCode)
        QVERIFY(!reply.path.contains(RequestPath::encode(code)));
    QCOMPARE(db->currentHeartbeatInterval(), 45000);
}

void tst_DB::commandPaths_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");

    auto row = [](const char *name, Command c, const char *method, const char *path, QByteArray body = {}) {
        QTest::newRow(name) << c << QByteArray(method) << QByteArray(path) << body;
    };
    row("getRecord names visit before plate",
        [](DB &d, QObject *r) { return d.getRecord(r, 1001, 5, 2); }, "GET",
        "/ZAzid?cmd=getrecord&id=1001&visit=2&plate=5");
    row("putRecord sends the body unchanged",
        [](DB &d, QObject *r) { return d.putRecord(r, 1001, 5, 2, "1|2|3\n"); }, "POST",
        "/ZAzid?cmd=putrecord&id=1001&visit=2&plate=5", "1|2|3\n");
    row("lockRecord takes visit then plate",
        [](DB &d, QObject *r) { return d.lockRecord(r, 1001, 2, 5); }, "GET",
        "/ZAzid?cmd=lock&id=1001&visit=2&plate=5");
    row("changeKeys with empty reason",
        [](DB &d, QObject *r) { return d.changeKeys(r, 1001, 2, 5, "k|1", "", false, false); }, "POST",
        "/ZAzid?cmd=changekeys&id=1001&visit=2&plate=5&reason=", "k|1\r\n");
    row("changeKeys with reason and flags",
        [](DB &d, QObject *r) { return d.changeKeys(r, 1, 2, 3, "k", "typo & fix", true, true); }, "POST",
        "/ZAzid?cmd=changekeys&id=1&visit=2&plate=3&reason=typo%20%26%20fix&movemeta&becomesecondary",
        "k\r\n");
    row("getRecordList deref", [](DB &d, QObject *r) { return d.getRecordList(r, 281474976710655ULL, true); },
        "GET", "/ZAzid?cmd=reclist&id=281474976710655&deref");
    row("unlockVisit", [](DB &d, QObject *r) { return d.unlockVisit(r, 7, 0); }, "GET",
        "/ZAzid?cmd=unlock&id=7&visit=0");
    row("record keys: imageinfo before compress",
        [](DB &d, QObject *r) { return d.getRecordKeysInfo(r, 7, 1, 2, true); }, "GET",
        "/ZAzid?cmd=keysinfobyfield&id=7&visit=1&plate=2&imageinfo&compress");
    row("all keys: compress before imageinfo", [](DB &d, QObject *r) { return d.getKeysInfo(r, true); },
        "GET", "/ZAzid?cmd=keysinfobyfield&compress&imageinfo");
    row("alias with & and space", [](DB &d, QObject *r) { return d.getSubjectIdForAlias(r, "A& B"); },
        "GET", "/ZAzid?cmd=subjectalias&alias=A%26%20B");
    row("useSubjectAlias false", [](DB &d, QObject *r) { return d.useSubjectAlias(r, false); }, "GET",
        "/ZAzid?cmd=usesubjectalias&use=no");
    row("subject selection without optional elements",
        [](DB &d, QObject *r) { return d.getSubjectsByField(r, 5, 9, "", "", "", 3, ""); }, "POST",
        "/ZAzid?cmd=pidsbyfield",
        "<REQUEST><HEADER>pidsbyfield</HEADER><PLATENUM>5</PLATENUM><FIELDNUM>9</FIELDNUM>"
        "<OPCODE>3</OPCODE><VALUE></VALUE></REQUEST>");
    row("subject selection: statuses, levels, visits",
        [](DB &d, QObject *r) { return d.getSubjectsByField(r, 5, 9, "1-3", "0", "2", 1, "a<b"); }, "POST",
        "/ZAzid?cmd=pidsbyfield",
        "<REQUEST><HEADER>pidsbyfield</HEADER><PLATENUM>5</PLATENUM><FIELDNUM>9</FIELDNUM>"
        "<STATUSES>2</STATUSES><LEVELS>0</LEVELS><VISITS>1-3</VISITS><OPCODE>1</OPCODE>"
        "<VALUE>a&lt;b</VALUE></REQUEST>");
    row("new records: raster and star encoded",
        [](DB &d, QObject *r) { return d.getNewRecords(r, "", "", "1,2", true, false, 20, true, false); },
        "GET",
        "/ZAzid?cmd=newrecords&last_raster=0000%2F0000000&plates=%2A&visits=1%2C2&count=20&ascending"
        "&by_record&manual=1&readonly=");
    row("setup audit", [](DB &d, QObject *r) { return d.getSetupAudit(r, "", "a b", "", "", "f", 0, true); },
        "GET", "/ZAzid?cmd=setupaudit&styles=a%20b&fields=f&days=0&compress");
    row("new-record operation out of range",
        [](DB &d, QObject *r) { return d.newRecordOperation(r, "x", 9); }, "POST",
        "/ZAzid?cmd=newrecordop&operation=error", "x");
    row("study list sends nosetup before admin",
        [](DB &d, QObject *r) { return d.getStudyList(r, true, true, false); }, "GET",
        "/ZAzid?cmd=getstudylist&nosetup&admin");
    row("setStudy", [](DB &d, QObject *r) { return d.setStudy(r, 254, true); }, "GET",
        "/ZAzid?cmd=setstudy&study=254&keepexisting");
    row("releaseStudy", [](DB &d, QObject *r) { return d.releaseStudy(r); }, "GET",
        "/ZAzid?cmd=releasestudy");
    row("language", [](DB &d, QObject *r) { return d.setLanguage(r, "fr CA"); }, "GET",
        "/ZAzid?cmd=setlanguage&language=fr%20CA");
    row("alias operation", [](DB &d, QObject *r) { return d.addSubjectAlias(r, 12, "X"); }, "POST",
        "/ZAzid?cmd=idaliasop",
        "{\n    \"operation\": 1,\n    \"siteId\": -1,\n    \"subjectAlias\": \"X\",\n    \"subjectId\": 12\n}\n");
}

void tst_DB::commandPaths()
{
    QFETCH(Command, command);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    const QString name = QString::fromLatin1(path).section("cmd=", 1).section('&', 0, 0);
    server.script(name, ScriptedReply::nimbrel(name.toLatin1(), ""));

    const CaughtReply reply = roundTrip(command);
    QVERIFY(reply.id > 0);
    const QList<ReceivedRequest> log = server.requests();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().method, method);
    QCOMPARE(log.first().path, path);
    QCOMPARE(log.first().body, body);
    if (method == "POST") {
        QCOMPARE(log.first().header("Content-Type"), QByteArray("text/html"));
        QCOMPARE(log.first().header("Content-Length").toInt(), body.size());
    }
    QCOMPARE(reply.path, QString::fromLatin1(path));
}

void tst_DB::replyStatuses_data()
{
    QTest::addColumn<ReplyMaker>("scripted");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("200 with kind") << ReplyMaker([] { return ScriptedReply::nimbrel("record", "d|1\n"); })
                                   << 200 << "OK" << "nimbrel/record" << QByteArray("d|1\n");
    QTest::newRow("204 counts as 200") << ReplyMaker([] {
        ScriptedReply noContent;
        noContent.status = 204;
        return noContent;
    }) << 200 << "No Content" << "" << QByteArray();
    QTest::newRow("404 with its own reason phrase") << ReplyMaker([] {
        ScriptedReply notFound = ScriptedReply::error(404, "No such record", "missing");
        notFound.contentType = "text/plain";
        return notFound;
    }) << 404 << "No such record" << "text/plain" << QByteArray("missing");
    QTest::newRow("403 wrong password")
            << ReplyMaker([] { return ScriptedReply::error(403, "Invalid user name or password"); })
            << 403 << "Invalid user name or password" << "" << QByteArray();
    QTest::newRow("500 from the server")
            << ReplyMaker([] { return ScriptedReply::error(500, "Study database locked"); }) << 500
            << "Study database locked" << "" << QByteArray();
    QTest::newRow("connection dropped") << ReplyMaker([] { return ScriptedReply::dropped(); }) << 602
                                        << "Connection closed" << "" << QByteArray();
}

void tst_DB::replyStatuses()
{
    QFETCH(ReplyMaker, scripted);
    server.script("getrecord", scripted());
    const CaughtReply reply = roundTrip([](DB &d, QObject *r) { return d.getRecord(r, 1, 2, 3); });
    QTEST(reply.status, "status");
    QTEST(reply.text, "text");
    QTEST(reply.kind, "kind");
    QTEST(reply.body, "body");
}

void tst_DB::connectionRefused()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    db->connect(nullptr, QStringLiteral("127.0.0.1:%1").arg(port));
    const CaughtReply reply = roundTrip([](DB &d, QObject *r) { return d.getSequence(r); });
    QCOMPARE(reply.status, 601);
    QCOMPARE(reply.text, QStringLiteral("Connection refused"));
    QCOMPARE(reply.kind, QString());
}

void tst_DB::hostNotFound()
{
    db->connect(nullptr, QStringLiteral("no-such-study-server.invalid"));
    const CaughtReply reply = roundTrip([](DB &d, QObject *r) { return d.getSequence(r); });
    QCOMPARE(reply.status, 600);
    QCOMPARE(reply.text, QStringLiteral("Host not found"));
}

void tst_DB::transportFailureWithoutStatus()
{
    // A peer that answers the TLS handshake with garbage.
    QTcpServer garbage;
    QVERIFY(garbage.listen(QHostAddress::LocalHost));
    QObject::connect(&garbage, &QTcpServer::newConnection, [&garbage] {
        QTcpSocket *socket = garbage.nextPendingConnection();
        socket->write(QByteArray(64, 'x') + "\r\n\r\n");
        socket->flush();
        socket->disconnectFromHost();
    });
    db->connect(nullptr, QStringLiteral("127.0.0.1:%1").arg(garbage.serverPort()));
    const CaughtReply reply = roundTrip([](DB &d, QObject *r) { return d.getSequence(r); });
    QCOMPARE(reply.status, 500);
    QCOMPARE(reply.text, QStringLiteral("HTTP request failed"));
}

void tst_DB::unauthorizedEndsSessionOnce()
{
    QSignalSpy lost(db, &DB::disconnected);
    db->setConnected(true);
    server.script("getrecord", ScriptedReply::sessionGone());
    db->getRecord(catcher, 1, 2, 3);
    db->getRecord(catcher, 1, 2, 4);
    QTRY_COMPARE(server.requests("getrecord").size(), 2);
    QTRY_VERIFY(db->pendingCount() == 0);
    QCOMPARE(lost.count(), 1);
    QVERIFY(!db->isConnected());
    QVERIFY(DB::isSessionLost());
    QVERIFY(!db->isHeartbeatRunning());
    QCOMPARE(catcher->replies.size(), 0);

    // While the session is lost, even a good reply is not delivered ...
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    db->getSequence(catcher);
    QTRY_VERIFY(db->pendingCount() == 0);
    QTest::qWait(50);
    QCOMPARE(catcher->replies.size(), 0);

    // ... until a new login request.
    server.script("authorize", ScriptedReply::nimbrel("authorization", "AuthStatus: 1\n"));
    const CaughtReply reply = roundTrip([this](DB &d, QObject *r) {
        return d.authorize(r, server.userName(), server.password(), "ZTbrowse", 3, "5.11.2", {}, false, false);
    });
    QCOMPARE(reply.status, 200);
    QCOMPARE(lost.count(), 1);
}

void tst_DB::heartbeatAfterQuietInterval()
{
    db->setLoginHeartbeatInterval(100);
    server.script("authorize", ScriptedReply::nimbrel("authorization", "AuthStatus: 1\n"));
    server.script("heartbeat", ScriptedReply::nimbrel("heartbeat", ""));
    QVERIFY(!db->isHeartbeatRunning());
    const CaughtReply reply = roundTrip([](DB &d, QObject *r) {
        return d.authorize(r, "u", "p", "ZTbrowse", 3, "5.11.2", {}, false, false);
    });
    QCOMPARE(reply.status, 200);
    QTRY_VERIFY(server.requests("heartbeat").size() >= 2);
    // The heartbeat has no receiver: nothing but the login reply arrived.
    QCOMPARE(catcher->replies.size(), 1);

    // A request stops the timer; its reply starts it again.
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1").delayed(300));
    QTRY_VERIFY(db->pendingCount() == 0);
    db->getSequence(catcher);
    QVERIFY(!db->isHeartbeatRunning());
    QTRY_COMPARE(catcher->replies.size(), 2);
    const int beatsAtReply = int(server.requests("heartbeat").size());
    QTRY_VERIFY(server.requests("heartbeat").size() > beatsAtReply);
}

void tst_DB::heartbeatUnauthorizedEndsSession()
{
    QSignalSpy lost(db, &DB::disconnected);
    db->setLoginHeartbeatInterval(50);
    db->setConnected(true);
    server.script("authorize", ScriptedReply::nimbrel("authorization", "AuthStatus: 1\n"));
    server.script("heartbeat", ScriptedReply::sessionGone());
    roundTrip([](DB &d, QObject *r) { return d.authorize(r, "u", "p", "ZTbrowse", 3, "5.11.2", {}, false, false); });
    QTRY_COMPARE(lost.count(), 1);
    QVERIFY(!db->isConnected());
    QTest::qWait(200);
    QVERIFY(!db->isHeartbeatRunning());
    QCOMPARE(server.requests("heartbeat").size(), 1);
    QCOMPARE(lost.count(), 1);
}

void tst_DB::compressedBodiesBothWays()
{
    const QByteArray keys = QByteArray("1001|2|5|k\n").repeated(50);
    server.script("keysinfobyfield", ScriptedReply::nimbrel("keysinfobyfield", keys));
    const CaughtReply reply = roundTrip([](DB &d, QObject *r) { return d.getRecordKeysInfo(r, 1001, 2, 5, false); });
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body != keys);
    QCOMPARE(qUncompress(reply.body), keys);

    const QByteArray aliases = QByteArray("1001|AB-1\n").repeated(30);
    server.script("putstudyinfo", ScriptedReply::nimbrel("putstudyinfo", ""));
    roundTrip([&](DB &d, QObject *r) { return d.putSubjectAliasMap(r, aliases); });
    roundTrip([&](DB &d, QObject *r) { return d.putSubjectAliasMap(r, {}); });
    const QList<ReceivedRequest> log = server.requests("putstudyinfo");
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).path, QByteArray("/ZAzid?cmd=putstudyinfo&info=subjectaliasmap&compressed"));
    QCOMPARE(qUncompress(log.at(0).body), aliases);
    QCOMPARE(log.at(0).decodedBody, aliases);
    QCOMPARE(log.at(1).path, QByteArray("/ZAzid?cmd=putstudyinfo&info=subjectaliasmap"));
    QCOMPARE(log.at(1).body, QByteArray());
}

void tst_DB::cancelledRequestsNeverArrive()
{
    server.script("getrecord", ScriptedReply::nimbrel("record", "d|1\n").delayed(150));
    server.script("sequence", ScriptedReply::nimbrel("sequence", "7"));
    ReplyCatcher other;
    const int first = db->getRecord(catcher, 1, 2, 3);
    const int second = db->getSequence(catcher);
    const int third = db->getSequence(&other);
    const int fourth = db->getSequence(catcher);
    QVERIFY(first < second && second < third && third < fourth);
    db->cancelRequest(second);
    db->cancelRequestsFor(&other);
    QTRY_COMPARE(catcher->replies.size(), 2);
    QCOMPARE(catcher->replies.at(0).id, first);
    QCOMPARE(catcher->replies.at(1).id, fourth);
    QCOMPARE(other.replies.size(), 0);
    // The cancelled ones never reached the server.
    QCOMPARE(server.requests("sequence").size(), 1);

    // Cancelling everything aborts the request on the wire too.
    server.script("getrecord", ScriptedReply::nimbrel("record", "d|1\n").delayed(600));
    db->getRecord(catcher, 1, 2, 3);
    db->getSequence(catcher);
    QTRY_COMPARE(server.requests("getrecord").size(), 2);
    db->cancelAllRequests();
    QCOMPARE(db->pendingCount(), 0);
    QTest::qWait(800);
    QCOMPARE(catcher->replies.size(), 2);
    QCOMPARE(server.requests("sequence").size(), 1);
}

void tst_DB::reconnectAbandonsOldRequests()
{
    server.script("getrecord", ScriptedReply::nimbrel("record", "old").delayed(300));
    server.script("sequence", ScriptedReply::nimbrel("sequence", "new"));
    const int old = db->getRecord(catcher, 1, 2, 3);
    QTRY_COMPARE(server.requests("getrecord").size(), 1);

    db->connect(nullptr, server.host());
    const int fresh = db->getSequence(catcher);
    QVERIFY2(fresh > old, "request ids stay unique across transports");

    QTRY_COMPARE(catcher->replies.size(), 2);
    const CaughtReply *abandoned = catcher->find(old);
    QVERIFY(abandoned);
    QCOMPARE(abandoned->status, 602);
    QCOMPARE(abandoned->body, QByteArray());
    const CaughtReply *answered = catcher->find(fresh);
    QVERIFY(answered);
    QCOMPARE(answered->body, QByteArray("new"));
    // The old transport's late reply reaches nobody.
    QTest::qWait(400);
    QCOMPARE(catcher->replies.size(), 2);
}

void tst_DB::caFileTrustsOnlyThisConnection()
{
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    ScriptedAsker asker;
    db->setCertificateAsker(&asker);
    QCOMPARE(roundTrip([](DB &d, QObject *r) { return d.getSequence(r); }).status, 200);
    QVERIFY(asker.messages.isEmpty());
    QVERIFY(!QSslConfiguration::defaultConfiguration().caCertificates().contains(server.caCertificate()));

    // Another connection without the file does not trust the authority.
    QCOMPARE(DB().caFile(), QCoreApplication::applicationDirPath() + "/CA.pem");
    DB::setDefaultCaFilePath(QStringLiteral("/nonexistent/CA.pem"));
    DB other;
    DB::setDefaultCaFilePath({});
    QCOMPARE(other.caFile(), QStringLiteral("/nonexistent/CA.pem"));
    other.setCertificateAsker(&asker);
    other.connect(nullptr, server.host());
    other.getSequence(catcher);
    QTRY_COMPARE(catcher->replies.size(), 2);
    QCOMPARE(catcher->replies.last().status, 500);
    QCOMPARE(asker.messages.size(), 1);
}

void tst_DB::untrustedCertificateRefused()
{
    server.useCertificate(server.ca().untrusted());
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    ScriptedAsker asker;
    asker.answer = false;
    db->setCertificateAsker(&asker);
    QSignalSpy refused(db, &DB::serverValidationFailed);
    QSignalSpy confirm(db, &DB::WaitForConfirm);

    const int first = db->getSequence(catcher);
    const int queued = db->getSequence(catcher);
    QTRY_COMPARE(catcher->replies.size(), 2);
    QCOMPARE(catcher->find(first)->status, 500);
    QCOMPARE(catcher->find(first)->text, QStringLiteral("HTTP request failed"));
    QCOMPARE(catcher->find(queued)->status, 602);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(confirm.count(), 2);
    QCOMPARE(confirm.at(0).at(0).toBool(), true);
    QCOMPARE(confirm.at(1).at(0).toBool(), false);
    QCOMPARE(asker.messages.size(), 1);
    QVERIFY(asker.messages.first().contains("Could not confirm the identity of the host '" + server.host() + "'"));
    QVERIFY(!db->getCertificateErrors().isEmpty());
    QCOMPARE(server.requests().size(), 0);
}

void tst_DB::untrustedCertificateAcceptedIsPinned()
{
    server.useCertificate(server.ca().untrusted());
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    ScriptedAsker asker;
    asker.answer = true;
    db->setCertificateAsker(&asker);

    QCOMPARE(roundTrip([](DB &d, QObject *r) { return d.getSequence(r); }).status, 200);
    QCOMPARE(asker.messages.size(), 1);
    QVERIFY(!db->asksOnCertificateError());
    QVERIFY(DB::isCertificatePinned(server.host(), db->getPeerCertificate()));

    // The same certificate on a new transport passes without a question.
    db->connect(nullptr, server.host());
    QCOMPARE(roundTrip([](DB &d, QObject *r) { return d.getSequence(r); }).status, 200);
    QCOMPARE(asker.messages.size(), 1);

    // Another certificate is not trusted because the first one was: it is asked about.
    server.useCertificate(server.ca().untrusted({"localhost", "127.0.0.1"}, "other"));
    asker.answer = false;
    db->connect(nullptr, server.host());
    QCOMPARE(roundTrip([](DB &d, QObject *r) { return d.getSequence(r); }).status, 500);
    QCOMPARE(asker.messages.size(), 2);
    QCOMPARE(server.requests("sequence").size(), 2);
}

void tst_DB::unattendedRunRefusesUntrustedCertificate()
{
    server.useCertificate(server.ca().untrusted());
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    ScriptedAsker asker;
    asker.answer = true;
    db->setCertificateAsker(&asker);
    setConsoleMode(true);
    QSignalSpy refused(db, &DB::serverValidationFailed);
    QCOMPARE(roundTrip([](DB &d, QObject *r) { return d.getSequence(r); }).status, 500);
    QCOMPARE(refused.count(), 1);
    QVERIFY(asker.messages.isEmpty());

    DB::setUnattendedTrustedHosts({server.host()});
    db->connect(nullptr, server.host());
    QCOMPARE(roundTrip([](DB &d, QObject *r) { return d.getSequence(r); }).status, 200);
    QVERIFY(asker.messages.isEmpty());
}

// A receiver that asks for pieces gets every byte of a content reply once, in order, before
// the final event, which alone carries the outcome; error replies and replies that break
// off end as errors, with an error reply's body whole in the final event.
void tst_DB::bodyInPieces_data()
{
    QTest::addColumn<ReplyMaker>("scripted");
    QTest::addColumn<bool>("inPieces");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("piecesExpected");
    QTest::addColumn<bool>("wholeBody"); // pieces and final body together are the whole body

    const QByteArray large = noiseBytes(4 * 1024 * 1024);
    auto content = [large] {
        ScriptedReply reply = ScriptedReply::nimbrel("exportplate", large);
        reply.rawBody = true;
        return reply;
    };
    QTest::newRow("content in pieces") << ReplyMaker(content) << true << 200 << true << true;
    QTest::newRow("content not asked in pieces") << ReplyMaker(content) << false << 200 << false << true;
    QTest::newRow("server error keeps its body") << ReplyMaker([large] {
        return ScriptedReply::error(500, "Study database locked", large);
    }) << true << 500 << false << true;
    QTest::newRow("connection dropped") << ReplyMaker([] { return ScriptedReply::dropped(); }) << true << 602
                                        << false << false;
    QTest::newRow("cut short mid-body") << ReplyMaker([content] { return content().cutAfter(3 * 1024 * 1024); })
                                        << true << 602 << true << false;
}

void tst_DB::bodyInPieces()
{
    QFETCH(ReplyMaker, scripted);
    QFETCH(bool, inPieces);
    QFETCH(bool, piecesExpected);
    QFETCH(bool, wholeBody);
    const ScriptedReply reply = scripted();
    server.script("exportplate", reply);
    PieceCatcher receiver;
    const int id = db->exportPlate(&receiver, 2, false, 65535, QString(), false);
    if (inPieces)
        db->receiveInPieces(id);
    QVERIFY(QTest::qWaitFor([&] { return !receiver.replies.isEmpty(); }, 20000));
    QCOMPARE(receiver.replies.size(), 1);
    const CaughtReply &last = receiver.replies.first();
    QCOMPARE(last.id, id);
    QTEST(last.status, "status");
    QCOMPARE(receiver.finalEventsBeforePieces, 0);
    QCOMPARE(receiver.pieces.size() > 1, piecesExpected);
    QByteArray received = receiver.pieces.join();
    received += last.body;
    if (wholeBody) {
        QCOMPARE(received.size(), reply.body.size());
        QVERIFY(received == reply.body);
    } else {
        QVERIFY(received.size() < reply.body.size() || reply.body.isEmpty());
        QVERIFY(reply.body.startsWith(received));
    }
    if (piecesExpected) {
        QCOMPARE(receiver.pieceKinds.first(), QStringLiteral("nimbrel/exportplate"));
        QCOMPARE(receiver.pieceKinds.last(), QStringLiteral("nimbrel/exportplate"));
    }
    if (last.status == 200) {
        QCOMPARE(last.kind, QStringLiteral("nimbrel/exportplate"));
        QCOMPARE(last.text, QStringLiteral("OK"));
    }
}

QTEST_GUILESS_MAIN(tst_DB)
#include "tst_db.moc"
