#include "studyserverfixture.h"
#include "testdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The two programs of the main job, run as the demo runs them: the study server from its
// command line, and the demo client logging in through the client library.
class tst_DemoPrograms : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loginLoadsTheStudyThroughTheConsoleSession();
    void loginRefusals_data();
    void loginRefusals();
    void savedPasswordLogsIn();
    void commandLinePasswordIsWiped();
    void serverRefusesBadCommandLines_data();
    void serverRefusesBadCommandLines();

private:
    bool startServer(const QStringList &extraArguments = {});
    QString serverText() const;
    QProcessEnvironment clientEnvironment(const QString &password) const;
    static int runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                          QByteArray *output, const QByteArray &input = {});
    int runClient(const QString &password, QByteArray *output);

    QTemporaryDir m_work;
    QProcess m_server;
    QString m_password = QStringLiteral("Demo2pass9");
};

void tst_DemoPrograms::init()
{
    QVERIFY(m_work.isValid());
    QFile::remove(m_work.filePath(QStringLiteral("port")));
    QFile users(m_work.filePath(QStringLiteral("users")));
    QVERIFY(users.open(QIODevice::WriteOnly));
    users.write("demo:" + m_password.toUtf8() + '\n');
    users.close();
    QVERIFY(users.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
}

void tst_DemoPrograms::cleanup()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
    }
}

bool tst_DemoPrograms::startServer(const QStringList &extraArguments)
{
    const QString clientDir = QFileInfo(QStringLiteral(ZT_DEMO_BIN)).absolutePath();
    QStringList arguments = {QStringLiteral("--port-file"), m_work.filePath(QStringLiteral("port")),
                             QStringLiteral("--users"), m_work.filePath(QStringLiteral("users")),
                             QStringLiteral("--ca-dir"), clientDir,
                             TestData::sourcePath(QStringLiteral("studyserver/studies/demo"))};
    arguments += extraArguments;
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(QStringLiteral(ZT_STUDYSERVER_BIN), arguments);
    if (!m_server.waitForStarted())
        return false;
    return QTest::qWaitFor([this] {
        return QFileInfo(m_work.filePath(QStringLiteral("port"))).size() > 0
            || m_server.state() == QProcess::NotRunning;
    }, 30000) && m_server.state() == QProcess::Running;
}

QString tst_DemoPrograms::serverText() const
{
    QFile portFile(m_work.filePath(QStringLiteral("port")));
    if (!portFile.open(QIODevice::ReadOnly))
        return {};
    return QStringLiteral("127.0.0.1:") + QString::fromLatin1(portFile.readAll().trimmed());
}

QProcessEnvironment tst_DemoPrograms::clientEnvironment(const QString &password) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ZTSERVER"));
    environment.remove(QStringLiteral("ZTUSER"));
    environment.remove(QStringLiteral("ZTPASSWD"));
    // The saved passwords of this test only.
    environment.insert(QStringLiteral("HOME"), m_work.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_work.filePath(QStringLiteral("home/.config")));
    if (!password.isNull()) {
        environment.insert(QStringLiteral("ZTSERVER"), serverText());
        environment.insert(QStringLiteral("ZTUSER"), QStringLiteral("demo"));
        environment.insert(QStringLiteral("ZTPASSWD"), password);
    }
    return environment;
}

int tst_DemoPrograms::runProgram(const QString &program, const QStringList &arguments,
                                 const QProcessEnvironment &environment, QByteArray *output, const QByteArray &input)
{
    QProcess client;
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(program, arguments);
    if (!client.waitForStarted())
        return -1;
    client.write(input);
    client.closeWriteChannel();
    if (!client.waitForFinished(60000))
        return -1;
    *output = client.readAll();
    return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
}

int tst_DemoPrograms::runClient(const QString &password, QByteArray *output)
{
    return runProgram(QStringLiteral(ZT_DEMO_BIN), {QStringLiteral("254")}, clientEnvironment(password), output);
}

void tst_DemoPrograms::loginLoadsTheStudyThroughTheConsoleSession()
{
    QVERIFY(startServer());
    QByteArray output;
    QCOMPARE(runClient(m_password, &output), 0);
    QVERIFY2(output.contains("Logged in: server version 5.11.2"), output.constData());
    QVERIFY2(output.contains("Study 254 \"Demo Study\": "), output.constData());
    QVERIFY2(output.contains("  plate 002  "), output.constData());
    QVERIFY2(output.contains("Record of subject 1001, visit 1, plate 2: 1|1|0000/0000000|254|2|1|1001|"),
             output.constData());
    QVERIFY2(output.contains("Query on its weight field: Please confirm the weight"), output.constData());
    QVERIFY2(output.contains("Visits of subject 1001 with plate 2: 1,10"), output.constData());
    QVERIFY2(output.contains("Logged out.\nDone."), output.constData());

    m_server.terminate();
    QVERIFY(m_server.waitForFinished(10000));
    const QByteArray printed = m_server.readAll();
    QVERIFY(printed.contains("cmd=authorize"));
    QVERIFY(printed.contains("password=***"));
    QVERIFY(!printed.contains(m_password.toUtf8().toBase64(QByteArray::Base64UrlEncoding
                                                           | QByteArray::OmitTrailingEquals)));
}

