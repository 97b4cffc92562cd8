#include "net/storedtext.h"
#include "net/storelocation.h"
#include "net/ztkeyring.h"

#include "sqlitecli.h"
#include "unixmode.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestZTkeyring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void firstReaderCreatesAPrivateEmptyStore();
    void storeFolderFollowsTheOverride();
    void roundTrip_data();
    void roundTrip();
    void readsAStoreWrittenEarlier();
    void damagedEntryNeverMatches();
    void serverWithPortIsMatchedWhole();
    void storeOthersCanReadIsRefused_data();
    void storeOthersCanReadIsRefused();
    void addReplaceRemove();
    void passwordLimits_data();
    void passwordLimits();
    void lookupNeedsAllThree_data();
    void lookupNeedsAllThree();

private:
    QString folder() const { return m_dir->filePath(QStringLiteral("ZTkeyring_db")); }
    QString storePath() const { return folder() + QStringLiteral("/ZTkeyring.db"); }
    // Writes the Pass value of the store's row the way any writer of the format does.
    void writePassValue(const QString &value);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestZTkeyring::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestZTkeyring::writePassValue(const QString &value)
{
    ZTkeyring writer(false, folder());
    QVERIFY(writer.open());
    bool ok = false;
    SqliteCli::query(storePath(), QStringLiteral("INSERT OR REPLACE INTO ZTKEYRING (Key, Pass) VALUES (0, '%1')")
                                          .arg(QString(value).replace(QLatin1Char('\''), QLatin1String("''"))),
                     &ok);
    QVERIFY(ok);
}

void TestZTkeyring::firstReaderCreatesAPrivateEmptyStore()
{
    ZTkeyring reader(true, folder());
    QVERIFY2(reader.open(), qPrintable(reader.errorText));
    QCOMPARE(unixMode(folder()), 0700);
    QCOMPARE(unixMode(storePath()), 0600);
    QCOMPARE(SqliteCli::query(storePath(), QStringLiteral(".tables")), QStringList { QStringLiteral("ZTKEYRING") });

    QString password = QStringLiteral("stale");
    QVERIFY(!reader.find(QStringLiteral("server"), QStringLiteral("user"), password));
    QVERIFY(password.isEmpty());
    QCOMPARE(reader.errorText, QStringLiteral("unable to read user authentication."));
}

void TestZTkeyring::storeFolderFollowsTheOverride()
{
    StoreLocation::setRootOverride(m_dir->path());
    const QString resolved = ZTkeyring::defaultFolder();
    StoreLocation::setRootOverride(QString());
    QCOMPARE(resolved, folder());
    // Without the override the folder is the one of the user's INI settings file.
    QVERIFY(ZTkeyring::defaultFolder().endsWith(QLatin1String("/ZTkeyring_db")));
    QVERIFY(ZTkeyring::defaultFolder().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath())));
}

void TestZTkeyring::roundTrip_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    QTest::newRow("plain") << "study.example.org" << "alice" << "secret";
    QTest::newRow("colons in the password") << "study.example.org" << "alice" << "a:b::c:";
    QTest::newRow("password that is only colons") << "host" << "bob" << ":::";
    QTest::newRow("server with port-like text") << "host.example.org/ztserver" << "bob" << "pw";
    QTest::newRow("server with a port") << "host.example.org:8443" << "bob" << "pw:x";
    QTest::newRow("loopback with a port") << "127.0.0.1:40123" << "demo" << "secret";
    QTest::newRow("non-ascii") << "h\u00f4te" << QStringLiteral("\u00fcser") << QStringLiteral("p\u00e4ss w\u00f6rd");
    QTest::newRow("quote and percent") << "host" << "o'neil" << "50%_off'; --";
}

void TestZTkeyring::roundTrip()
{
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, password);

    {
        ZTkeyring writer(false, folder());
        QVERIFY(writer.open());
        QVERIFY(writer.setEntry(QStringLiteral("other"), user, QStringLiteral("other-password"), false));
        QVERIFY2(writer.setEntry(server, user, password, false), qPrintable(writer.errorText));
    }
    // Nothing of the secret is readable in the file.
    QFile file(storePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(password.toUtf8()));

    ZTkeyring reader(true, folder());
    QVERIFY(reader.open());
    QString found;
    QVERIFY2(reader.find(server, user, found), qPrintable(reader.errorText));
    QCOMPARE(found, password);
    QVERIFY(!reader.find(server.toUpper() + QLatin1Char('x'), user, found));
}

