#include "net/imgsetting.h"
#include "net/lutsetting.h"
#include "net/proxysetting.h"
#include "net/serversetting.h"
#include "net/settingsfile.h"
#include "net/storelocation.h"
#include "net/studysetting.h"
#include "net/ztsqlite.h"

#include "sqlitecli.h"
#include "unixmode.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void newFileIsPrivateWithEveryTable();
    void olderFileGainsMissingColumns();
    void unusableFolderIsAWarning();
    void firstVisitKeepsDefaults();
    void studyRoundTrip_data();
    void studyRoundTrip();
    void studyNeedsServerLoginAndStudy();
    void reviewSizes_data();
    void reviewSizes();
    void metaWins_data();
    void metaWins();
    void historyTexts();
    void perLoginChoices();
    void goneDatabaseIsIgnored();

private:
    QString folder() const { return m_dir->filePath(QStringLiteral("ZTbrowse_db")); }
    QString dbPath() const { return folder() + QStringLiteral("/ZTbrowse.db"); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettings::newFileIsPrivateWithEveryTable()
{
    StoreLocation::setRootOverride(m_dir->path());
    SettingsFile file;
    const bool opened = file.open();
    StoreLocation::setRootOverride(QString());
    QVERIFY2(opened, qPrintable(file.warning()));
    QCOMPARE(file.database()->path(), dbPath());
    QCOMPARE(unixMode(folder()), 0700);
    QCOMPARE(unixMode(dbPath()), 0600);
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
             (QStringList { "IMGPREF", "IZTPREF", "LUTPREF", "LVLIST", "PRXHISTORY", "ROUTERPREF", "SVRHISTORY" }));
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT group_concat(name || ' ' || type, ',') FROM pragma_table_info('LVLIST')"),
             QStringList { "Server TEXT,Login TEXT,Study NUMBER,Name TEXT,Pmid NUMBER,Desc TEXT,Data TEXT" });
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT group_concat(name, ',') FROM pragma_table_info('ROUTERPREF') WHERE pk > 0"),
             QStringList { "Server,Login" });
    const QStringList columns = SqliteCli::query(dbPath(), "SELECT name || ' ' || type FROM pragma_table_info('IZTPREF')");
    QCOMPARE(columns.size(), 3 + 44);
    QCOMPARE(columns.first(), QStringLiteral("Server TEXT"));
    QCOMPARE(columns.at(3), QStringLiteral("StudyNum INTEGER"));
    QCOMPARE(columns.last(), QStringLiteral("Language TEXT"));
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT group_concat(name) FROM pragma_table_info('IZTPREF') WHERE pk > 0"),
             QStringList { "Server,Login,Study" });
}

