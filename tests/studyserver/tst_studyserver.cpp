#include "rawhttpsclient.h"
#include "sqlitecli.h"
#include "studyserverfixture.h"
#include "studystore.h"
#include "testdata.h"
#include "unixmode.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray encodedPassword(const QString &password)
{
    return password.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray authorizePath(const QString &user, const QByteArray &passwordForm)
{
    return "/ZAzid?cmd=authorize&username=" + QUrl::toPercentEncoding(user) + "&password=" + passwordForm
        + "&encoded&prog=tst_studyserver&protocol=5.11.2&heartbeat=3&device=test";
}

QByteArray cookieOf(const RawHttpsClient::Response &response)
{
    const QByteArray setCookie = response.header("Set-Cookie");
    return setCookie.left(setCookie.indexOf(';'));
}

using TestData::readFile;
using TestData::writeFile;

QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages << message;
}

} // namespace

class tst_StudyServer : public QObject
{
    Q_OBJECT

private slots:
    void wrongCredentials_data();
    void wrongCredentials();
    void loginKeepsConnectionAndSession();
    void goneSessionGives401_data();
    void goneSessionGives401();
    void repeatedFailuresLockTheNameOut();
    void connectionCloseIsHonoured();
    void requestArrivingInPieces();
    void malformedRequests_data();
    void malformedRequests();
    void compressedReplies();
    void compressedRequestBodies();
    void scriptedReplies_data();
    void scriptedReplies();
    void oneShotRepliesComeFirst();
    void scriptedDelayAndDrop();
    void requestLogKeepsWhatCame_data();
    void requestLogKeepsWhatCame();
    void redacted_data();
    void redacted();
    void printedRequestsHaveNoSecrets();
    void statefulStudyLoad();
    void studyPackageSendsChangedFiles();
    void studyThatIsNotAvailable();
    void usersFile_data();
    void usersFile();
    void studyFolderErrors_data();
    void studyFolderErrors();
    void untrustedCertificate();
    void stateLivesInTheSqliteFile();
    void stateFileIsOwnerOnly();
    void sessionsEndWhenIdle();
    void failedLoginTableStaysBounded();
    void requestLogKeepsTheLatest();
    void serverProgramKeepsNoRequests();
    void requestLogRedactsCheckedSecrets_data();
    void requestLogRedactsCheckedSecrets();

private:
    // Logs the fixture's user in on the client's connection; returns the session cookie.
    QByteArray login(RawHttpsClient &client, StudyServerFixture &fixture);
};

QByteArray tst_StudyServer::login(RawHttpsClient &client, StudyServerFixture &fixture)
{
    client.send(RawHttpsClient::get(authorizePath(fixture.userName(), encodedPassword(fixture.password()))));
    RawHttpsClient::Response response;
    if (!client.waitForResponse(&response) || response.status != 200)
        return {};
    return cookieOf(response);
}

void tst_StudyServer::wrongCredentials_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("passwordForm");
    QTest::newRow("wrong password") << QStringLiteral("tester") << encodedPassword(QStringLiteral("wrong1"));
    QTest::newRow("unknown user") << QStringLiteral("nobody") << QByteArray("*");
    QTest::newRow("password not in base64") << QStringLiteral("tester") << QByteArray("%25%25%25");
    QTest::newRow("empty password") << QStringLiteral("tester") << QByteArray();
}

void tst_StudyServer::wrongCredentials()
{
    QFETCH(QString, user);
    QFETCH(QByteArray, passwordForm);
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));

    client.send(RawHttpsClient::get(authorizePath(user, passwordForm)));
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));
    QCOMPARE(response.status, 403);
    QCOMPARE(response.reason, QByteArray("Authorization Failed"));
    QVERIFY(response.header("Content-Type").isEmpty());
    QVERIFY(response.header("Set-Cookie").isEmpty());
}

void tst_StudyServer::loginKeepsConnectionAndSession()
{
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));

    client.send(RawHttpsClient::get(authorizePath(fixture.userName(), encodedPassword(fixture.password()))));
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.header("Content-Type"), QByteArray("nimbrel/authorization"));
    const QList<QByteArray> lines = response.body.split('\n');
    QCOMPARE(lines.first(), QByteArray("AuthStatus:1"));
    QVERIFY(response.body.contains("\nPassExpiry:90\n"));
    const QByteArray setCookie = response.header("Set-Cookie");
    QVERIFY(setCookie.startsWith("ZTSESSION="));
    QVERIFY(setCookie.contains("; Secure"));
    QVERIFY(setCookie.contains("; HttpOnly"));

    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=heartbeat", cookieOf(response)), &response));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.header("Content-Type"), QByteArray("nimbrel/heartbeat"));
    QVERIFY(client.isConnected());

    const QList<ReceivedRequest> log = fixture.requests();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].connection, log[1].connection);
}

