// The demo study as the local study server serves it: every study file with its reply
// kind, the package with timestamps, the collections, the study images and the
// permission reply of each kind of user.
#include "rawhttpsclient.h"
#include "studyserverfixture.h"
#include "studyaccess.h"
#include "testdata.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using TestData::readFile;
using TestData::writeFile;

bool copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// The elements of a permission reply, one "NAME=text" per element, in order.
QStringList permissionElements(const QByteArray &xml)
{
    QStringList elements;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() == QLatin1String("PERMISSIONS")
            || reader.name() == QLatin1String("PERMREC"))
            continue;
        const QString name = reader.name().toString();
        const QString code = reader.attributes().value(QStringLiteral("CODE")).toString();
        elements << name + (code.isEmpty() ? QString() : QLatin1Char('[') + code + QLatin1Char(']'))
                + QLatin1Char('=') + reader.readElementText();
    }
    return elements;
}

QMap<QString, QJsonObject> byName(const QJsonArray &array)
{
    QMap<QString, QJsonObject> entries;
    for (const QJsonValue &value : array)
        entries.insert(value.toObject().value(QStringLiteral("name")).toString(), value.toObject());
    return entries;
}

} // namespace

class tst_DemoStudy : public QObject
{
    Q_OBJECT

private slots:
    void everyStudyFileWithItsKind_data();
    void everyStudyFileWithItsKind();
    void packageCarriesOnlyChangedFiles();
    void permissionReplies_data();
    void permissionReplies();
    void refusedUsersGetNoStudyFile();
    void lookupTables();
    void collectionPackages();
    void studyImages_data();
    void studyImages();
    void negativeStudiesAreServedAsTheyAre_data();
    void negativeStudiesAreServedAsTheyAre();
    void brokenAccessFileRefusesTheFolder();
    void permissionReplyEscapesTexts();

private:
    struct Session
    {
        RawHttpsClient client;
        QByteArray cookie;
        explicit Session(StudyServerFixture &fixture)
            : client(fixture.caCertificate())
        {
        }
        RawHttpsClient::Response get(const QByteArray &path)
        {
            client.send(RawHttpsClient::get(path, cookie));
            RawHttpsClient::Response response;
            client.waitForResponse(&response);
            return response;
        }
        RawHttpsClient::Response post(const QByteArray &path, const QByteArray &body)
        {
            client.send(RawHttpsClient::post(path, body, cookie));
            RawHttpsClient::Response response;
            client.waitForResponse(&response);
            return response;
        }
    };
    // Connects and logs the user in; an empty cookie on failure.
    bool open(Session &session, StudyServerFixture &fixture, const QString &user, const QString &password);
};

bool tst_DemoStudy::open(Session &session, StudyServerFixture &fixture, const QString &user, const QString &password)
{
    if (!session.client.connectTo(fixture.port()))
        return false;
    const QByteArray encoded = password.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const RawHttpsClient::Response response = session.get(
        "/ZAzid?cmd=authorize&username=" + QUrl::toPercentEncoding(user) + "&password=" + encoded + "&encoded");
    const QByteArray setCookie = response.header("Set-Cookie");
    session.cookie = setCookie.left(setCookie.indexOf(';'));
    return response.status == 200 && !session.cookie.isEmpty();
}

void tst_DemoStudy::everyStudyFileWithItsKind_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("compressed");
    // In the order the client loads them, with the bodies it asks compressed.
    const QList<QPair<const char *, bool>> files = {
        {"setup", true},       {"pagemap", false},     {"visitmap", false},  {"missingmap", false},
        {"centers", false},    {"server.config", false}, {"editchecks", false}, {"watermark", false},
        {"qcproblemmap", false}, {"crftypemap", false}, {"crfbkgdmap", false}, {"ccyclemap", true},
        {"cvisitmap", true},   {"cplatemap", true},    {"ctermmap", true},   {"subjectaliasmap", true},
        {"translations", true}, {"logo", false},       {"reportstyle", false}, {"tips", true},
    };
    for (const auto &file : files)
        QTest::newRow(file.first) << QString::fromLatin1(file.first) << file.second;
}