void tst_DemoPrograms::loginRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("password"); // null: nothing in the environment
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("usage");

    QTest::newRow("wrong password") << QStringList{"254"} << "Wrong2pass9" << QByteArray("Error: Authorization Failed\n")
                                    << false;
    QTest::newRow("study not on the server") << QStringList{"999"} << m_password
                                             << QByteArray("Error: Study not found or no permission\n") << false;
    QTest::newRow("no user in the environment")
            << QStringList{"254"} << QString() << QByteArray("Error: unable to read username from environment.\n") << true;
    QTest::newRow("server without user") << QStringList{"-S", "%server", "254"} << QString()
                                         << QByteArray("Error: server and user name are required.\n") << false;
    QTest::newRow("no saved password") << QStringList{"-S", "%server", "-U", "demo", "254"} << QString()
                                       << QByteArray("Error: unable to read user authentication.\n") << false;
    QTest::newRow("no study number") << QStringList{"-U", "demo"} << QString()
                                     << QByteArray("Error: a study number is required.\n") << true;
    QTest::newRow("option without value") << QStringList{"254", "-C"} << QString()
                                          << QByteArray("Error: option -C needs a value.\n") << true;
}

void tst_DemoPrograms::loginRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(QByteArray, message);
    QFETCH(bool, usage);
    QVERIFY(startServer());
    arguments.replaceInStrings(QStringLiteral("%server"), serverText());
    QByteArray output;
    QCOMPARE(runProgram(QStringLiteral(ZT_DEMO_BIN), arguments, clientEnvironment(password), &output), 1);
    QVERIFY2(output.contains(message), output.constData());
    QCOMPARE(output.contains("Usage: ZTdemo"), usage);
}

// The password saved with ZTkeyring for a server with a port logs the demo in.
void tst_DemoPrograms::savedPasswordLogsIn()
{
    QVERIFY(startServer());
    const QString account = serverText() + QStringLiteral(":demo");
    QByteArray output;
    QCOMPARE(runProgram(QStringLiteral(ZT_KEYRING_BIN), {QStringLiteral("-add"), account}, clientEnvironment(QString()),
                        &output, m_password.toUtf8() + '\n' + m_password.toUtf8() + '\n'),
             0);
    QVERIFY2(output.contains(account.toUtf8() + " added"), output.constData());
    QCOMPARE(runProgram(QStringLiteral(ZT_DEMO_BIN), {QStringLiteral("-S"), serverText(), QStringLiteral("-U"),
                                                      QStringLiteral("demo"), QStringLiteral("254")},
                        clientEnvironment(QString()), &output),
             0);
    QVERIFY2(output.contains("Done."), output.constData());
}

// A password given with -C is gone from the process list while the program runs.
void tst_DemoPrograms::commandLinePasswordIsWiped()
{
    StudyServerFixture fixture;
    QVERIFY2(fixture.start(), qPrintable(fixture.errorString()));
    QVERIFY(!fixture.ca().writeCaPem(QFileInfo(QStringLiteral(ZT_DEMO_BIN)).absolutePath()).isEmpty());
    // The login waits long enough for the process list to be read.
    fixture.script(QStringLiteral("authorize"), ScriptedReply::error(403, "Authorization Failed").delayed(3000));
    const QString secret = QStringLiteral("Cmdline7secret");
    QProcess client;
    client.setProcessEnvironment(clientEnvironment(QString()));
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(ZT_DEMO_BIN), {QStringLiteral("-S"), fixture.host(), QStringLiteral("-U"),
                                               fixture.userName(), QStringLiteral("-C"), secret, QStringLiteral("254")});
    QVERIFY(client.waitForStarted());
    const QString cmdline = QStringLiteral("/proc/%1/cmdline").arg(client.processId());
    QByteArray seen;
    QVERIFY(QTest::qWaitFor([&] {
        QFile file(cmdline);
        if (file.open(QIODevice::ReadOnly))
            seen = file.readAll();
        return !fixture.requests(QStringLiteral("authorize")).isEmpty() || client.state() == QProcess::NotRunning;
    }, 30000));
    const QByteArray wiped = QByteArray("-C") + '\0' + QByteArray(secret.size(), 'x') + '\0';
    QVERIFY2(seen.contains(wiped), seen.replace('\0', ' ').constData());
    QVERIFY(!seen.contains(secret.toUtf8()));
    QVERIFY(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 30000));
    QCOMPARE(client.exitCode(), 1);
}

void tst_DemoPrograms::serverRefusesBadCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no study folder") << QStringList{QStringLiteral("--port"), QStringLiteral("0")}
                                     << QByteArray("name at least one study folder");
    QTest::newRow("port out of range") << QStringList{QStringLiteral("--port"), QStringLiteral("70000"),
                                                      QStringLiteral("somewhere")}
                                       << QByteArray("--port needs a number");
    QTest::newRow("missing study folder") << QStringList{QStringLiteral("/nonexistent/study")}
                                          << QByteArray("does not exist");
    QTest::newRow("user without password") << QStringList{QStringLiteral("--user"), QStringLiteral("anna"),
                                                          QStringLiteral("somewhere")}
                                           << QByteArray("ZTSTUDYSERVER_PASSWORD");
}

void tst_DemoPrograms::serverRefusesBadCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ZTSTUDYSERVER_PASSWORD"));
    server.setProcessEnvironment(environment);
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(QStringLiteral(ZT_STUDYSERVER_BIN), arguments);
    QVERIFY(server.waitForFinished(30000));
    QCOMPARE(server.exitCode(), 1);
    const QByteArray output = server.readAll();
    QVERIFY2(output.contains(message), output.constData());
}

QTEST_GUILESS_MAIN(tst_DemoPrograms)
#include "tst_demoprograms.moc"