void tst_StudyServer::goneSessionGives401_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no cookie") << QStringLiteral("none");
    QTest::newRow("unknown cookie") << QStringLiteral("unknown");
    QTest::newRow("all sessions ended") << QStringLiteral("ended");
    QTest::newRow("scripted end of session") << QStringLiteral("scripted");
}

void tst_StudyServer::goneSessionGives401()
{
    QFETCH(QString, how);
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    QByteArray cookie = login(client, fixture);
    QVERIFY(!cookie.isEmpty());
    RawHttpsClient::Response response;

    if (how == QLatin1String("none")) {
        cookie.clear();
    } else if (how == QLatin1String("unknown")) {
        cookie = "ZTSESSION=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    } else if (how == QLatin1String("ended")) {
        fixture.server()->endAllSessions();
    } else {
        fixture.scriptOnce(QStringLiteral("getstudylist"), ScriptedReply::sessionGone());
        QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=getstudylist", cookie), &response));
        QCOMPARE(response.status, 401);
    }
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=heartbeat", cookie), &response));
    QCOMPARE(response.status, 401);
    QVERIFY(response.header("Content-Type").isEmpty());
}

void tst_StudyServer::repeatedFailuresLockTheNameOut()
{
    StudyServerFixture fixture;
    fixture.server()->setFailedLoginLimit(2);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    RawHttpsClient::Response response;
    for (int i = 0; i < 2; ++i) {
        QVERIFY(client.exchange(
            RawHttpsClient::get(authorizePath(fixture.userName(), encodedPassword(QStringLiteral("x1")))), &response));
        QCOMPARE(response.reason, QByteArray("Authorization Failed"));
    }
    QVERIFY(client.exchange(
        RawHttpsClient::get(authorizePath(fixture.userName(), encodedPassword(fixture.password()))), &response));
    QCOMPARE(response.status, 403);
    QVERIFY(response.reason.startsWith("Account locked because of"));
}

void tst_StudyServer::connectionCloseIsHonoured()
{
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    client.send("GET /ZAzid?cmd=heartbeat HTTP/1.1\r\nConnection: close\r\n\r\n");
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));
    QCOMPARE(response.status, 401);
    QCOMPARE(response.header("Connection"), QByteArray("close"));
    QVERIFY(client.waitForDisconnected());
}

void tst_StudyServer::requestArrivingInPieces()
{
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray body = QByteArray("1001|1|2|line with | bars\n").repeated(4);
    const QByteArray wire = RawHttpsClient::post("/ZAzid?cmd=echo", body);
    for (qsizetype at = 0; at < wire.size(); at += 7) {
        client.send(wire.mid(at, 7));
        QTest::qWait(1);
    }
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));
    QCOMPARE(fixture.requests().size(), 1);
    QCOMPARE(fixture.requests().first().body, body);
}

void tst_StudyServer::malformedRequests_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("status");
    QTest::newRow("bad request line") << QByteArray("HELLO\r\n\r\n") << 400;
    QTest::newRow("oversized head") << QByteArray("GET /ZAzid?cmd=heartbeat HTTP/1.1\r\nX-Big: "
                                                  + QByteArray(40 * 1024, 'x') + "\r\n\r\n") << 431;
    QTest::newRow("chunked body") << QByteArray("POST /ZAzid?cmd=studypackage HTTP/1.1\r\n"
                                                "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n") << 501;
}

void tst_StudyServer::malformedRequests()
{
    QFETCH(QByteArray, wire);
    QFETCH(int, status);
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    client.send(wire);
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));
    QCOMPARE(response.status, status);
    QVERIFY(client.waitForDisconnected());
    QVERIFY(fixture.requests().isEmpty());
}