void tst_DemoStudy::everyStudyFileWithItsKind()
{
    QFETCH(QString, file);
    QFETCH(bool, compressed);
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    Session session(fixture);
    QVERIFY(open(session, fixture, fixture.userName(), fixture.password()));
    QCOMPARE(session.get("/ZAzid?cmd=setstudy&study=254").status, 200);

    const QByteArray expected = readFile(fixture.demoStudyFolder() + QLatin1Char('/') + file);
    QVERIFY2(!expected.isEmpty(), "the demo study has every study file");
    const RawHttpsClient::Response response = session.get(
        "/ZAzid?cmd=studyinfo&info=" + QUrl::toPercentEncoding(file) + (compressed ? "&compress" : ""));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.header("Content-Type"), "nimbrel/" + file.toLatin1());
    QCOMPARE(compressed ? qUncompress(response.body) : response.body, expected);
}

void tst_DemoStudy::packageCarriesOnlyChangedFiles()
{
    QTemporaryDir copy;
    const QString folder = copy.filePath(QStringLiteral("demo"));
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    QVERIFY(copyFolder(fixture.demoStudyFolder(), folder));
    StudyServerFixture server(StudyServerFixture::Stateful, {folder});
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Session session(server);
    QVERIFY(open(session, server, server.userName(), server.password()));
    QCOMPARE(session.get("/ZAzid?cmd=setstudy&study=254").status, 200);

    RawHttpsClient::Response response = session.post("/ZAzid?cmd=studypackage&compress", {});
    QCOMPARE(response.header("Content-Type"), QByteArray("application/json"));
    const QMap<QString, QJsonObject> first = byName(QJsonDocument::fromJson(qUncompress(response.body)).array());
    QCOMPARE(QByteArray::fromBase64(first.value(QStringLiteral("SETUP")).value(QStringLiteral("data")).toString().toLatin1()),
             readFile(folder + QStringLiteral("/setup")));
    QCOMPARE(QByteArray::fromBase64(first.value(QStringLiteral("QC")).value(QStringLiteral("data")).toString().toLatin1()),
             readFile(folder + QStringLiteral("/lut/QC")));
    QVERIFY(!first.contains(QStringLiteral("DRUGS")));   // other lookup tables come by name
    QVERIFY(!first.contains(QStringLiteral("ACCESS.JSON"))); // who may do what stays on the server
    QVERIFY(session.get("/ZAzid?cmd=studyinfo&info=access.json").body.isEmpty());

    QJsonArray held;
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        held.append(QJsonObject{{QStringLiteral("name"), it.key()},
                                {QStringLiteral("timestamp"), it->value(QStringLiteral("timestamp"))}});
    const QByteArray heldBody = QJsonDocument(held).toJson(QJsonDocument::Compact);
    response = session.post("/ZAzid?cmd=studypackage", heldBody);
    QCOMPARE(QJsonDocument::fromJson(response.body).array().size(), 0);

    // The study folder changes one file and is served again: only that file travels.
    QTest::qWait(5); // timestamps count milliseconds
    QVERIFY(writeFile(folder + QStringLiteral("/watermark"), "draft|Draft|DRAFT|20\n"));
    QVERIFY2(server.server()->addStudyFolder(folder), qPrintable(server.server()->errorString()));
    response = session.post("/ZAzid?cmd=studypackage", heldBody);
    const QJsonArray changed = QJsonDocument::fromJson(response.body).array();
    QCOMPARE(changed.size(), 1);
    const QJsonObject watermark = changed.first().toObject();
    QCOMPARE(watermark.value(QStringLiteral("name")).toString(), QStringLiteral("WATERMARK"));
    QCOMPARE(QByteArray::fromBase64(watermark.value(QStringLiteral("data")).toString().toLatin1()),
             QByteArray("draft|Draft|DRAFT|20\n"));
    QVERIFY(watermark.value(QStringLiteral("timestamp")).toString()
            > first.value(QStringLiteral("WATERMARK")).value(QStringLiteral("timestamp")).toString());
}

