// ZTextract run as a process, as its users run it: the usage text, option errors on
// standard error with exit code 1, errors of the work with their time-stamp line, the -e
// log, and a run against the local study server with the password from the environment.
#include "export/exportcommandline.h"
#include "studyserverfixture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

QString usageText()
{
    return ExportCommandLine::usage() + ExportCommandLine::argumentsHelp();
}

} // namespace

class tst_ZTextractCommand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outcomes_data();
    void outcomes();
    void errorLogTakesTheMessageWhileOpen();
    void exportAgainstTheServer();

private:
    // Runs the program with the words (DIR: the test's folder); the event loop keeps the
    // in-process server answering meanwhile.
    Run run(const QString &program, const QStringList &words, const QProcessEnvironment &environment);
    QProcessEnvironment cleanEnvironment() const;
    bool besideTheServer(StudyServerFixture &server, const QTemporaryDir &bin, QString *program,
                         QProcessEnvironment *environment);

    QTemporaryDir m_dir;
};

void tst_ZTextractCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QProcessEnvironment tst_ZTextractCommand::cleanEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"ZTSERVER", "ZTUSER", "ZTPASSWD"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    return environment;
}

Run tst_ZTextractCommand::run(const QString &program, const QStringList &words, const QProcessEnvironment &environment)
{
    QStringList arguments;
    for (const QString &word : words)
        arguments << QString(word).replace(QLatin1String("DIR"), m_dir.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    Run result;
    result.exitCode = process.exitCode();
    result.status = process.exitStatus();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Starts the server and puts the program in a folder of its own with the server's authority
// as CA.pem beside it (a link to the program, a copy where links cannot be made); the
// login goes in the environment.
bool tst_ZTextractCommand::besideTheServer(StudyServerFixture &server, const QTemporaryDir &bin, QString *program,
                                           QProcessEnvironment *environment)
{
    if (!server.start() || !bin.isValid())
        return false;
    *program = bin.filePath(QStringLiteral("ZTextract"));
    if (::link(ZT_EXTRACT_BIN, QFile::encodeName(*program).constData()) != 0
        && !QFile::copy(QStringLiteral(ZT_EXTRACT_BIN), *program))
        return false;
    if (!QFile::copy(server.caPath(), bin.filePath(QStringLiteral("CA.pem"))))
        return false;
    *environment = cleanEnvironment();
    environment->insert(QStringLiteral("ZTSERVER"), server.host());
    environment->insert(QStringLiteral("ZTUSER"), server.userName());
    environment->insert(QStringLiteral("ZTPASSWD"), server.password());
    return true;
}

void tst_ZTextractCommand::outcomes_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrStart"); // "USAGE": the usage text, whole
    QTest::addColumn<QString>("stderrHas");

    const QStringList login{"-S", "127.0.0.1:1", "-U", "u", "-C", "p"};
    QTest::newRow("no words") << QStringList{} << 0 << "USAGE" << "";
    QTest::newRow("only a study number") << QStringList{"254"} << 0 << "USAGE" << "";
    QTest::newRow("-u anywhere") << QStringList{"-c", "-j", "-u", "254"} << 0 << "USAGE" << "";
    QTest::newRow("conflicting date forms") << login + QStringList{"-c", "-j", "-Pnum", "1", "-", "254"} << 1
                                            << "Error: conflict option '-c' and '-j'.\n" << "";
    QTest::newRow("unknown option") << login + QStringList{"-Q", "254"} << 1 << "Error: " << "";
    QTest::newRow("no user in the environment") << QStringList{"-Pnum", "1", "-", "254"} << 1
                                                << "The following error occurred at "
                                                << "Error: unable to read username from environment.\n";
    QTest::newRow("error log that cannot be made")
        << login + QStringList{"-e", "/nonexistent/folder/err.log", "-Pnum", "1", "-", "254"} << 1
        << "The following error occurred at " << "Error: unable to write to file '/nonexistent/folder/err.log'.\n";
    QTest::newRow("server that does not answer")
        << login + QStringList{"-e", "DIR/closed.log", "-Pnum", "1", "-", "254"} << 1
        << "The following error occurred at " << "Error: ";
}

void tst_ZTextractCommand::outcomes()
{
    QFETCH(QStringList, words);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrStart);
    QFETCH(QString, stderrHas);
    const Run result = run(QStringLiteral(ZT_EXTRACT_BIN), words, cleanEnvironment());
    QCOMPARE(result.status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, exitCode);
    const QString err = QString::fromLocal8Bit(result.err);
    if (stderrStart == QLatin1String("USAGE"))
        QCOMPARE(err, usageText());
    else
        QVERIFY2(err.startsWith(stderrStart), qPrintable(err));
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
    QVERIFY(result.out.isEmpty());
    // A run that ended with its -e log closed and empty leaves no log.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("closed.log"))));
}

// A failure of the shared values leaves the -e log open: the last message goes there.
void tst_ZTextractCommand::errorLogTakesTheMessageWhileOpen()
{
    StudyServerFixture server(StudyServerFixture::StatefulWithRecords);
    QTemporaryDir bin(QStringLiteral(ZT_TEST_BIN_DIR "/ztextract-XXXXXX"));
    QString program;
    QProcessEnvironment environment;
    QVERIFY(besideTheServer(server, bin, &program, &environment));
    const Run result = run(program, {"-e", "DIR/alias.log", "-alias", "nobody", "-Pnum", "2", "-", "254"}, environment);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, QByteArray());
    QFile log(m_dir.filePath(QStringLiteral("alias.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY2(text.startsWith("The following error occurred at "), text.constData());
    QVERIFY2(text.endsWith("Error: subject alias 'nobody' not exist\n"), text.constData());
}

// The main job's shape: the password from the environment, never on the command line.
void tst_ZTextractCommand::exportAgainstTheServer()
{
    StudyServerFixture server(StudyServerFixture::StatefulWithRecords);
    QTemporaryDir bin(QStringLiteral(ZT_TEST_BIN_DIR "/ztextract-XXXXXX"));
    QString program;
    QProcessEnvironment environment;
    QVERIFY(besideTheServer(server, bin, &program, &environment));

    const Run listing = run(program, {"-listplates", "all", "254"}, environment);
    QCOMPARE(listing.exitCode, 0);
    QCOMPARE(listing.out, QByteArray("001 002 003 004 005 006 \n"));

    const Run plate = run(program, {"-Pnum", "2", "-h", "-", "254"}, environment);
    QCOMPARE(plate.exitCode, 0);
    const QList<QByteArray> lines = plate.out.split('\n');
    QVERIFY(lines.size() > 5);
    QVERIFY(lines.at(0).startsWith("ZTstatus2|ZTvalid2|"));
    QVERIFY(lines.at(1).startsWith("1|1|0000/0000000|254|2|1|1001|2026/03/09|"));

    const Run book = run(program, {"-Pnum", "all", "-h", "-x", "-o", "DIR/demo.xlsx", "254"}, environment);
    QCOMPARE(book.exitCode, 0);
    QCOMPARE(book.err, QByteArray());
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("demo.xlsx"))));
}

QTEST_GUILESS_MAIN(tst_ZTextractCommand)
#include "tst_ztextractcommand.moc"
