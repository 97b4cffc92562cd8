#include "base/processstate.h"

#include <QTemporaryFile>

#include <unistd.h>
#include <QtTest>

// The error log writer.
class tst_ProcessState : public QObject
{
    Q_OBJECT
private slots:
    void errorLogOnlyWithAFile();
    void versionTests_data();
    void versionTests();
    void serverVersionFallsBackToLogin();
    void layoutTexts();
};

void tst_ProcessState::versionTests_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("below5_3");
    QTest::addColumn<bool>("below5_4");
    QTest::addColumn<bool>("below5_5");
    QTest::newRow("empty is older") << QString() << true << true << true;
    QTest::newRow("bare major 5") << "5" << true << true << true;
    QTest::newRow("5.4") << "5.4" << false << false << true;
    QTest::newRow("5.5") << "5.5" << false << false << false;
    QTest::newRow("5.11 is newer than 5.5") << "5.11.2" << false << false << false;
    QTest::newRow("6.0") << "6.0" << false << false << false;
    // Major first: a large minor number never lifts an older major above 5.x.
    QTest::newRow("4.20 older than 5.4") << "4.20" << true << true << true;
    QTest::newRow("text parts count as 0") << "five.x" << true << true << true;
}

void tst_ProcessState::versionTests()
{
    QFETCH(QString, version);
    QFETCH(bool, below5_3);
    QFETCH(bool, below5_4);
    QFETCH(bool, below5_5);
    QCOMPARE(isVersionBelow5_3(version), below5_3);
    QCOMPARE(isVersionBelow5_4(version), below5_4);
    QCOMPARE(isVersionBelow5_5(version), below5_5);
}

void tst_ProcessState::serverVersionFallsBackToLogin()
{
    setServerVersion(QString());
    QVERIFY(isServerVersionBelow5_9(QString()));
    setServerVersion(QStringLiteral("5.10"));
    QVERIFY(!isServerVersionBelow5_9(QString()));
    QVERIFY(isServerVersionBelow5_9(QStringLiteral("5.8")));
    setServerVersion(QString());
}

void tst_ProcessState::layoutTexts()
{
    setAuditWindowRectText(QStringLiteral("1|2|3|4"));
    int state = -1;
    QVERIFY(auditWindowRect(&state).isNull());
    QCOMPARE(state, 0);
    setAuditWindowRectText(QStringLiteral("1|2|0|4|2"));
    QVERIFY(auditWindowRect(&state).isNull());
    QCOMPARE(state, 2);
    setDocPanelRectText(QStringLiteral("10|20|30|40"));
    setDocPanelRectText(QStringLiteral("10|20|0|40"));
    QCOMPARE(docPanelRectText(), QStringLiteral("10|20|30|40"));
    setReviewSplit(1);
    setReviewSplit(3);
    QCOMPARE(reviewSplit(), 1);
    setDocPanelMode(2);
    QCOMPARE(docPanelMode(), 0);
}

void tst_ProcessState::errorLogOnlyWithAFile()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    FILE *log = fdopen(dup(file.handle()), "w");
    QVERIFY(log);

    logErrorMessage("lost %d\n", 1);
    setErrorLogFile(log);
    logErrorMessage("Error: %s\n", "Host not found");
    setErrorLogFile(nullptr);
    logErrorMessage("lost %d\n", 2);
    fclose(log);

    file.seek(0);
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith("The following error occurred at "));
    QCOMPARE(lines.at(1), QByteArray("Error: Host not found"));
    QCOMPARE(lines.at(2), QByteArray());
}

QTEST_GUILESS_MAIN(tst_ProcessState)
#include "tst_processstate.moc"
