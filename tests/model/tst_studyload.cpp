// Loading the demo study end to end over HTTPS from the local study server:
// file by file, and through "studypackage" into the local cache and back out.
#include "model/plate.h"
#include "model/sitelist.h"
#include "model/study.h"
#include "net/db.h"
#include "net/localdb.h"
#include "net/zteventloop.h"
#include "records/edcuserperm.h"
#include "replycatcher.h"
#include "studyserverfixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_StudyLoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fileByFileLoadsTheDemoStudyCleanly();
    void cacheLoadSendsOnlyChangedFilesTheSecondTime();
    void permissionByUser_data();
    void permissionByUser();

private:
    std::unique_ptr<DB> login(const QString &user, const QString &password);

    StudyServerFixture server {StudyServerFixture::Stateful};
    int demoStudy = 0;
};

std::unique_ptr<DB> tst_StudyLoad::login(const QString &user, const QString &password)
{
    auto db = std::make_unique<DB>();
    connectToFixture(*db, server);
    ReplyCatcher catcher;
    const CaughtReply reply = logIn(*db, catcher, user, password);
    if (reply.status != 200)
        return nullptr;
    for (const QString &line : QString::fromUtf8(reply.body).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("ServerVersion:"))
            db->setServerVersion(line.section(':', 1));
    }
    db->setUserName(user);
    db->setConnected(true);
    return db;
}

void tst_StudyLoad::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    for (const char *user : {"entry", "monitor", "reader", "outsider"})
        server.addUser(user, server.password());
    QFile info(server.demoStudyFolder() + "/study.json");
    QVERIFY(info.open(QIODevice::ReadOnly));
    demoStudy = QJsonDocument::fromJson(info.readAll()).object().value("number").toInt();
    QVERIFY(demoStudy > 0);
}

void tst_StudyLoad::fileByFileLoadsTheDemoStudyCleanly()
{
    const auto db = login(server.userName(), server.password());
    QVERIFY(db);
    Study study(db.get());
    study.setStudy(demoStudy, QString());
    QSignalSpy loaded(&study, &Study::StudyLoaded);
    QSignalSpy failed(&study, qOverload<int, const QString &>(&Study::StudyLoadFailed));
    QSignalSpy setupFailed(&study, &Study::SetupLoadFailed);
    QTimer::singleShot(60000, &study, [&study] { study.slotQuit(-1); });

    QVERIFY2(study.loadStudyFiles(true), qPrintable(study.lastError() + Study::lastSetupError()));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(setupFailed.count(), 0);
    QVERIFY2(study.setupWarnings().isEmpty(), qPrintable(study.setupWarnings().join('\n')));
    QString report;
    QVERIFY(study.checkSetup(report));
    QVERIFY2(report.isEmpty(), qPrintable(report));
    QVERIFY(!study.plates().isEmpty());
    QVERIFY(!study.siteList()->sites.isEmpty());
    QVERIFY(!study.studyDirectory().isEmpty());
    QVERIFY(!study.isReadOnly());
    QVERIFY(study.permissions()->dataTool);
    study.completeSetup();
}

void tst_StudyLoad::cacheLoadSendsOnlyChangedFilesTheSecondTime()
{
    QTemporaryDir cacheFolder;
    QVERIFY(cacheFolder.isValid());
    QStringList firstFiles;
    for (int round = 0; round < 2; ++round) {
        const auto db = login(server.userName(), server.password());
        QVERIFY(db);
        LocalDB cache(cacheFolder.path(), nullptr);
        QVERIFY(cache.hasDatabase());
        Study study(db.get());
        study.setStudy(demoStudy, QString());
        study.setLocalDB(&cache);
        QSignalSpy loaded(&study, &Study::StudyLoaded);
        QSignalSpy failed(&study, qOverload<int, const QString &>(&Study::StudyLoadFailed));
        QVERIFY(study.openStudyOnServer());
        QVERIFY(study.useLocalCache());
        QVERIFY2(study.loadFromLocalCache(), qPrintable(failed.isEmpty() ? study.lastError()
                                                                        : failed.first().at(1).toString()));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(!study.plates().isEmpty());
        QVERIFY(!study.siteList()->sites.isEmpty());
        if (round == 0) {
            firstFiles = study.packageFilesReceived();
            QVERIFY2(firstFiles.contains("SETUP") && firstFiles.contains("SITES"), qPrintable(firstFiles.join(',')));
        } else {
            QVERIFY2(study.packageFilesReceived().isEmpty(), qPrintable(study.packageFilesReceived().join(',')));
        }
    }
}

void tst_StudyLoad::permissionByUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("code");
    QTest::newRow("data entry user writes") << "entry" << true << false << 200;
    QTest::newRow("site monitor writes") << "monitor" << true << false << 200;
    QTest::newRow("read-only user") << "reader" << true << true << 200;
    QTest::newRow("user without access") << "outsider" << false << true << 403;
}

void tst_StudyLoad::permissionByUser()
{
    QFETCH(QString, user);
    QFETCH(bool, opens);
    QFETCH(bool, readOnly);
    QFETCH(int, code);
    const auto db = login(user, server.password());
    QVERIFY(db);
    Study study(db.get());
    study.setStudy(demoStudy, QString());
    QSignalSpy loaded(&study, &Study::StudyLoaded);
    QSignalSpy failed(&study, qOverload<int, const QString &>(&Study::StudyLoadFailed));
    QCOMPARE(study.loadStudyFiles(true), opens);
    QCOMPARE(loaded.count(), opens ? 1 : 0);
    QCOMPARE(failed.count(), opens ? 0 : 1);
    if (!opens) {
        QCOMPARE(failed.first().at(0).toInt(), code);
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("You do not have permission on this study."));
        return;
    }
    QCOMPARE(study.isReadOnly(), readOnly);
    QVERIFY2(study.setupWarnings().isEmpty(), qPrintable(study.setupWarnings().join('\n')));
}

QTEST_GUILESS_MAIN(tst_StudyLoad)
#include "tst_studyload.moc"
