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
    void loginStudyListAndFiles();
    void wrongPasswordEndsWithTheReasonPhrase();
    void serverRefusesBadCommandLines_data();
    void serverRefusesBadCommandLines();

private:
    bool startServer(const QStringList &extraArguments = {});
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

int tst_DemoPrograms::runClient(const QString &password, QByteArray *output)
{
    QFile portFile(m_work.filePath(QStringLiteral("port")));
    if (!portFile.open(QIODevice::ReadOnly))
        return -1;
    const QString port = QString::fromLatin1(portFile.readAll().trimmed());
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZTSERVER"), QStringLiteral("127.0.0.1:") + port);
    environment.insert(QStringLiteral("ZTUSER"), QStringLiteral("demo"));
    environment.insert(QStringLiteral("ZTPASSWD"), password);
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(ZT_DEMO_BIN), {});
    if (!client.waitForFinished(60000))
        return -1;
    *output = client.readAll();
    return client.exitCode();
}

void tst_DemoPrograms::loginStudyListAndFiles()
{
    QVERIFY(startServer());
    QByteArray output;
    QCOMPARE(runClient(m_password, &output), 0);
    QVERIFY2(output.contains("254  Demo Study  available"), output.constData());
    QVERIFY2(output.contains("Study package: 24 files"), output.constData());
    QVERIFY2(output.contains("nimbrel/setup"), output.constData());
    QVERIFY2(output.contains("nimbrel/server.config"), output.constData());
    QVERIFY2(output.contains("permissions: Study Coordinator, read-write)"), output.constData());
    QVERIFY2(output.contains("nimbrel/translations"), output.constData());

    m_server.terminate();
    QVERIFY(m_server.waitForFinished(10000));
    const QByteArray printed = m_server.readAll();
    QVERIFY(printed.contains("cmd=authorize"));
    QVERIFY(printed.contains("password=***"));
    QVERIFY(!printed.contains(m_password.toUtf8().toBase64(QByteArray::Base64UrlEncoding
                                                           | QByteArray::OmitTrailingEquals)));
}

void tst_DemoPrograms::wrongPasswordEndsWithTheReasonPhrase()
{
    QVERIFY(startServer());
    QByteArray output;
    QCOMPARE(runClient(QStringLiteral("Wrong2pass9"), &output), 1);
    QVERIFY2(output.contains("Login failed: 403 Authorization Failed"), output.constData());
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
