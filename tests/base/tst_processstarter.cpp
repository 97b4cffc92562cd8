#include "base/processstarter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Real processes through the system starter: each way a run can end, and the
// detached start that hands its input over standard input.
class TestProcessStarter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runEndings_data();
    void runEndings();
    void detachedProgramReadsItsInput();
    void installedStarterIsUsed();
};

void TestProcessStarter::runEndings_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("finished") << "sh" << QStringList{"-c", "echo out; echo err >&2; exit 3"}
                              << int(ProcessStarter::Outcome::Finished) << 3 << QByteArray("out\nerr\n");
    QTest::newRow("input is closed") << "cat" << QStringList{} << int(ProcessStarter::Outcome::Finished) << 0
                                     << QByteArray();
    QTest::newRow("no such program") << "/nonexistent/zt-program" << QStringList{}
                                     << int(ProcessStarter::Outcome::FailedToStart) << -1 << QByteArray();
    QTest::newRow("crashed") << "sh" << QStringList{"-c", "kill -SEGV $$"} << int(ProcessStarter::Outcome::Crashed)
                             << -1 << QByteArray();
    QTest::newRow("out of time") << "sleep" << QStringList{"30"} << int(ProcessStarter::Outcome::TimedOut) << -1
                                 << QByteArray();
}

void TestProcessStarter::runEndings()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    const ProcessStarter::Outcome outcome = ProcessStarter::current().run(program, arguments, 1000);
    QCOMPARE(int(outcome.kind), kind);
    if (outcome.kind == ProcessStarter::Outcome::Finished) {
        QTEST(outcome.exitCode, "exitCode");
        QTEST(outcome.output, "output");
    }
}

void TestProcessStarter::detachedProgramReadsItsInput()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("received"));
    const QByteArray input("https://server:8443|user name \n");
    QVERIFY(ProcessStarter::current().startDetached(
            QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat > \"$1.part\" && mv \"$1.part\" \"$1\""),
                                   QStringLiteral("sh"), target},
            input));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), 10000);
    QFile received(target);
    QVERIFY(received.open(QIODevice::ReadOnly));
    QCOMPARE(received.readAll(), input);
}

void TestProcessStarter::installedStarterIsUsed()
{
    struct Recorder : ProcessStarter {
        Outcome run(const QString &program, const QStringList &, int) override
        {
            ran = program;
            return {Outcome::Finished, 0, "ok"};
        }
        bool startDetached(const QString &, const QStringList &, const QByteArray &) override { return false; }
        QString ran;
    } recorder;
    ProcessStarter::install(&recorder);
    QCOMPARE(ProcessStarter::current().run(QStringLiteral("ZTgs"), {}, 10).output, QByteArray("ok"));
    QCOMPARE(recorder.ran, QStringLiteral("ZTgs"));
    ProcessStarter::install(nullptr);
    QVERIFY(&ProcessStarter::current() != &recorder);
}

QTEST_GUILESS_MAIN(TestProcessStarter)
#include "tst_processstarter.moc"
