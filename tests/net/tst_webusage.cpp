#include "net/storelocation.h"
#include "net/webusage.h"

#include "sqlitecli.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

class TestWebUsage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void logins_data();
    void logins();
    void serversOfALogin_data();
    void serversOfALogin();
    void mailToIsExact();
    void usageIsRecorded();
    void openCreatesOnlyMissingTables();
    void openFailures();
    void defaultFolderFollowsTheOverride();

private:
    QString folder() const { return m_dir->filePath(QStringLiteral("Nimbrel")); }
    QString dbPath() const { return folder() + QStringLiteral("/iZTportal.db"); }
    // Opens the registry on a file that holds the sample servers.
    void openSeeded(WebUsage &registry);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWebUsage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestWebUsage::openSeeded(WebUsage &registry)
{
    QVERIFY(registry.open(folder(), QStringLiteral("iZTportal.db")));
    bool ok = false;
    SqliteCli::query(dbPath(),
                     "INSERT INTO IZTSERVER (Server, MailTo) VALUES "
                     "('login1@server1', 'one@example.org'), ('login2@server1', 'two@example.org'), "
                     "('login1@server2', 'three@example.org'), ('nologin', NULL), "
                     "('a_b@host_1', 'under@example.org'), ('axb@hostx1', 'x@example.org'), "
                     "('pct@50%off', 'pct@example.org'), ('pct@50xoff', 'nopct@example.org')",
                     &ok);
    QVERIFY(ok);
}

void TestWebUsage::logins_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("logins");

    QTest::newRow("server1") << "server1" << QStringList { "login1", "login2" };
    QTest::newRow("letter case ignored") << "SERVER1" << QStringList { "login1", "login2" };
    QTest::newRow("underscore is literal") << "host_1" << QStringList { "a_b" };
    QTest::newRow("percent is literal") << "50%off" << QStringList { "pct" };
    QTest::newRow("unknown") << "server3" << QStringList {};
    QTest::newRow("all") << "" << QStringList { "login1", "login2", "login1", "nologin", "a_b", "axb", "pct", "pct" };
}

void TestWebUsage::logins()
{
    QFETCH(QString, server);
    QFETCH(QStringList, logins);

    WebUsage registry;
    openSeeded(registry);
    QStringList found = registry.serverLogins(server);
    if (server.isEmpty()) {
        found.sort();
        logins.sort();
    }
    QCOMPARE(found, logins);
    QVERIFY(registry.lastError.isEmpty());
}

void TestWebUsage::serversOfALogin_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QStringList>("servers");

    QTest::newRow("login1") << "login1" << QStringList { "server1", "server2" };
    QTest::newRow("underscore is literal") << "a_b" << QStringList { "host_1" };
    QTest::newRow("all, each once, never a value without @") << ""
            << QStringList { "50%off", "50xoff", "host_1", "hostx1", "server1", "server2" };
}

void TestWebUsage::serversOfALogin()
{
    QFETCH(QString, login);
    QFETCH(QStringList, servers);

    WebUsage registry;
    openSeeded(registry);
    QStringList found = registry.loginServers(login);
    found.sort();
    QCOMPARE(found, servers);
}

void TestWebUsage::mailToIsExact()
{
    WebUsage registry;
    openSeeded(registry);
    QCOMPARE(registry.mailTo("server1", "login2"), QStringLiteral("two@example.org"));
    QVERIFY(registry.mailTo("SERVER1", "login1").isEmpty());
    QVERIFY(registry.mailTo("host%", "a_b").isEmpty());
}

void TestWebUsage::usageIsRecorded()
{
    WebUsage registry;
    QVERIFY(!registry.addUsage("server1", "login1"));
    QVERIFY(registry.lastError.isEmpty());

    QVERIFY(registry.open(folder(), QStringLiteral("iZTportal.db")));
    QVERIFY(!registry.addUsage("server1", ""));
    QCOMPARE(registry.lastError, QStringLiteral("Error: server and login must be speicfied."));
    QVERIFY2(registry.addUsage("server1", "o'neil"), qPrintable(registry.lastError));

    const QStringList rows = SqliteCli::query(dbPath(), "SELECT Server, Login, Process, length(LoginTime) FROM IZTUSAGE");
    QCOMPARE(rows, QStringList { QStringLiteral("server1|o'neil|%1|19").arg(QCoreApplication::applicationPid()) });
}

void TestWebUsage::openCreatesOnlyMissingTables()
{
    QVERIFY(QDir().mkpath(folder()));
    bool ok = false;
    SqliteCli::query(dbPath(), "CREATE TABLE IZTSERVER (Server TEXT PRIMARY KEY, MailTo TEXT, Extra1 TEXT, "
                               "Extra2 TEXT, Extra3 TEXT, Extra4 TEXT); "
                               "INSERT INTO IZTSERVER (Server) VALUES ('kept@server')",
                     &ok);
    QVERIFY(ok);

    WebUsage registry;
    QVERIFY2(registry.open(folder(), QStringLiteral("iZTportal.db")), qPrintable(registry.lastError));
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
             (QStringList { "IZTSERVER", "IZTUSAGE" }));
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT Server FROM IZTSERVER"), QStringList { "kept@server" });
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT sql FROM sqlite_master WHERE name='IZTUSAGE'"),
             QStringList { "CREATE TABLE IZTUSAGE (Server TEXT NOT NULL, Login TEXT NOT NULL, LoginTime TEXT, "
                           "Use TEXT, Process INTEGER, Extra1 TEXT, Extra2 TEXT, Extra3 TEXT, Extra4 TEXT)" });
}

void TestWebUsage::openFailures()
{
    WebUsage registry;
    QVERIFY(!registry.open(QString(), QStringLiteral("iZTportal.db")));
    QCOMPARE(registry.lastError, QStringLiteral("Error: path and DB name must be specified."));

    QFile blocker(folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!registry.open(folder() + QStringLiteral("/sub"), QStringLiteral("iZTportal.db")));
    QCOMPARE(registry.lastError, QStringLiteral("Error: unable to create path:<br>%1/sub").arg(folder()));
    QVERIFY(registry.serverLogins(QString()).isEmpty());
}

void TestWebUsage::defaultFolderFollowsTheOverride()
{
    StoreLocation::setRootOverride(m_dir->path());
    const QString resolved = WebUsage::defaultFolder();
    StoreLocation::setRootOverride(QString());
    QCOMPARE(resolved, m_dir->filePath(QStringLiteral("system/Nimbrel")));
    QVERIFY(WebUsage::defaultFolder().endsWith(QLatin1String("/Nimbrel")));
}

QTEST_GUILESS_MAIN(TestWebUsage)
#include "tst_webusage.moc"