void tst_StudyServer::compressedReplies()
{
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray cookie = login(client, fixture);

    RawHttpsClient::Response plain;
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=getstudylist", cookie), &plain));
    QCOMPARE(plain.body, QByteArray("254|Demo Study\n"));

    RawHttpsClient::Response compressed;
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=getstudylist&compress", cookie), &compressed));
    QCOMPARE(compressed.header("Content-Type"), QByteArray("nimbrel/studylist"));
    QVERIFY(compressed.body != plain.body);
    QCOMPARE(qFromBigEndian<quint32>(compressed.body.constData()), quint32(plain.body.size()));
    QCOMPARE(qUncompress(compressed.body), plain.body);

    // Error replies are never compressed: their text is for people.
    fixture.script(QStringLiteral("getstudylist"), ScriptedReply::error(500, "Study list unavailable", "see log"));
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=getstudylist&compress", cookie), &compressed));
    QCOMPARE(compressed.body, QByteArray("see log"));
}

void tst_StudyServer::compressedRequestBodies()
{
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray cookie = login(client, fixture);
    RawHttpsClient::Response response;
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=setstudy&study=254", cookie), &response));

    const QByteArray timestamps = R"([{"name":"SETUP","timestamp":"old"}])";
    QVERIFY(client.exchange(
        RawHttpsClient::post("/ZAzid?cmd=studypackage&compressed", qCompress(timestamps), cookie), &response));
    QCOMPARE(response.status, 200);
    QCOMPARE(fixture.requests().last().decodedBody, timestamps);

    QVERIFY(client.exchange(
        RawHttpsClient::post("/ZAzid?cmd=studypackage&compressed", "not compressed", cookie), &response));
    QCOMPARE(response.status, 400);
    QCOMPARE(response.reason, QByteArray("Malformed compressed body"));
}

void tst_StudyServer::scriptedReplies_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("content") << ScriptedReply::nimbrel("studylist", "12|Demo\n")
                             << QByteArray("200 OK") << QByteArray("nimbrel/studylist") << QByteArray("12|Demo\n");
    QTest::newRow("json") << ScriptedReply::json("{}") << QByteArray("200 OK")
                          << QByteArray("application/json") << QByteArray("{}");
    QTest::newRow("own reason phrase") << ScriptedReply::error(409, "Unable to acquire lock")
                                       << QByteArray("409 Unable to acquire lock") << QByteArray() << QByteArray();
    QTest::newRow("standard phrase") << ScriptedReply::error(503, {}) << QByteArray("503 Service Unavailable")
                                     << QByteArray() << QByteArray();
    QTest::newRow("line break in the phrase") << ScriptedReply::error(500, "Broken\r\nSet-Cookie: x=1")
                                              << QByteArray("500 Broken  Set-Cookie: x=1") << QByteArray()
                                              << QByteArray();
}

void tst_StudyServer::scriptedReplies()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    fixture.script(QStringLiteral("getstudylist"), reply);
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));

    client.send(RawHttpsClient::get("/ZAzid?cmd=getstudylist"));
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));
    QCOMPARE(QByteArray::number(response.status) + ' ' + response.reason, statusLine);
    QCOMPARE(response.header("Content-Type"), contentType);
    QCOMPARE(response.body, body);
    QVERIFY(response.header("Set-Cookie").isEmpty());
}

void tst_StudyServer::oneShotRepliesComeFirst()
{
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    fixture.script(QStringLiteral("heartbeat"), ScriptedReply::nimbrel("heartbeat", "standing"));
    fixture.scriptOnce(QStringLiteral("heartbeat"), ScriptedReply::error(503, "first"));
    fixture.scriptOnce(QStringLiteral("heartbeat"), ScriptedReply::error(503, "second"));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    QList<QByteArray> seen;
    for (int i = 0; i < 4; ++i) {
        client.send(RawHttpsClient::get("/ZAzid?cmd=heartbeat"));
        RawHttpsClient::Response response;
        QVERIFY(client.waitForResponse(&response));
        seen << (response.status == 200 ? response.body : response.reason);
    }
    QCOMPARE(seen, (QList<QByteArray>{"first", "second", "standing", "standing"}));
}

void tst_StudyServer::scriptedDelayAndDrop()
{
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    fixture.script(QStringLiteral("heartbeat"), ScriptedReply::nimbrel("heartbeat", {}).delayed(300));
    fixture.script(QStringLiteral("getstudylist"), ScriptedReply::dropped());
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));

    QElapsedTimer clock;
    clock.start();
    client.send(RawHttpsClient::get("/ZAzid?cmd=heartbeat"));
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));
    QVERIFY(clock.elapsed() >= 300);
    QCOMPARE(response.status, 200);

    client.send(RawHttpsClient::get("/ZAzid?cmd=getstudylist"));
    QVERIFY(client.waitForDisconnected());
    QVERIFY(client.unreadBytes().isEmpty());
    QCOMPARE(fixture.requests(QStringLiteral("getstudylist")).size(), 1);
}

