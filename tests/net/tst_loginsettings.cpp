// The per-user login settings file "ZTlogin.db", checked with the sqlite3 shell.
#include "net/loginsettings.h"
#include "net/storelocation.h"

#include "sqlitecli.h"
#include "unixmode.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_LoginSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStartMakesAPrivateFileWithTheTable();
    void rowsRoundTripPerProgram();
    void programNamesAreBoundNotSpliced();
    void languageIsReadWithoutCreatingAFile();
    void existingTableOfOtherCaseIsKept();
    void unusableFolderLeavesNoStore();

private:
    QString folder() const { return m_dir->filePath(QStringLiteral("ZTlogin_db")); }
    QString dbPath() const { return folder() + QStringLiteral("/ZTlogin.db"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_LoginSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_LoginSettings::firstStartMakesAPrivateFileWithTheTable()
{
    StoreLocation::setRootOverride(m_dir->path());
    LoginSettings settings;
    const bool opened = settings.open();
    StoreLocation::setRootOverride(QString());
    QVERIFY2(opened, qPrintable(settings.errorString()));
    QCOMPARE(unixMode(folder()), 0700);
    QCOMPARE(unixMode(dbPath()), 0600);
    bool ok = false;
    const QStringList schema = SqliteCli::query(dbPath(), QStringLiteral(".schema ZTLOGIN"), &ok);
    QVERIFY(ok);
    QCOMPARE(schema.join(' '), QStringLiteral("CREATE TABLE ZTLOGIN (Program TEXT NOT NULL, Xpos INTEGER, Ypos INTEGER, "
                                              "Width INTEGER, Height INTEGER, IconView INTEGER, Language TEXT, "
                                              "PRIMARY KEY(Program));"));
    LoginSettings::Row row;
    QVERIFY(!settings.readRow(QStringLiteral("ZTbrowse"), &row));
}

void tst_LoginSettings::rowsRoundTripPerProgram()
{
    {
        LoginSettings settings;
        QVERIFY(settings.open(folder()));
        QVERIFY(settings.writeRow(QStringLiteral("ZTbrowse"), {10, 20, 800, 600, true, QStringLiteral("fr")}));
        QVERIFY(settings.writeRow(QStringLiteral("ZTdesign"), {-5, 0, 760, 500, false, QString()}));
        QVERIFY(settings.writeRow(QStringLiteral("ZTbrowse"), {11, 21, 801, 601, true, QStringLiteral("es")}));
    }
    bool ok = false;
    QCOMPARE(SqliteCli::query(dbPath(), QStringLiteral("SELECT * FROM ZTLOGIN ORDER BY Program"), &ok),
             QStringList({QStringLiteral("ZTbrowse|11|21|801|601|1|es"), QStringLiteral("ZTdesign|-5|0|760|500|0|")}));
    LoginSettings settings;
    QVERIFY(settings.open(folder()));
    LoginSettings::Row row;
    QVERIFY(settings.readRow(QStringLiteral("ZTbrowse"), &row));
    QCOMPARE(row.width, 801);
    QCOMPARE(row.height, 601);
    QCOMPARE(row.iconView, true);
    QCOMPARE(row.language, QStringLiteral("es"));
    QVERIFY(settings.readRow(QStringLiteral("ZTdesign"), &row));
    QCOMPARE(row.x, -5);
    QCOMPARE(row.iconView, false);
    QVERIFY(row.language.isEmpty());
}

void tst_LoginSettings::programNamesAreBoundNotSpliced()
{
    LoginSettings settings;
    QVERIFY(settings.open(folder()));
    const QString hostile = QStringLiteral("x' OR '1'='1");
    QVERIFY(settings.writeRow(QStringLiteral("ZTbrowse"), {1, 2, 800, 600, false, QStringLiteral("fr")}));
    LoginSettings::Row row;
    QVERIFY(!settings.readRow(hostile, &row));
    QVERIFY(settings.writeRow(hostile, {3, 4, 900, 700, true, QStringLiteral("x'); DROP TABLE ZTLOGIN; --")}));
    QVERIFY(settings.readRow(hostile, &row));
    QCOMPARE(row.language, QStringLiteral("x'); DROP TABLE ZTLOGIN; --"));
    QVERIFY(settings.readRow(QStringLiteral("ZTbrowse"), &row));
    QCOMPARE(row.width, 800);
}

void tst_LoginSettings::languageIsReadWithoutCreatingAFile()
{
    QVERIFY(LoginSettings::storedLanguage(QStringLiteral("ZTbrowse"), folder()).isEmpty());
    QVERIFY(!QFileInfo::exists(folder()));
    LoginSettings settings;
    QVERIFY(settings.open(folder()));
    QVERIFY(settings.writeRow(QStringLiteral("ZTbrowse"), {0, 0, 760, 500, false, QStringLiteral("zh_CN")}));
    QCOMPARE(LoginSettings::storedLanguage(QStringLiteral("ZTbrowse"), folder()), QStringLiteral("zh_CN"));
    QVERIFY(LoginSettings::storedLanguage(QStringLiteral("ZTdesign"), folder()).isEmpty());
}

void tst_LoginSettings::existingTableOfOtherCaseIsKept()
{
    QVERIFY(QDir().mkpath(folder()));
    bool ok = false;
    SqliteCli::query(dbPath(), QStringLiteral("CREATE TABLE ztlogin (Program TEXT NOT NULL, Xpos INTEGER, Ypos INTEGER,"
                                              " Width INTEGER, Height INTEGER, IconView INTEGER, Language TEXT,"
                                              " PRIMARY KEY(Program)); INSERT INTO ztlogin VALUES ('ZTbrowse',1,2,3,4,1,'fr');"),
                     &ok);
    QVERIFY(ok);
    LoginSettings settings;
    QVERIFY2(settings.open(folder()), qPrintable(settings.errorString()));
    LoginSettings::Row row;
    QVERIFY(settings.readRow(QStringLiteral("ZTbrowse"), &row));
    QCOMPARE(row.language, QStringLiteral("fr"));
}

void tst_LoginSettings::unusableFolderLeavesNoStore()
{
    QFile blocker(m_dir->filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LoginSettings settings;
    QVERIFY(!settings.open(blocker.fileName() + QStringLiteral("/sub")));
    QVERIFY(!settings.isOpen());
    QVERIFY(!settings.errorString().isEmpty());
    LoginSettings::Row row;
    QVERIFY(!settings.readRow(QStringLiteral("ZTbrowse"), &row));
    QVERIFY(!settings.writeRow(QStringLiteral("ZTbrowse"), row));
}

QTEST_GUILESS_MAIN(tst_LoginSettings)
#include "tst_loginsettings.moc"