// A settings file from a version before the later columns: opening it adds them,
// keeps its rows, and the added values read as empty, not as defaults.
void TestSettings::olderFileGainsMissingColumns()
{
    QVERIFY(QDir().mkpath(folder()));
    bool ok = false;
    SqliteCli::query(dbPath(),
                     "CREATE TABLE iztpref (Server TEXT NOT NULL, Login TEXT NOT NULL, Study INTEGER NOT NULL, "
                     "StudyNum INTEGER, Preference INTEGER, Preference2 INTEGER, PreferLock INTEGER, Timeout INTEGER, "
                     "Logout INTEGER, LogoutTime TEXT, Window INTEGER, Xpos INTEGER, Ypos INTEGER, Width INTEGER, "
                     "Height INTEGER, Record TEXT, Query INTEGER, QuerySite INTEGER, Reason INTEGER, ReasonSite INTEGER, "
                     "Traverse INTEGER, SessionDays INTEGER, Uncommitted INTEGER, FaxSelect TEXT, DrfPath TEXT, "
                     "LastReport TEXT, BinderState INTEGER, ReviewSplit INTEGER, BkgdType TEXT, ReportFont TEXT, "
                     "ReviewSize TEXT, ECRFBG TEXT, PRIMARY KEY (Server, Login, Study)); "
                     "INSERT INTO iztpref (Server, Login, Study, Width, Height, Record, ReviewSize, ECRFBG) "
                     "VALUES ('srv', 'amy', 3, 1024, 768, '1|2|3', '1,2|3,4|5,6', '#101010'); "
                     "CREATE TABLE SVRHISTORY (Key INTEGER PRIMARY KEY, Server TEXT); "
                     "INSERT INTO SVRHISTORY VALUES (0, 'old|servers')",
                     &ok);
    QVERIFY(ok);

    SettingsFile file;
    QVERIFY(file.open(folder()));
    const QStringList columns = SqliteCli::query(dbPath(), "SELECT name || ' ' || type FROM pragma_table_info('iztpref')");
    QCOMPARE(columns.size(), 3 + 44);
    QVERIFY(columns.contains("DefaultView INTEGER"));
    QVERIFY(columns.contains("Language TEXT"));
    QVERIFY2(!columns.contains("eCrfBg TEXT"), "a column present in other letter case is not added again");
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
             (QStringList { "IMGPREF", "LUTPREF", "LVLIST", "PRXHISTORY", "ROUTERPREF", "SVRHISTORY", "iztpref" }));

    StudySetting setting(QStringLiteral("srv"), QStringLiteral("amy"), QStringLiteral("Study"), 3);
    setting.setDatabase(file.database());
    setting.load();
    QCOMPARE(setting.width, 1024);
    QCOMPARE(setting.record, QStringLiteral("1|2|3"));
    QCOMPARE(setting.reviewSize(1), QSize(3, 4));
    QCOMPARE(setting.eCrfBg, QStringLiteral("#101010"));
    QCOMPARE(setting.defaultView, 0);
    QCOMPARE(setting.sessionDays, 0);
    QVERIFY(setting.language.isEmpty());

    setting.language = QStringLiteral("fr");
    setting.save();
    StudySetting again(QStringLiteral("srv"), QStringLiteral("amy"), QString(), 3);
    again.setDatabase(file.database());
    again.load();
    QCOMPARE(again.language, QStringLiteral("fr"));
    QCOMPARE(again.width, 1024);

    ServerSetting servers;
    servers.setDatabase(file.database());
    servers.load();
    QCOMPARE(servers.servers(), QStringLiteral("old|servers"));

    // Opening again changes nothing more.
    SettingsFile reopened;
    QVERIFY(reopened.open(folder()));
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT count(*) FROM pragma_table_info('iztpref')"), QStringList { "47" });
}

void TestSettings::unusableFolderIsAWarning()
{
    QFile blocker(folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsFile file;
    QVERIFY(!file.open(folder() + QStringLiteral("/sub")));
    QVERIFY(!file.database());
    QCOMPARE(file.warning(),
             QStringLiteral("Warning: unable to make path:<br>%1/sub<br><br>It is possible to continue to run ZTbrowse, "
                            "but preference settings will not be saved.").arg(folder()));
}

void TestSettings::firstVisitKeepsDefaults()
{
    SettingsFile file;
    QVERIFY(file.open(folder()));
    StudySetting setting(QStringLiteral("srv"), QStringLiteral("amy"), QStringLiteral("Study"), 3);
    setting.setDatabase(file.database());
    setting.load();
    QCOMPARE(setting.width, 800);
    QCOMPARE(setting.height, 660);
    QCOMPARE(setting.reviewSizes, QStringLiteral("780,600|780,600|780,600"));
    QCOMPARE(setting.eCrfBg, QStringLiteral("#EAEAE1"));
    QCOMPARE(setting.defaultView, 2);
    QCOMPARE(setting.sessionDays, 15);
    QCOMPARE(setting.query, 1);
    QCOMPARE(setting.reason, 1);
    QCOMPARE(setting.preference, 0x500174);
    QCOMPARE(setting.preference2, 0x110);
}

void TestSettings::studyRoundTrip_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("login");

    QTest::newRow("plain") << "study.example.org" << "amy";
    QTest::newRow("quote in the login") << "study.example.org" << "o'neil";
    QTest::newRow("quote and percent in the server") << "it's 100%_here" << "amy";
}