void tst_StudyServer::requestLogKeepsWhatCame_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("ampersand and space") << QByteArray("&username=a%26b%20c") << QStringLiteral("username")
                                         << QStringLiteral("a&b c");
    QTest::newRow("non-ASCII") << QByteArray("&name=Jos%C3%A9") << QStringLiteral("name") << QStringLiteral("José");
    QTest::newRow("plus stays a plus") << QByteArray("&password=a+b/c") << QStringLiteral("password")
                                       << QStringLiteral("a+b/c");
    QTest::newRow("equals sign in a value") << QByteArray("&key=a=b") << QStringLiteral("key") << QStringLiteral("a=b");
    QTest::newRow("bare flag") << QByteArray("&encoded") << QStringLiteral("encoded") << QString();
}

void tst_StudyServer::requestLogKeepsWhatCame()
{
    QFETCH(QByteArray, query);
    QFETCH(QString, name);
    QFETCH(QString, value);
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    fixture.script(QStringLiteral("probe"), ScriptedReply());
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray path = "/ZAzid?cmd=probe" + query;
    client.send(RawHttpsClient::post(path, "body bytes"));
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));

    QCOMPARE(fixture.requests().size(), 1);
    const ReceivedRequest request = fixture.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, path);
    QCOMPARE(request.command, QStringLiteral("probe"));
    QVERIFY(request.hasParameter(name));
    QCOMPARE(request.parameter(name), value);
    QCOMPARE(request.header("content-type"), QByteArray("text/html"));
    QCOMPARE(request.body, QByteArray("body bytes"));
}

void tst_StudyServer::redacted_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("password") << QByteArray("/ZAzid?cmd=authorize&username=u&password=c2VjcmV0&encoded")
                              << QByteArray("/ZAzid?cmd=authorize&username=u&password=***&encoded");
    QTest::newRow("code and key") << QByteArray("/ZAzid?cmd=authorize&authcode=123456&trustdevice&key=abc")
                                  << QByteArray("/ZAzid?cmd=authorize&authcode=***&trustdevice&key=***");
    QTest::newRow("encoded name") << QByteArray("/ZAzid?cmd=x&pass%77ord=s") << QByteArray("/ZAzid?cmd=x&pass%77ord=***");
    QTest::newRow("lookup key left as it is") << QByteArray("/ZAzid?cmd=getlut&name=a&keys=1")
                                              << QByteArray("/ZAzid?cmd=getlut&name=a&keys=1");
}

void tst_StudyServer::redacted()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, expected);
    QCOMPARE(StudyServer::redacted(path), expected);
}

void tst_StudyServer::printedRequestsHaveNoSecrets()
{
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    fixture.server()->setVerbose(true);
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray passwordForm = encodedPassword(fixture.password());

    capturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    client.send(RawHttpsClient::get(authorizePath(fixture.userName(), passwordForm) + "&authcode=918273"));
    RawHttpsClient::Response response;
    const bool answered = client.waitForResponse(&response);
    qInstallMessageHandler(previous);

    QVERIFY(answered);
    const QString printed = capturedMessages.join(QLatin1Char('\n'));
    QVERIFY(printed.contains(QLatin1String("password=***")));
    QVERIFY(!printed.contains(QString::fromLatin1(passwordForm)));
    QVERIFY(!printed.contains(QLatin1String("918273")));
}