// A store written before (entries made by an independent zlib writer, blank lines
// between them) reads as it always did.
void TestZTkeyring::readsAStoreWrittenEarlier()
{
    writePassValue(QStringLiteral("eJwLLC4pTanUS61IzC3ISdXLL0q3SszJTE61Kki0Ki62Ks8vSgEA9AsNdA==\n\n"
                                  "eJyLKk4tKkstskrKT7IqOLykuLj88LaiFABsMgoc\n"));
    ZTkeyring reader(true, folder());
    QVERIFY(reader.open());
    QString password;
    QVERIFY(reader.find(QStringLiteral("study.example.org"), QStringLiteral("alice"), password));
    QCOMPARE(password, QStringLiteral("pa:ss:word"));
    QVERIFY(reader.find(QStringLiteral("server"), QStringLiteral("bob"), password));
    QCOMPARE(password, QStringLiteral("p\u00e4ssw\u00f6rd"));
}

void TestZTkeyring::damagedEntryNeverMatches()
{
    QString damaged = encodeStoredText(QStringLiteral("host:carol:damaged-secret"));
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString first = encodeStoredText(QStringLiteral("host:carol:first"));
    const QString good = encodeStoredText(QStringLiteral("host:dave:good"));
    writePassValue(damaged + QLatin1Char('\n') + first + QLatin1Char('\n') + good);

    ZTkeyring reader(true, folder());
    QVERIFY(reader.open());
    QString password;
    // The damaged entry is passed over; a later intact entry of the pair still counts.
    QVERIFY(reader.find(QStringLiteral("host"), QStringLiteral("carol"), password));
    QCOMPARE(password, QStringLiteral("first"));
    QVERIFY(reader.find(QStringLiteral("host"), QStringLiteral("dave"), password));
    QCOMPARE(password, QStringLiteral("good"));
}

// A server with a port is saved and found whole, beside the same host without one.
void TestZTkeyring::serverWithPortIsMatchedWhole()
{
    ZTkeyring writer(false, folder());
    QVERIFY(writer.open());
    QVERIFY(writer.setEntry(QStringLiteral("host:8443"), QStringLiteral("bob"), QStringLiteral("with-port"), false));
    QVERIFY(writer.setEntry(QStringLiteral("host"), QStringLiteral("bob"), QStringLiteral("without"), false));
    QVERIFY(writer.setEntry(QStringLiteral("host:8443"), QStringLiteral("bob"), QStringLiteral("changed"), true));
    QString password;
    QVERIFY(writer.find(QStringLiteral("host:8443"), QStringLiteral("bob"), password));
    QCOMPARE(password, QStringLiteral("changed"));
    QVERIFY(writer.find(QStringLiteral("host"), QStringLiteral("bob"), password));
    QCOMPARE(password, QStringLiteral("without"));
    QVERIFY(writer.removeEntry(QStringLiteral("host:8443"), QStringLiteral("bob")));
    QVERIFY(!writer.find(QStringLiteral("host:8443"), QStringLiteral("bob"), password));
    QVERIFY(writer.find(QStringLiteral("host"), QStringLiteral("bob"), password));
}

void TestZTkeyring::storeOthersCanReadIsRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("readable by everyone") << 0604;
    QTest::newRow("readable by the group") << 0640;
    QTest::newRow("writable by the group") << 0620;
}