void TestSettings::studyRoundTrip()
{
    QFETCH(QString, server);
    QFETCH(QString, login);

    SettingsFile file;
    QVERIFY(file.open(folder()));
    StudySetting saved(server, login, QStringLiteral("Study"), 254);
    saved.setDatabase(file.database());
    saved.width = 1280;
    saved.logout = 3;
    saved.logoutTime = QStringLiteral("Thu Dec 17 19:00:00 2026");
    saved.record = QStringLiteral("1001|2|5");
    saved.auditRect = QStringLiteral("10|20|300|400|1");
    saved.language = QStringLiteral("de");
    saved.docPanelMode = 1;
    saved.save();

    StudySetting other(server, login + QLatin1Char('x'), QString(), 254);
    other.setDatabase(file.database());
    other.load();
    QCOMPARE(other.width, 800);

    StudySetting loaded(server, login, QString(), 254);
    loaded.setDatabase(file.database());
    loaded.load();
    QCOMPARE(loaded.width, 1280);
    QCOMPARE(loaded.logout, 3);
    QCOMPARE(loaded.logoutTime, saved.logoutTime);
    QCOMPARE(loaded.record, saved.record);
    QCOMPARE(loaded.auditRect, saved.auditRect);
    QCOMPARE(loaded.language, QStringLiteral("de"));
    QCOMPARE(loaded.docPanelMode, 1);
    QCOMPARE(loaded.sessionDays, 15);
    QCOMPARE(loaded.eCrfBg, QStringLiteral("#EAEAE1"));

    QCOMPARE(SqliteCli::query(dbPath(), "SELECT Server || '/' || Login || '/' || Study || '/' || Width FROM IZTPREF"),
             QStringList { QStringLiteral("%1/%2/254/1280").arg(server, login) });
}

void TestSettings::studyNeedsServerLoginAndStudy()
{
    SettingsFile file;
    QVERIFY(file.open(folder()));
    const QList<StudySetting *> incomplete {
        new StudySetting(QString(), QStringLiteral("amy"), QString(), 1),
        new StudySetting(QStringLiteral("srv"), QString(), QString(), 1),
        new StudySetting(QStringLiteral("srv"), QStringLiteral("amy"), QString(), -1),
    };
    for (StudySetting *setting : incomplete) {
        setting->setDatabase(file.database());
        setting->save();
    }
    qDeleteAll(incomplete);
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT count(*) FROM IZTPREF"), QStringList { "0" });
}

void TestSettings::reviewSizes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<QString>("afterSet");

    const QSize d(780, 600);
    QTest::newRow("empty") << "" << QList<QSize> { d, d, d } << 1 << QSize(500, 400)
                           << "780,600|500,400|780,600";
    QTest::newRow("invalid size resets a malformed text only")
            << "1,2" << QList<QSize> { QSize(1, 2), d, d } << 0 << QSize(0, 400) << "780,600|780,600|780,600";
    QTest::newRow("invalid size keeps a good text")
            << "1,2|3,4|5,6" << QList<QSize> { QSize(1, 2), QSize(3, 4), QSize(5, 6) } << 2 << QSize(-1, 9)
            << "1,2|3,4|5,6";
    QTest::newRow("last entry") << "1,2|3,4|5,6" << QList<QSize> { QSize(1, 2), QSize(3, 4), QSize(5, 6) } << 2
                                << QSize(7, 8) << "1,2|3,4|7,8";
    QTest::newRow("not numbers, zero and negative read as default")
            << "a,b|0,4|5,-6" << QList<QSize> { d, d, d } << 0 << QSize(9, 9) << "9,9|0,4|5,-6";
}