void tst_StudyServer::statefulStudyLoad()
{
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray cookie = login(client, fixture);
    RawHttpsClient::Response response;

    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=studyinfo&info=setup&compress", cookie), &response));
    QCOMPARE(response.status, 409);
    QCOMPARE(response.reason, QByteArray("No study selected"));

    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=setstudy&study=999", cookie), &response));
    QCOMPARE(response.status, 404);
    QCOMPARE(response.reason, QByteArray("Study not found"));

    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=setstudy&study=254", cookie), &response));
    QCOMPARE(response.header("Content-Type"), QByteArray("nimbrel/setstudy"));
    QVERIFY(response.body.contains("<USER>tester</USER>"));
    QVERIFY(response.body.contains("<STUDYID>254</STUDYID>"));

    const QString demo = fixture.demoStudyFolder();
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=studyinfo&info=setup&compress", cookie), &response));
    QCOMPARE(response.header("Content-Type"), QByteArray("nimbrel/setup"));
    QCOMPARE(qUncompress(response.body), readFile(demo + QStringLiteral("/setup")));
    const QJsonDocument setup = QJsonDocument::fromJson(qUncompress(response.body));
    QCOMPARE(setup.object().value(QStringLiteral("study")).toObject().value(QStringLiteral("setupVersion")).toString(),
             QStringLiteral("5.11"));

    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=studyinfo&info=server.config", cookie), &response));
    QCOMPARE(response.header("Content-Type"), QByteArray("nimbrel/server.config"));
    QVERIFY(response.body.contains("STUDY_DIR="));

    // A study file the study does not have is an empty one.
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=studyinfo&info=faxtasks", cookie), &response));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.header("Content-Type"), QByteArray("nimbrel/faxtasks"));
    QVERIFY(response.body.isEmpty());

    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=studyinfo&info=..%2Fstudy.json", cookie), &response));
    QCOMPARE(response.status, 400);
}

void tst_StudyServer::studyPackageSendsChangedFiles()
{
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray cookie = login(client, fixture);
    RawHttpsClient::Response response;
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=setstudy&study=254", cookie), &response));

    QVERIFY(client.exchange(RawHttpsClient::post("/ZAzid?cmd=studypackage&compress", "[]", cookie), &response));
    QCOMPARE(response.header("Content-Type"), QByteArray("application/json"));
    const QJsonArray first = QJsonDocument::fromJson(qUncompress(response.body)).array();
    QMap<QString, QString> timestamps;
    for (const QJsonValue &entry : first) {
        const QJsonObject file = entry.toObject();
        timestamps.insert(file.value(QStringLiteral("name")).toString(),
                          file.value(QStringLiteral("timestamp")).toString());
    }
    QCOMPARE(timestamps.keys(),
             (QStringList{"CCYCLEMAP", "CPLATEMAP", "CRFBKGDMAP", "CRFTYPEMAP", "CTERMMAP", "CVISITMAP",
                          "EDITCHECKS", "LOGO", "MISSINGMAP", "PAGEMAP", "QC", "QCNOTE", "QCREPLY",
                          "QUERYCATEGORYMAP", "REASON", "REPORTSTYLE", "SERVERCONFIG", "SETUP", "SITES",
                          "SUBJECTALIASMAP", "TIPS", "TRANSLATIONS", "VISITMAP", "WATERMARK"}));
    for (const QJsonValue &entry : first) {
        const QJsonObject file = entry.toObject();
        if (file.value(QStringLiteral("name")).toString() == QLatin1String("SITES"))
            QCOMPARE(QByteArray::fromBase64(file.value(QStringLiteral("data")).toString().toLatin1()),
                     readFile(fixture.demoStudyFolder() + QStringLiteral("/centers")));
    }

    // Holding every file as sent: nothing comes. A stale file comes again; a file the
    // study does not have comes empty, so that the cache forgets it.
    QJsonArray held;
    for (auto it = timestamps.cbegin(); it != timestamps.cend(); ++it) {
        const QString stamp = it.key() == QLatin1String("SETUP") ? QStringLiteral("stale") : it.value();
        held.append(QJsonObject{{QStringLiteral("name"), it.key()}, {QStringLiteral("timestamp"), stamp}});
    }
    held.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("TASKS")}, {QStringLiteral("timestamp"), QStringLiteral("t1")}});
    const QByteArray heldBody = QJsonDocument(held).toJson(QJsonDocument::Compact);
    QVERIFY(client.exchange(RawHttpsClient::post("/ZAzid?cmd=studypackage", heldBody, cookie), &response));
    const QJsonArray second = QJsonDocument::fromJson(response.body).array();
    QCOMPARE(second.size(), 2);
    QCOMPARE(second[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("SETUP"));
    QCOMPARE(second[0].toObject().value(QStringLiteral("timestamp")).toString(), timestamps.value(QStringLiteral("SETUP")));
    QCOMPARE(second[1].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("TASKS"));
    QVERIFY(second[1].toObject().value(QStringLiteral("data")).toString().isEmpty());

    QVERIFY(client.exchange(RawHttpsClient::post("/ZAzid?cmd=studypackage", "{not json", cookie), &response));
    QCOMPARE(response.status, 400);
}