void TestZTkeyring::storeOthersCanReadIsRefused()
{
    QFETCH(int, mode);

    {
        ZTkeyring writer(false, folder());
        QVERIFY(writer.open());
        QVERIFY(writer.setEntry(QStringLiteral("host"), QStringLiteral("erin"), QStringLiteral("hunter2"), false));
    }
    QCOMPARE(::chmod(QFile::encodeName(storePath()).constData(), mode_t(mode)), 0);

    for (bool expectExisting : { true, false }) {
        ZTkeyring store(expectExisting, folder());
        QVERIFY(!store.open());
        QVERIFY2(store.errorText.contains(QLatin1String("is open to other users")), qPrintable(store.errorText));
        QVERIFY(store.errorText.contains(storePath()));
        QVERIFY(!store.errorText.contains(QLatin1String("hunter2")));
        QString password;
        QVERIFY(!store.find(QStringLiteral("host"), QStringLiteral("erin"), password));
        QVERIFY(password.isEmpty());
    }
    // The refusal changes nothing: the owner decides how to fix it.
    QCOMPARE(unixMode(storePath()), mode);

    QVERIFY(QFile::setPermissions(storePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ZTkeyring reader(true, folder());
    QVERIFY(reader.open());
    QString password;
    QVERIFY(reader.find(QStringLiteral("host"), QStringLiteral("erin"), password));
    QCOMPARE(password, QStringLiteral("hunter2"));
}

void TestZTkeyring::addReplaceRemove()
{
    ZTkeyring store(false, folder());
    QVERIFY(store.open());
    const QString host = QStringLiteral("host");
    QVERIFY(store.setEntry(host, QStringLiteral("a"), QStringLiteral("1"), false));
    QVERIFY(store.setEntry(host, QStringLiteral("b"), QStringLiteral("2"), false));
    QVERIFY(store.setEntry(host, QStringLiteral("c"), QStringLiteral("3"), false));

    // Adding an existing account and replacing or removing an unknown one fail
    // without a text, so that the tool can say which it was.
    QVERIFY(!store.setEntry(host, QStringLiteral("a"), QStringLiteral("9"), false));
    QVERIFY(store.errorText.isEmpty());
    QVERIFY(!store.setEntry(host, QStringLiteral("z"), QStringLiteral("9"), true));
    QVERIFY(store.errorText.isEmpty());
    QVERIFY(!store.removeEntry(host, QStringLiteral("z")));
    QVERIFY(store.errorText.isEmpty());

    QVERIFY(store.setEntry(host, QStringLiteral("b"), QStringLiteral("22"), true));
    const auto storedOrder = [this] {
        QStringList users;
        const QStringList pass = SqliteCli::query(storePath(), QStringLiteral("SELECT Pass FROM ZTKEYRING WHERE Key=0"));
        for (const QString &entry : pass)
            users.append(decodeStoredText(entry).section(QLatin1Char(':'), 1, 2));
        return users;
    };
    QCOMPARE(storedOrder(), (QStringList { "c:3", "b:22", "a:1" }));

    QVERIFY(store.removeEntry(host, QStringLiteral("c")));
    QVERIFY(store.removeEntry(host, QStringLiteral("a")));
    QVERIFY(store.removeEntry(host, QStringLiteral("b")));
    QCOMPARE(SqliteCli::query(storePath(), QStringLiteral("SELECT count(*) FROM ZTKEYRING")), QStringList { "0" });
    QVERIFY(store.setEntry(host, QStringLiteral("a"), QStringLiteral("1"), false));
    QCOMPARE(storedOrder(), QStringList { "a:1" });
}

void TestZTkeyring::passwordLimits_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("error");

    QTest::newRow("64 characters") << QString(64, QLatin1Char('p')) << true << "";
    QTest::newRow("65 characters") << QString(65, QLatin1Char('p')) << false
                                   << "password is too long, maximum length is 64.";
    QTest::newRow("empty") << "" << false << "server, username, and password are required.";
}

void TestZTkeyring::passwordLimits()
{
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(QString, error);

    ZTkeyring store(false, folder());
    QVERIFY(store.open());
    QCOMPARE(store.setEntry(QStringLiteral("host"), QStringLiteral("u"), password, false), accepted);
    QCOMPARE(store.errorText, error);
}

void TestZTkeyring::lookupNeedsAllThree_data()
{
    QTest::addColumn<QString>("storedEntry");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");

    QTest::newRow("empty server") << "::pw" << "" << "";
    QTest::newRow("empty password") << "host:u:" << "host" << "u";
    QTest::newRow("no second colon") << "host:u" << "host" << "u";
}

void TestZTkeyring::lookupNeedsAllThree()
{
    QFETCH(QString, storedEntry);
    QFETCH(QString, server);
    QFETCH(QString, user);

    writePassValue(encodeStoredText(storedEntry));
    ZTkeyring reader(true, folder());
    QVERIFY(reader.open());
    QString password;
    QVERIFY(!reader.find(server, user, password));
    QCOMPARE(reader.errorText, QStringLiteral("unable to read user authentication."));
}

QTEST_GUILESS_MAIN(TestZTkeyring)
#include "tst_ztkeyring.moc"