void tst_DemoStudy::permissionReplies_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("expected"); // elements that must be there, in this order
    QTest::addColumn<QStringList>("absent");   // element names that must not be there

    QTest::newRow("coordinator writes everywhere")
        << "demo"
        << QStringList{"SUCCESS=yes", "STUDYMODE=RW", "LOCAL_CACHE=1", "USER=demo", "STUDYID=254",
                       "NAME=Study Coordinator", "PATIENTS=*", "SITES=*", "WRITELEVELS=1-7"}
        << QStringList{"ERROR"};
    QTest::newRow("data entry at two sites")
        << "entry"
        << QStringList{"SUCCESS=yes", "STUDYMODE=RW", "USER=entry", "STUDYID=254", "DATA=1,2,4",
                       "NAME=Data Entry", "SITES=1,2", "WRITELEVELS=1-2"}
        << QStringList{"ERROR"};
    QTest::newRow("monitor limited to site 1")
        << "monitor"
        << QStringList{"SUCCESS=yes", "STUDYMODE=RW", "USER=monitor", "DATA=", "NAME=Site Monitor",
                       "QC=1,2,3,4", "SITES=1"}
        << QStringList{"ERROR"};
    QTest::newRow("reader opens read-only")
        << "reader"
        << QStringList{"SUCCESS=yes", "STUDYMODE=RO", "USER=reader", "NAME=Reviewer", "WRITELEVELS="}
        << QStringList{"ERROR"};
    QTest::newRow("named user without a role gets no group")
        << "outsider" << QStringList{"SUCCESS=yes", "STUDYMODE=RO"} << QStringList{"USER", "NAME", "ERROR"};
    QTest::newRow("user the study does not name is refused")
        << "stranger" << QStringList{"SUCCESS=no", "ERROR[403]=User stranger has no access to study 254."}
        << QStringList{"USER", "STUDYMODE"};
}

void tst_DemoStudy::permissionReplies()
{
    QFETCH(QString, user);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    fixture.addUser(user, QStringLiteral("Pw-%1-9x").arg(user));
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    Session session(fixture);
    QVERIFY(open(session, fixture, user, QStringLiteral("Pw-%1-9x").arg(user)));

    const RawHttpsClient::Response response = session.get("/ZAzid?cmd=setstudy&study=254");
    QCOMPARE(response.status, 200);
    QCOMPARE(response.header("Content-Type"), QByteArray("nimbrel/setstudy"));
    const QStringList elements = permissionElements(response.body);
    qsizetype from = 0;
    for (const QString &element : expected) {
        const qsizetype at = elements.indexOf(element, from);
        QVERIFY2(at >= 0, qPrintable(element + QStringLiteral(" in ") + elements.join(QLatin1Char(' '))));
        // Keys of one group come in any order; the reply's head comes first.
        if (element.startsWith(QLatin1String("SUCCESS")) || element.startsWith(QLatin1String("STUDYMODE")))
            from = at + 1;
    }
    for (const QString &name : absent) {
        for (const QString &element : elements)
            QVERIFY2(!element.startsWith(name + QLatin1Char('=')) && !element.startsWith(name + QLatin1Char('[')),
                     qPrintable(element));
    }
}

void tst_DemoStudy::refusedUsersGetNoStudyFile()
{
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    fixture.addUser(QStringLiteral("outsider"), QStringLiteral("Outside-7y"));
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    Session session(fixture);
    QVERIFY(open(session, fixture, QStringLiteral("outsider"), QStringLiteral("Outside-7y")));
    QCOMPARE(session.get("/ZAzid?cmd=setstudy&study=254").status, 200);
    // The refusal selected nothing, and naming the study does not get round it.
    QCOMPARE(session.get("/ZAzid?cmd=studyinfo&info=setup").status, 409);
    RawHttpsClient::Response response = session.get("/ZAzid?cmd=studyinfo&info=centers&study=254");
    QCOMPARE(response.status, 403);
    QVERIFY(response.body.isEmpty() || !response.body.contains("Northside"));
    QCOMPARE(session.post("/ZAzid?cmd=studypackage", "[]").status, 409);
}

void tst_DemoStudy::lookupTables()
{
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    Session session(fixture);
    QVERIFY(open(session, fixture, fixture.userName(), fixture.password()));
    QCOMPARE(session.get("/ZAzid?cmd=getlut&name=DRUGS&key=").status, 409);
    QCOMPARE(session.get("/ZAzid?cmd=setstudy&study=254").status, 200);

    RawHttpsClient::Response response = session.get("/ZAzid?cmd=getlut&name=DRUGS&key=&compress");
    QCOMPARE(response.status, 200);
    QCOMPARE(response.header("Content-Type"), QByteArray("nimbrel/getlut"));
    QCOMPARE(qUncompress(response.body), readFile(fixture.demoStudyFolder() + QStringLiteral("/lut/DRUGS")));
    QCOMPARE(session.get("/ZAzid?cmd=getlut&name=NOSUCH&key=").status, 404);
    QCOMPARE(session.get("/ZAzid?cmd=getlut&name=..%2Fsetup&key=").status, 400);
    response = session.get("/ZAzid?cmd=clearstudycache&name=lut");
    QCOMPARE(response.status, 200);
    QCOMPARE(response.header("Content-Type"), QByteArray("nimbrel/clearstudycache"));
}