void tst_StudyServer::studyThatIsNotAvailable()
{
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(QStringLiteral("study.json")),
                      R"({"number": 12, "name": "Closed Study", "status": "locked"})"));
    StudyServerFixture fixture(StudyServerFixture::Stateful, {folder.path()});
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray cookie = login(client, fixture);
    RawHttpsClient::Response response;
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=getstudylist", cookie), &response));
    QCOMPARE(response.body, QByteArray("12|Closed Study|locked\n"));
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=setstudy&study=12", cookie), &response));
    QCOMPARE(response.status, 403);
    QCOMPARE(response.reason, QByteArray("Study not available: locked"));
}

void tst_StudyServer::usersFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("othersMayRead");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("owner only") << QByteArray("# users\nanna:Secret12\n\nbob:a:colon9\r\n") << false << true;
    QTest::newRow("readable by others") << QByteArray("anna:Secret12\n") << true << false;
    QTest::newRow("line without password") << QByteArray("anna\n") << false << false;
    QTest::newRow("empty password") << QByteArray("anna:\n") << false << false;
}

void tst_StudyServer::usersFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, othersMayRead);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("users"));
    QVERIFY(writeFile(path, contents));
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (othersMayRead)
        permissions |= QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, permissions));

    StudyServer server;
    QCOMPARE(server.loadUsersFile(path), accepted);
    if (!accepted) {
        QVERIFY(!server.errorString().isEmpty());
        QVERIFY(!server.errorString().contains(QLatin1String("Secret12")));
        return;
    }
    QCOMPARE(server.users().size(), 2);
    QCOMPARE(server.users().at(1).name, QStringLiteral("bob"));
    QCOMPARE(server.users().at(1).password, QStringLiteral("a:colon9"));
}

void tst_StudyServer::studyFolderErrors_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");
    QTest::newRow("no description") << QByteArray() << QString() << QStringLiteral("has no study.json");
    QTest::newRow("number out of range") << QByteArray(R"({"number": 1000, "name": "X"})") << QString()
                                         << QStringLiteral("from 1 to 999");
    QTest::newRow("name with a bar") << QByteArray(R"({"number": 5, "name": "A|B"})") << QString()
                                     << QStringLiteral("without \"|\"");
    QTest::newRow("file name with a blank") << QByteArray(R"({"number": 5, "name": "A"})")
                                            << QStringLiteral("visit map") << QStringLiteral("is not allowed");
}

void tst_StudyServer::studyFolderErrors()
{
    QFETCH(QByteArray, description);
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    QTemporaryDir folder;
    if (!description.isEmpty())
        QVERIFY(writeFile(folder.filePath(QStringLiteral("study.json")), description));
    if (!fileName.isEmpty())
        QVERIFY(writeFile(folder.filePath(fileName), "0|B|Visit"));
    StudyServer server;
    QVERIFY(!server.addStudyFolder(folder.path()));
    QVERIFY2(server.errorString().contains(message), qPrintable(server.errorString()));
}

void tst_StudyServer::untrustedCertificate()
{
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    const TestCertificate untrusted = fixture.ca().untrusted();
    QVERIFY2(!untrusted.isNull(), qPrintable(fixture.ca().errorString()));
    fixture.useCertificate(untrusted);

    RawHttpsClient refused(fixture.caCertificate());
    QVERIFY(!refused.connectTo(fixture.port()));
    QVERIFY(!refused.sslErrors().isEmpty());
    QCOMPARE(refused.sslErrors().first().certificate(), untrusted.certificate);

    fixture.useCertificate(fixture.ca().server());
    RawHttpsClient trusted(fixture.caCertificate());
    QVERIFY(trusted.connectTo(fixture.port()));
    QVERIFY(trusted.sslErrors().isEmpty());
}