void TestSettings::reviewSizes()
{
    QFETCH(QString, stored);
    QFETCH(QList<QSize>, sizes);
    QFETCH(int, index);
    QFETCH(QSize, newSize);
    QFETCH(QString, afterSet);

    StudySetting setting;
    setting.reviewSizes = stored;
    for (int i = 0; i < 3; ++i)
        QCOMPARE(setting.reviewSize(i), sizes.at(i));
    setting.setReviewSize(index, newSize);
    QCOMPARE(setting.reviewSizes, afterSet);
}

void TestSettings::metaWins_data()
{
    QTest::addColumn<QString>("metaWins");
    QTest::addColumn<int>("list");

    QTest::newRow("empty") << "" << 1;
    QTest::newRow("list off") << "List:0|Data:1|Fax:1" << 0;
    QTest::newRow("list later in the text") << "Data:1|List:4" << 4;
    QTest::newRow("not a number") << "List:x|Data:1" << 0;
}

void TestSettings::metaWins()
{
    QFETCH(QString, metaWins);
    QFETCH(int, list);

    StudySetting setting;
    setting.metaWins = metaWins;
    QCOMPARE(setting.metaWinsList(), list);
    setting.setMetaWins(list, 1, 1);
    QCOMPARE(setting.metaWins, QStringLiteral("List:%1|Data:1|Fax:1").arg(list));
}

void TestSettings::historyTexts()
{
    SettingsFile file;
    QVERIFY(file.open(folder()));
    const QString history = QStringLiteral("a.example.org|b.example.org||it's|%_");
    {
        ServerSetting servers;
        servers.setDatabase(file.database());
        servers.setServers(history);
        servers.save();
        ProxySetting proxy;
        proxy.setDatabase(file.database());
        proxy.setProxy(QStringLiteral("ZTPROXY:proxy.example.org:3128"));
        proxy.save();
    }
    ServerSetting servers;
    servers.setDatabase(file.database());
    servers.setServers(QStringLiteral("unsaved"));
    servers.load();
    QCOMPARE(servers.servers(), history);
    ProxySetting proxy;
    proxy.setDatabase(file.database());
    proxy.load();
    QCOMPARE(proxy.proxy(), QStringLiteral("ZTPROXY:proxy.example.org:3128"));
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT count(*) FROM SVRHISTORY"), QStringList { "1" });
}

void TestSettings::perLoginChoices()
{
    SettingsFile file;
    QVERIFY(file.open(folder()));
    {
        LutSetting lut(QStringLiteral("amy"));
        lut.setDatabase(file.database());
        lut.matchAny = 2;
        lut.save();
        ImgSetting img(QStringLiteral("amy"), QStringLiteral("srv"));
        img.setDatabase(file.database());
        img.isHD = 1;
        img.save();
    }
    LutSetting lut(QStringLiteral("amy"));
    lut.setDatabase(file.database());
    lut.load();
    QCOMPARE(lut.matchAny, 2);
    LutSetting otherLut(QStringLiteral("bob"));
    otherLut.setDatabase(file.database());
    otherLut.matchAny = 1;
    otherLut.load();
    QCOMPARE(otherLut.matchAny, 0);

    // The image choice is per login; the server is only recorded.
    ImgSetting img(QStringLiteral("amy"), QStringLiteral("elsewhere"));
    img.setDatabase(file.database());
    img.load();
    QCOMPARE(img.isHD, 1);
    QCOMPARE(SqliteCli::query(dbPath(), "SELECT Login, Server, IsHD FROM IMGPREF"), QStringList { "amy|srv|1" });
}

void TestSettings::goneDatabaseIsIgnored()
{
    StudySetting study(QStringLiteral("srv"), QStringLiteral("amy"), QString(), 1);
    ServerSetting servers;
    {
        SettingsFile file;
        QVERIFY(file.open(folder()));
        study.setDatabase(file.database());
        servers.setDatabase(file.database());
    }
    study.width = 1;
    study.save();
    study.load();
    QCOMPARE(study.width, 1);
    servers.setServers(QStringLiteral("kept"));
    servers.load();
    QCOMPARE(servers.servers(), QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
