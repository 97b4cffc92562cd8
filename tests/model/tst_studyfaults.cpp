// How a file-by-file load ends when the server's replies go wrong: each case
// replaces one study file's reply of the demo study with a scripted one.
#include "model/study.h"
#include "net/db.h"
#include "studyserverfixture.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

namespace {

const char *const loadOrder[] = {"setup", "pagemap", "visitmap", "missingmap", "centers", "server.config",
                                 "editchecks", "watermark", "qcproblemmap", "crftypemap", "crfbkgdmap",
                                 "ccyclemap", "cvisitmap", "cplatemap", "ctermmap", "subjectaliasmap",
                                 "translations", "logo", "reportstyle"};

QByteArray permissionReply(const QByteArray &user, int study, const QByteArray &extra = {})
{
    return "<PERMISSIONS><SUCCESS>yes</SUCCESS><STUDYMODE>RW</STUDYMODE>" + extra + "<PERMREC><USER>" + user
            + "</USER><STUDYID>" + QByteArray::number(study)
            + "</STUDYID><NAME>Coordinator</NAME><SITES>*</SITES><PATIENTS>*</PATIENTS><VISITS>*</VISITS>"
              "<PLATES>*</PLATES><IZTTABS>*</IZTTABS></PERMREC></PERMISSIONS>";
}

ScriptedReply rawReply(const QByteArray &kind, const QByteArray &body)
{
    ScriptedReply reply = ScriptedReply::nimbrel(kind, body);
    reply.rawBody = true;
    return reply;
}

ScriptedReply failedReply(const QByteArray &kind, int status)
{
    ScriptedReply reply = ScriptedReply::nimbrel(kind, {});
    reply.status = status;
    return reply;
}

} // namespace

Q_DECLARE_METATYPE(ScriptedReply)

class tst_StudyFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loadEnds_data();
    void loadEnds();
    void emptySetupBodyLeavesTheSetupTextEmpty_data();
    void emptySetupBodyLeavesTheSetupTextEmpty();
    void permissionReplyEndsTheLoad_data();
    void permissionReplyEndsTheLoad();
    void imagesAreFetchedOnceUnderTheirEncodedName();
    void replyAfterTheStudyIsGoneIsDropped();

private:
    void scriptLoad(const QString &file, const ScriptedReply &reply);
    QByteArray demoFile(const QString &name) const;

    StudyServerFixture server;
    DB db;
};

void tst_StudyFaults::scriptLoad(const QString &file, const ScriptedReply &reply)
{
    server.server()->clearScripts();
    server.scriptOnce("setstudy", ScriptedReply::nimbrel("setstudy", permissionReply("alice", 7)));
    for (const char *kind : loadOrder) {
        const QString name = QLatin1String(kind);
        if (name == file)
            server.scriptOnce("studyinfo", reply);
        else
            server.scriptOnce("studyinfo", ScriptedReply::nimbrel(kind, demoFile(name)));
    }
}