void tst_StudyServer::stateLivesInTheSqliteFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.sqlite"));
    const QString password = QStringLiteral("Kept4Later");
    {
        StudyServer first;
        QVERIFY(first.setDatabasePath(path));
        QVERIFY(first.addUser(QStringLiteral("anna"), password));
        QVERIFY(first.addStudyFolder(TestData::sourcePath(QStringLiteral("studyserver/studies/demo"))));
    }

    // A second server on the same file knows the user and the study without being told.
    TestCa ca;
    QVERIFY2(ca.isValid(), qPrintable(ca.errorString()));
    StudyServer second;
    QVERIFY(second.setDatabasePath(path));
    second.setCertificate(ca.serverCertificate(), ca.serverKey(), {ca.caCertificate()});
    QVERIFY(second.listen());
    RawHttpsClient client(ca.caCertificate());
    QVERIFY(client.connectTo(second.port()));
    client.send(RawHttpsClient::get(authorizePath(QStringLiteral("anna"), encodedPassword(password))));
    RawHttpsClient::Response response;
    QVERIFY(client.waitForResponse(&response));
    QCOMPARE(response.status, 200);
    const QByteArray cookie = cookieOf(response);
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=getstudylist", cookie), &response));
    QCOMPARE(response.body, QByteArray("254|Demo Study\n"));

    // Neither the password nor the session token stands in the file.
    const QByteArray stored = readFile(path);
    QVERIFY(stored.contains("anna"));
    QVERIFY(!stored.contains(password.toUtf8()));
    QVERIFY(!stored.contains(cookie.mid(cookie.indexOf('=') + 1)));
}

void tst_StudyServer::stateFileIsOwnerOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.sqlite"));
    {
        StudyServer server;
        QVERIFY2(server.setDatabasePath(path), qPrintable(server.errorString()));
        QVERIFY(server.addUser(QStringLiteral("anna"), QStringLiteral("Kept4Later")));
    }
    QCOMPARE(unixMode(path), 0600);
    for (const QString &entry : QDir(dir.path()).entryList(QDir::Files))
        QVERIFY2((unixMode(dir.filePath(entry)) & 077) == 0, qPrintable(entry));

    // A state file others may read is refused, as the users file is.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    StudyServer server;
    QVERIFY(!server.setDatabasePath(path));
    QVERIFY2(server.errorString().contains(QLatin1String("chmod 600")), qPrintable(server.errorString()));
}

void tst_StudyServer::sessionsEndWhenIdle()
{
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-01T09:00:00Z"), Qt::ISODate);
    StudyServerFixture fixture;
    fixture.server()->setClock([&now] { return now; });
    ServerLimits limits;
    limits.sessionIdleSeconds = 600;
    fixture.server()->setLimits(limits);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray cookie = login(client, fixture);
    QVERIFY(!cookie.isEmpty());
    RawHttpsClient::Response response;

    // Each use keeps the session alive for the idle time again.
    for (int i = 0; i < 3; ++i) {
        now = now.addSecs(limits.sessionIdleSeconds - 1);
        QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=heartbeat", cookie), &response));
        QCOMPARE(response.status, 200);
    }
    now = now.addSecs(limits.sessionIdleSeconds);
    QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=heartbeat", cookie), &response));
    QCOMPARE(response.status, 401);

    // Sessions nobody ends are not kept for ever: a new login clears the expired ones.
    RawHttpsClient other(fixture.caCertificate());
    QVERIFY(other.connectTo(fixture.port()));
    QVERIFY(!login(other, fixture).isEmpty());
    now = now.addSecs(limits.sessionIdleSeconds);
    QVERIFY(!login(other, fixture).isEmpty());
    bool ok = false;
    QCOMPARE(SqliteCli::query(fixture.databasePath(), QStringLiteral("SELECT count(*) FROM sessions"), &ok),
             QStringList{QStringLiteral("1")});
    QVERIFY(ok);
}

void tst_StudyServer::failedLoginTableStaysBounded()
{
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-01T09:00:00Z"), Qt::ISODate);
    StudyStore store;
    QVERIFY(store.open(QStringLiteral(":memory:")));
    store.setClock([&now] { return now; });
    store.setFailedLoginLimit(3);
    const int capacity = StudyStore::failedLoginCapacity();
    for (int i = 0; i < capacity * 2; ++i) {
        store.recordFailedLogin(QStringLiteral("name%1").arg(i));
        QVERIFY(store.failedLoginEntries() <= capacity);
        if (i % 64 == 0)
            now = now.addSecs(1);
    }
    // A name locked out now stays locked out while the table makes room.
    for (int i = 0; i < 3; ++i)
        store.recordFailedLogin(QStringLiteral("target"));
    QVERIFY(store.isLockedOut(QStringLiteral("target")));
    for (int i = 0; i < capacity; ++i)
        store.recordFailedLogin(QStringLiteral("zflood%1").arg(i)); // after "target" in name order
    QVERIFY(store.isLockedOut(QStringLiteral("target")));

    // Once the lockout time has passed, old failures are forgotten.
    now = now.addSecs(5 * 60 + 1);
    QVERIFY(!store.isLockedOut(QStringLiteral("target")));
    for (int i = 0; i < capacity; ++i)
        store.recordFailedLogin(QStringLiteral("late%1").arg(i));
    QVERIFY(store.failedLoginEntries() <= capacity);
}