void tst_DemoStudy::collectionPackages()
{
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    Session session(fixture);
    QVERIFY(open(session, fixture, fixture.userName(), fixture.password()));
    QCOMPARE(session.get("/ZAzid?cmd=setstudy&study=254").status, 200);

    RawHttpsClient::Response response = session.post("/ZAzid?cmd=ecsrcpackage&type=study&compress", "[]");
    QCOMPARE(response.header("Content-Type"), QByteArray("application/json"));
    const QMap<QString, QJsonObject> sources = byName(QJsonDocument::fromJson(qUncompress(response.body)).array());
    QCOMPARE(sources.keys(), (QStringList{"batchchecks.ec", "dates.ec", "limits.ec", "vitals.ec"}));
    QCOMPARE(sources.value(QStringLiteral("vitals.ec")).value(QStringLiteral("data")).toString().toUtf8(),
             readFile(fixture.demoStudyFolder() + QStringLiteral("/ecsrc/vitals.ec")));

    // Every file is listed (a missing one is gone from the server); only stale ones carry data.
    const QJsonArray held{QJsonObject{{QStringLiteral("name"), QStringLiteral("dates.ec")},
                                      {QStringLiteral("timestamp"),
                                       sources.value(QStringLiteral("dates.ec")).value(QStringLiteral("timestamp"))}},
                          QJsonObject{{QStringLiteral("name"), QStringLiteral("vitals.ec")},
                                      {QStringLiteral("timestamp"), QStringLiteral("old")}}};
    response = session.post("/ZAzid?cmd=ecsrcpackage&type=study", QJsonDocument(held).toJson(QJsonDocument::Compact));
    const QMap<QString, QJsonObject> update = byName(QJsonDocument::fromJson(response.body).array());
    QCOMPARE(update.keys(), (QStringList{"batchchecks.ec", "dates.ec", "limits.ec", "vitals.ec"}));
    QVERIFY(!update.value(QStringLiteral("dates.ec")).contains(QStringLiteral("data")));
    QVERIFY(update.value(QStringLiteral("vitals.ec")).contains(QStringLiteral("data")));

    response = session.post("/ZAzid?cmd=lutpackage&rawdata&type=study", "[]");
    QCOMPARE(byName(QJsonDocument::fromJson(response.body).array()).keys(),
             (QStringList{"DRUGS", "QC", "QCNOTE", "QCREPLY", "REASON"}));
    response = session.post("/ZAzid?cmd=lutpackage&rawdata&type=nimbrel", "[]");
    QCOMPARE(response.body, QByteArray("[]"));
    QCOMPARE(session.post("/ZAzid?cmd=lutpackage&type=other", "[]").status, 400);
    QCOMPARE(session.post("/ZAzid?cmd=ecsrcpackage&type=study", "{broken").status, 400);
}

void tst_DemoStudy::studyImages_data()
{
    QTest::addColumn<QByteArray>("imageId");
    QTest::addColumn<QString>("file"); // empty: not found
    QTest::newRow("form background") << QByteArray("%24plt001") << "plt001.png";
    QTest::newRow("background of a visit range") << QByteArray("%24plt002_10") << "plt002_10.png";
    QTest::newRow("design name of a background") << QByteArray("%24ZTbkgd004") << "plt004.png";
    QTest::newRow("visit without a background of its own") << QByteArray("%24plt003_1") << "plt003.png";
    QTest::newRow("design name, visit without its own") << QByteArray("%24ZTbkgd003_1") << "plt003.png";
    QTest::newRow("CRF type without a background of its own") << QByteArray("%24plt002_10_FR") << "plt002_10.png";
    QTest::newRow("any visit, CRF type without its own") << QByteArray("%24plt004_all_EN") << "plt004.png";
    QTest::newRow("no such plate at any visit") << QByteArray("%24plt099_1") << QString();
    QTest::newRow("no such image") << QByteArray("%24plt099") << QString();
    QTest::newRow("page image id is not a study image") << QByteArray("0001%2F0000001") << QString();
}