QByteArray tst_StudyFaults::demoFile(const QString &name) const
{
    QFile file(server.demoStudyFolder() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_StudyFaults::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    db.setCaFilePath(server.caPath());
    db.connect(nullptr, server.host());
    db.setUserName("alice");
    db.setConnected(true);
}

void tst_StudyFaults::loadEnds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("failures");      // StudyLoadFailed(int, QString)
    QTest::addColumn<int>("bareFailures");  // StudyLoadFailed()
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("demo study as it is") << QString() << ScriptedReply() << true << 0 << 0 << 0 << QString();
    QTest::newRow("optional file missing leaves its part empty")
            << "qcproblemmap" << ScriptedReply::error(404, "Not Found") << true << 0 << 0 << 0 << QString();
    QTest::newRow("optional file of an unexpected kind")
            << "watermark" << ScriptedReply::nimbrel("surprise", "x") << true << 0 << 0 << 0 << QString();
    QTest::newRow("required file missing") << "pagemap" << ScriptedReply::error(404, "Not Found") << false << 1
                                           << 0 << 404 << "Not Found";
    QTest::newRow("required file failing with its kind")
            << "pagemap" << failedReply("pagemap", 404) << false << 0 << 1 << 0 << QString();
    QTest::newRow("required file of an unexpected kind ends, never waits")
            << "visitmap" << ScriptedReply::nimbrel("surprise", "x") << false << 1 << 0 << 500
            << "Unexpected reply \"nimbrel/surprise\" from the server.";
    QTest::newRow("setup body that does not expand")
            << "setup" << rawReply("setup", "definitely not compressed") << false << 1 << 0 << 200
            << "Error: Unable to load study setup";
    QTest::newRow("old setup format") << "setup" << ScriptedReply::nimbrel("setup", "<ZTdesign v3.5 study>")
                                      << false << 1 << 0 << 200 << "Old study setup: Study migration required";
    QTest::newRow("newer major setup version")
            << "setup" << ScriptedReply::nimbrel("setup", R"({"study":{"setupVersion":"6.0"}})") << false << 1 << 0
            << 200 << "Incompatible study setup version";
    QTest::newRow("server configuration without study folder")
            << "server.config" << ScriptedReply::nimbrel("server.config", "AUTO_LOGOUT=30|60\n") << false << 1 << 0
            << 503 << "unable to load server config.";
}

void tst_StudyFaults::loadEnds()
{
    QFETCH(QString, file);
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, loads);
    QFETCH(int, failures);
    QFETCH(int, bareFailures);
    QFETCH(int, code);
    QFETCH(QString, message);

    scriptLoad(file, reply);

    Study study(&db);
    study.setStudy(7, QString());
    QSignalSpy loaded(&study, &Study::StudyLoaded);
    QSignalSpy failed(&study, qOverload<int, const QString &>(&Study::StudyLoadFailed));
    QSignalSpy bare(&study, qOverload<>(&Study::StudyLoadFailed));
    QTimer::singleShot(20000, &study, [&study] { study.slotQuit(-1); });

    QCOMPARE(study.loadStudyFiles(true), loads);
    QCOMPARE(loaded.count(), loads ? 1 : 0);
    QCOMPARE(failed.count(), failures);
    QCOMPARE(bare.count(), bareFailures);
    if (failures > 0) {
        QCOMPARE(failed.first().at(0).toInt(), code);
        QCOMPARE(failed.first().at(1).toString(), message);
    }
    if (loads)
        QVERIFY2(study.setupWarnings().isEmpty(), qPrintable(study.setupWarnings().join('\n')));
}

void tst_StudyFaults::emptySetupBodyLeavesTheSetupTextEmpty_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::newRow("body that does not expand") << rawReply("setup", "definitely not compressed");
    // A length of 0 and an empty zlib stream: what a compressor gives for no text.
    QTest::newRow("body that expands to nothing") << rawReply("setup", QByteArray::fromHex("00000000789c030000000001"));
}

// A setup body that holds no document fails the load with a text, while the setup's
// own failure carries none.
void tst_StudyFaults::emptySetupBodyLeavesTheSetupTextEmpty()
{
    QFETCH(ScriptedReply, reply);
    scriptLoad(QStringLiteral("setup"), reply);
    Study study(&db);
    study.setStudy(7, QString());
    QSignalSpy failed(&study, qOverload<int, const QString &>(&Study::StudyLoadFailed));
    QSignalSpy setupFailed(&study, &Study::SetupLoadFailed);
    QTimer::singleShot(20000, &study, [&study] { study.slotQuit(-1); });

    QVERIFY(!study.loadStudyFiles(true));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toInt(), 200);
    QCOMPARE(failed.first().at(1).toString(), QStringLiteral("Error: Unable to load study setup"));
    QCOMPARE(setupFailed.count(), 1);
    QCOMPARE(setupFailed.first().at(0).toInt(), 200);
    QCOMPARE(setupFailed.first().at(1).toString(), QString());
    QVERIFY(study.setupEmpty());
}