void tst_StudyServer::requestLogKeepsTheLatest()
{
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    fixture.script(QStringLiteral("probe"), ScriptedReply());
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    RawHttpsClient::Response response;

    fixture.server()->setRequestLogLimits(3, 1024 * 1024);
    for (int i = 1; i <= 5; ++i)
        QVERIFY(client.exchange(RawHttpsClient::get("/ZAzid?cmd=probe&n=" + QByteArray::number(i)), &response));
    QStringList kept;
    for (const ReceivedRequest &request : fixture.requests())
        kept << request.parameter(QStringLiteral("n"));
    QCOMPARE(kept, (QStringList{"3", "4", "5"}));

    // Room is counted in bytes too: large bodies push the older requests out.
    fixture.server()->setRequestLogLimits(100, 1500);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(client.exchange(RawHttpsClient::post("/ZAzid?cmd=probe&n=" + QByteArray::number(i), QByteArray(600, 'b')),
                                &response));
    QCOMPARE(fixture.requests().size(), 2);
    QCOMPARE(fixture.requests().last().parameter(QStringLiteral("n")), QStringLiteral("3"));
}

void tst_StudyServer::serverProgramKeepsNoRequests()
{
    TestCa ca;
    QVERIFY2(ca.isValid(), qPrintable(ca.errorString()));
    StudyServer server; // as the program makes it: no room for a request log
    server.setCertificate(ca.serverCertificate(), ca.serverKey(), {ca.caCertificate()});
    QVERIFY(server.listen());
    int received = 0;
    connect(&server, &StudyServer::requestReceived, this, [&received] { ++received; });
    RawHttpsClient client(ca.caCertificate());
    QVERIFY(client.connectTo(server.port()));
    RawHttpsClient::Response response;
    QVERIFY(client.exchange(RawHttpsClient::post("/ZAzid?cmd=heartbeat", "body"), &response));
    QCOMPARE(received, 1);
    QVERIFY(server.requestLog().isEmpty());
}

void tst_StudyServer::requestLogRedactsCheckedSecrets_data()
{
    QTest::addColumn<bool>("scripted");
    QTest::newRow("checked by the server") << false;
    QTest::newRow("answered by a script") << true;
}

// A password the server checks is real: the log keeps it as the printed log shows it. A
// script stands in for the server in a client's test, which checks what the client sent.
void tst_StudyServer::requestLogRedactsCheckedSecrets()
{
    QFETCH(bool, scripted);
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    if (scripted)
        fixture.script(QStringLiteral("authorize"), ScriptedReply::nimbrel("authorization", "AuthStatus:1\n"));
    RawHttpsClient client(fixture.caCertificate());
    QVERIFY(client.connectTo(fixture.port()));
    const QByteArray passwordForm = encodedPassword(fixture.password());
    RawHttpsClient::Response response;
    QVERIFY(client.exchange(
        RawHttpsClient::get(authorizePath(fixture.userName(), passwordForm) + "&authcode=918273"), &response));
    QCOMPARE(response.status, 200);

    const ReceivedRequest kept = fixture.requests(QStringLiteral("authorize")).value(0);
    QCOMPARE(kept.parameter(QStringLiteral("username")), fixture.userName());
    QCOMPARE(kept.path.contains(passwordForm), scripted);
    QCOMPARE(kept.path.contains("918273"), scripted);
    QCOMPARE(kept.parameter(QStringLiteral("password")),
             scripted ? QString::fromLatin1(passwordForm) : QStringLiteral("***"));
    QCOMPARE(kept.parameter(QStringLiteral("authcode")), scripted ? QStringLiteral("918273") : QStringLiteral("***"));
    if (!scripted)
        QVERIFY(kept.path.contains("&password=***&"));
}

QTEST_GUILESS_MAIN(tst_StudyServer)
#include "tst_studyserver.moc"
