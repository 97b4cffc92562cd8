// The stored texts of the login window's remembered proxies and servers.
#include "net/proxyentry.h"
#include "net/serversetting.h"
#include "net/storedtext.h"

#include <QtTest>

class tst_ProxyEntry : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void firstEntryCredentialsOnlyWhenKept();
    void credentialsAreNotInTheClear();
    void brokenPartsAreSkipped_data();
    void brokenPartsAreSkipped();
    void atMostFiveAndNoForgedParts();
    void serverList();
};

namespace {

ProxyEntry entry(const QString &server, quint16 port, int type, const QString &user = {},
                 const QString &password = {})
{
    ProxyEntry e;
    e.server = server;
    e.port = port;
    e.type = type;
    e.user = user;
    e.password = password;
    return e;
}

} // namespace

void tst_ProxyEntry::roundTrip()
{
    const QList<ProxyEntry> entries{entry("proxy.example", 3128, 3, "ann", "p a|ss=&"),
                                    entry("socks.example", 1080, 1, "bob", ""),
                                    entry("plain.example", 8080, 3)};
    const QList<ProxyEntry> read = ProxyEntry::parseList(ProxyEntry::listText(entries, true));
    QCOMPARE(read.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(read[i].server, entries[i].server);
        QCOMPARE(read[i].port, entries[i].port);
        QCOMPARE(read[i].type, entries[i].type);
        QCOMPARE(read[i].user, entries[i].user);
        QCOMPARE(read[i].password, entries[i].password);
    }
    QCOMPARE(ProxyEntry::listText({entry("proxy.example", 3128, 3)}, true), QStringLiteral("proxy.example 3128 3"));
    QCOMPARE(ProxyEntry::listText({}, true), QString());
}

void tst_ProxyEntry::firstEntryCredentialsOnlyWhenKept()
{
    const QList<ProxyEntry> entries{entry("first", 3128, 3, "ann", "secret1"), entry("second", 1080, 1, "bob", "secret2")};
    const QList<ProxyEntry> read = ProxyEntry::parseList(ProxyEntry::listText(entries, false));
    QCOMPARE(read.size(), 2);
    QVERIFY(read[0].user.isEmpty() && read[0].password.isEmpty());
    QCOMPARE(read[1].user, QStringLiteral("bob"));
    QCOMPARE(read[1].password, QStringLiteral("secret2"));
}

void tst_ProxyEntry::credentialsAreNotInTheClear()
{
    const QString text = ProxyEntry::listText({entry("p", 3128, 3, "ann", "s3cret-word")}, true);
    QVERIFY(!text.contains(QLatin1String("ann")));
    QVERIFY(!text.contains(QLatin1String("s3cret")));
    const QStringList fields = text.split(' ');
    QCOMPARE(fields.size(), 5);
    QCOMPARE(decodeStoredText(fields[3]), QStringLiteral("ann"));
    QCOMPARE(decodeStoredText(fields[4]), QStringLiteral("s3cret-word"));
}

void tst_ProxyEntry::brokenPartsAreSkipped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("servers");
    QTest::newRow("port zero") << "a 0 3|b 80 3" << QStringList{"b"};
    QTest::newRow("port not a number") << "a x 3|b 80 3" << QStringList{"b"};
    QTest::newRow("too few fields") << "a 80|b 80 3" << QStringList{"b"};
    QTest::newRow("empty parts") << "||b 80 3|" << QStringList{"b"};
    QTest::newRow("password without user") << "b 80 3  c2VjcmV0" << QStringList{"b"};
}

void tst_ProxyEntry::brokenPartsAreSkipped()
{
    QFETCH(QString, text);
    QFETCH(QStringList, servers);
    QStringList read;
    for (const ProxyEntry &e : ProxyEntry::parseList(text)) {
        read << e.server;
        QVERIFY(e.password.isEmpty() || !e.user.isEmpty());
    }
    QCOMPARE(read, servers);
}

void tst_ProxyEntry::atMostFiveAndNoForgedParts()
{
    QList<ProxyEntry> entries;
    entries << entry("bad server", 1, 3) << entry("bad|server", 1, 3);
    for (int i = 1; i <= 6; ++i)
        entries << entry(QStringLiteral("p%1").arg(i), quint16(i), 3);
    const QList<ProxyEntry> read = ProxyEntry::parseList(ProxyEntry::listText(entries, true));
    QStringList servers;
    for (const ProxyEntry &e : read)
        servers << e.server;
    QCOMPARE(servers, QStringList({"p1", "p2", "p3", "p4", "p5"}));
}

void tst_ProxyEntry::serverList()
{
    QCOMPARE(ServerSetting::parseServers(QStringLiteral(" a.example | b .example||c ")),
             QStringList({"a.example", "b.example", "c"}));
    QVERIFY(ServerSetting::parseServers(QStringLiteral("  | ")).isEmpty());
    QStringList many;
    for (int i = 0; i < 101; ++i)
        many << QStringLiteral("s%1").arg(i);
    const QStringList kept = ServerSetting::parseServers(ServerSetting::serversText(many));
    QCOMPARE(kept.size(), 100);
    QCOMPARE(kept.last(), QStringLiteral("s99"));
    QCOMPARE(ServerSetting::serversText({"a", "b|c", "d\ne", "f"}), QStringLiteral("a|f"));
}

QTEST_GUILESS_MAIN(tst_ProxyEntry)
#include "tst_proxyentry.moc"