void tst_StudyFaults::permissionReplyEndsTheLoad_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("group for another user") << permissionReply("bob", 7) << 403
                                            << "You do not have permission on this study.";
    QTest::newRow("group for the user in other letter case") << permissionReply("Alice", 7) << 403
                                                             << "You do not have permission on this study.";
    QTest::newRow("group for another study") << permissionReply("alice", 8) << 403
                                             << "You do not have permission on this study.";
    QTest::newRow("group naming neither user nor study")
            << QByteArray("<P><SUCCESS>yes</SUCCESS><PERMREC><SITES>*</SITES><IZTTABS>*</IZTTABS></PERMREC></P>")
            << 403 << "You do not have permission on this study.";
    QTest::newRow("refusal keeps the server's code")
            << QByteArray("<P><ERROR CODE=\"401\"/></P>") << 401 << "You do not have permission on this study.";
    QTest::newRow("reply of another kind") << QByteArray("<P/>") << 500
                                           << "Unexpected reply \"nimbrel/surprise\" from the server.";
    QTest::newRow("error text ends the load") << QByteArray("<P><ERROR CODE=\"409\">Study locked</ERROR></P>")
                                              << 409 << "Study locked";
}

void tst_StudyFaults::permissionReplyEndsTheLoad()
{
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    QFETCH(QString, message);
    server.server()->clearScripts();
    server.clearRequests();
    server.scriptOnce("setstudy", ScriptedReply::nimbrel(code == 500 ? "surprise" : "setstudy", body));
    Study study(&db);
    study.setStudy(7, QString());
    QSignalSpy loaded(&study, &Study::StudyLoaded);
    QSignalSpy failed(&study, qOverload<int, const QString &>(&Study::StudyLoadFailed));
    QVERIFY(!study.loadStudyFiles(true));
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toInt(), code);
    QCOMPARE(failed.first().at(1).toString(), message);
    QVERIFY(server.requests("studyinfo").isEmpty());
    server.clearRequests();
}

void tst_StudyFaults::imagesAreFetchedOnceUnderTheirEncodedName()
{
    server.server()->clearScripts();
    server.clearRequests();
    QImage page(20, 10, QImage::Format_RGB32);
    page.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    ScriptedReply image;
    image.contentType = "image/png";
    image.body = png;
    server.script("getimage", image);

    Study study(&db);
    study.setStudy(7, QString());
    QSignalSpy available(&study, &Study::ImageAvailable);
    const QString name = QStringLiteral("plt001 & x=1");
    bool failed = false;
    QVERIFY(study.getImage(name, failed).isNull());
    QVERIFY(failed);
    QVERIFY(study.getImage(name, failed).isNull());
    QVERIFY(available.wait(10000));
    QCOMPARE(available.first().first().toString(), name);
    const QImage loaded = study.getImage(name, failed);
    QVERIFY(!failed);
    QCOMPARE(loaded.size(), QSize(20, 10));
    const QList<ReceivedRequest> requests = server.requests("getimage");
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().parameter("imageid"), name);
}

void tst_StudyFaults::replyAfterTheStudyIsGoneIsDropped()
{
    server.server()->clearScripts();
    server.clearRequests();
    ScriptedReply image;
    image.contentType = "image/png";
    server.script("getimage", image.delayed(100));
    {
        Study study(&db);
        study.setStudy(7, QString());
        bool failed = false;
        study.getImage(QStringLiteral("plt002"), failed);
        QVERIFY(failed);
        // The server holds the request; its reply comes after the study is gone.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests("getimage").size(), 1, 10000);
    }
    QTest::qWait(300);
    QCOMPARE(db.pendingCount(), 0);
}

QTEST_GUILESS_MAIN(tst_StudyFaults)
#include "tst_studyfaults.moc"