void tst_DemoStudy::studyImages()
{
    QFETCH(QByteArray, imageId);
    QFETCH(QString, file);
    StudyServerFixture fixture(StudyServerFixture::Stateful);
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    Session session(fixture);
    QVERIFY(open(session, fixture, fixture.userName(), fixture.password()));
    QCOMPARE(session.get("/ZAzid?cmd=setstudy&study=254").status, 200);
    const RawHttpsClient::Response response = session.get("/ZAzid?cmd=getimage&imageid=" + imageId);
    if (file.isEmpty()) {
        QCOMPARE(response.status, 404);
        return;
    }
    QCOMPARE(response.status, 200);
    QCOMPARE(response.header("Content-Type"), QByteArray("image/png"));
    QCOMPARE(response.body, readFile(fixture.demoStudyFolder() + QStringLiteral("/images/") + file));
    QVERIFY(response.body.startsWith("\x89PNG\r\n\x1a\n"));
}

void tst_DemoStudy::negativeStudiesAreServedAsTheyAre_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("start"); // the served file begins so
    QTest::newRow("optional files missing") << "studies/optional-missing" << "watermark" << QByteArray();
    QTest::newRow("old setup format") << "studies/old-format" << "setup" << QByteArray("<ZTdesign v3.5");
    QTest::newRow("newer major version") << "studies/newer-major" << "setup" << QByteArray("{");
    QTest::newRow("duplicate style") << "studies/duplicate-style" << "setup" << QByteArray("{");
}

void tst_DemoStudy::negativeStudiesAreServedAsTheyAre()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QByteArray, start);
    const QString path = TestData::path(folder);
    StudyServerFixture fixture(StudyServerFixture::Stateful, {path});
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    Session session(fixture);
    QVERIFY(open(session, fixture, fixture.userName(), fixture.password()));
    const RawHttpsClient::Response list = session.get("/ZAzid?cmd=getstudylist");
    const int number = list.body.left(list.body.indexOf('|')).toInt();
    QVERIFY(number > 0);
    QCOMPARE(session.get("/ZAzid?cmd=setstudy&study=" + QByteArray::number(number)).status, 200);
    const RawHttpsClient::Response response = session.get("/ZAzid?cmd=studyinfo&info=" + file.toLatin1());
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, readFile(path + QLatin1Char('/') + file));
    QVERIFY(response.body.startsWith(start));
}

void tst_DemoStudy::brokenAccessFileRefusesTheFolder()
{
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(QStringLiteral("study.json")), R"({"number": 7, "name": "Seven"})"));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("access.json")),
                      R"({"roles": {}, "users": {"ann": {"studyMode": "RW", "roles": ["ghost"]}}})"));
    StudyServer server;
    QVERIFY(!server.addStudyFolder(folder.path()));
    QVERIFY2(server.errorString().contains(QLatin1String("undefined role \"ghost\"")),
             qPrintable(server.errorString()));

    QVERIFY(writeFile(folder.filePath(QStringLiteral("access.json")),
                      R"({"roles": {"r": {"PASSWORD": "x"}}, "users": {}})"));
    QVERIFY(!server.addStudyFolder(folder.path()));
    QVERIFY2(server.errorString().contains(QLatin1String("unknown key \"PASSWORD\"")), qPrintable(server.errorString()));
}

void tst_DemoStudy::permissionReplyEscapesTexts()
{
    // Names and role texts are free text: they must come back as written, never as markup
    // that adds elements (a forged group) to the reply.
    StudyAccess access;
    QVERIFY2(access.parse(R"({"roles": {"r": {"NAME": "Lead</NAME><SITES>*</SITES><NAME>x", "SITES": "2"}},
                               "users": {"a<b>&c": {"studyMode": "RW", "roles": ["r"]}}})"),
             qPrintable(access.errorString()));
    const QStringList elements = permissionElements(access.permissionReply(QStringLiteral("a<b>&c"), 5));
    QVERIFY2(elements.contains(QStringLiteral("USER=a<b>&c")), qPrintable(elements.join(QLatin1Char(' '))));
    QVERIFY(elements.contains(QStringLiteral("NAME=Lead</NAME><SITES>*</SITES><NAME>x")));
    QCOMPARE(elements.filter(QStringLiteral("SITES=")), QStringList{QStringLiteral("SITES=2")});
}

QTEST_MAIN(tst_DemoStudy)
#include "tst_demostudy.moc"
