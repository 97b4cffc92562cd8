#include "net/ztidmap.h"

#include <QtTest>

class tst_ZTidmap : public QObject
{
    Q_OBJECT
private slots:
    void loadReadsTheAliasMapFile_data();
    void loadReadsTheAliasMapFile();
    void loadReplacesEveryEntry();
    void addRemoveAndLookBothWays();
    void replaceAlias_data();
    void replaceAlias();
    void mapNeverMadeAnswersEmpty();
    void aliasRule_data();
    void aliasRule();
};

void tst_ZTidmap::loadReadsTheAliasMapFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint64>("id");
    QTest::addColumn<QString>("alias");

    QTest::newRow("further fields ignored") << QByteArray("1001|AB-01|extra\n") << quint64(1001) << "AB-01";
    QTest::newRow("line trimmed, CR LF ends") << QByteArray("  1002|CD-02  \r\n") << quint64(1002) << "CD-02";
    QTest::newRow("empty alias gives none") << QByteArray("1001|\n") << quint64(1001) << "";
    QTest::newRow("comment line") << QByteArray("#1001|AB\n") << quint64(1001) << "";
    QTest::newRow("31 characters cut to 30") << QByteArray("7|ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\n") << quint64(7)
                                             << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    QTest::newRow("30 characters beyond ASCII kept whole")
        << QString(QStringLiteral("8|") + QString(29, QChar(0x00e9)) + QStringLiteral("\xd83d\xde00X")).toUtf8()
        << quint64(8) << QString(29, QChar(0x00e9)) + QStringLiteral("\xd83d\xde00");
    QTest::newRow("same alias twice: first wins") << QByteArray("5|SAME\n6|SAME\n") << quint64(6) << "";
    QTest::newRow("same id twice: first wins") << QByteArray("5|ONE\n5|TWO\n") << quint64(5) << "ONE";
    QTest::newRow("id above 2^48-1") << QByteArray("281474976710656|BIG\n") << quint64(281474976710656ULL) << "";
    QTest::newRow("largest id") << QByteArray("281474976710655|TOP\n") << quint64(281474976710655ULL) << "TOP";
    QTest::newRow("alias with a forbidden character") << QByteArray("9|A/B\n") << quint64(9) << "";
}

void tst_ZTidmap::loadReadsTheAliasMapFile()
{
    QFETCH(QByteArray, file);
    QFETCH(quint64, id);
    QFETCH(QString, alias);

    ZTidmap map;
    map.load(file);
    QCOMPARE(map.aliasOf(id), alias);
    if (!alias.isEmpty())
        QCOMPARE(map.idOf(alias), id);
}

void tst_ZTidmap::loadReplacesEveryEntry()
{
    ZTidmap map;
    map.load("1|OLD\nabc|X\n");
    QCOMPARE(map.idOf("X"), quint64(0)); // "abc" is id 0: no entry
    map.load("2|NEW\n");
    QCOMPARE(map.aliasOf(1), QString());
    QCOMPARE(map.idOf("OLD"), quint64(0));
    QCOMPARE(map.aliasOf(2), QStringLiteral("NEW"));
}

void tst_ZTidmap::addRemoveAndLookBothWays()
{
    ZTidmap map;
    QVERIFY(map.addAlias(1001, "Köln-7"));
    QVERIFY(map.addAlias(20, "B-2"));
    QVERIFY(!map.addAlias(1001, "OTHER"));   // the id already has one
    QVERIFY(!map.addAlias(30, "B-2"));       // the alias is taken
    QVERIFY(!map.addAlias(0, "ZERO"));
    QVERIFY(!map.addAlias(31, QString()));
    QVERIFY(!map.addAlias(32, QStringLiteral("AB") + QChar(0) + QStringLiteral("CD")));
    QCOMPARE(map.idOf("AB"), quint64(0));

    QCOMPARE(map.aliasOf(1001), QStringLiteral("Köln-7"));
    QCOMPARE(map.idOf("Köln-7"), quint64(1001));
    QCOMPARE(map.idOf("köln-7"), quint64(0)); // case counts
    QCOMPARE(map.idOf(QString()), quint64(0));
    QCOMPARE(map.aliasOrId(20), QStringLiteral("B-2"));
    QCOMPARE(map.aliasOrId(21), QStringLiteral("21"));
    QCOMPARE(map.aliasOrId(18446744073709551615ULL), QStringLiteral("18446744073709551615"));

    QVERIFY(map.removeAlias(20));
    QVERIFY(!map.removeAlias(20));
    QCOMPARE(map.idOf("B-2"), quint64(0));
    QCOMPARE(map.aliasOrId(20), QStringLiteral("20"));
    QVERIFY(map.addAlias(30, "B-2")); // free again
}

void tst_ZTidmap::replaceAlias_data()
{
    QTest::addColumn<quint64>("id");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("aliasAfter");

    QTest::newRow("new alias") << quint64(1) << "A-NEW" << true << "A-NEW";
    QTest::newRow("same alias again") << quint64(1) << "A-1" << true << "A-1";
    QTest::newRow("alias another subject holds") << quint64(1) << "B-2" << false << "A-1";
    QTest::newRow("alias not valid") << quint64(1) << "A;1" << false << "A-1";
    QTest::newRow("id without entry") << quint64(3) << "C-3" << false << "";
}

void tst_ZTidmap::replaceAlias()
{
    QFETCH(quint64, id);
    QFETCH(QString, alias);
    QFETCH(bool, replaced);
    QFETCH(QString, aliasAfter);

    ZTidmap map;
    map.load("1|A-1\n2|B-2\n");
    QCOMPARE(map.replaceAlias(id, alias), replaced);
    QCOMPARE(map.aliasOf(id), aliasAfter);
    QCOMPARE(map.aliasOf(2), QStringLiteral("B-2"));
    if (!aliasAfter.isEmpty())
        QCOMPARE(map.idOf(aliasAfter), id);
    if (replaced && alias != QStringLiteral("A-1"))
        QCOMPARE(map.idOf("A-1"), quint64(0));
}

void tst_ZTidmap::mapNeverMadeAnswersEmpty()
{
    ZTidmap map;
    QCOMPARE(map.aliasOf(5), QString());
    QCOMPARE(map.aliasOrId(5), QStringLiteral("5"));
    QCOMPARE(map.idOf("X"), quint64(0));
    QVERIFY(!map.removeAlias(5));
    QVERIFY(!map.replaceAlias(5, "X"));
    QVERIFY(map.ensureMap());
}

void tst_ZTidmap::aliasRule_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<bool>("valid");

    QTest::newRow("letters, digits, dash") << "AB-01" << true;
    QTest::newRow("30 characters") << QString(30, QChar('x')) << true;
    QTest::newRow("31 characters") << QString(31, QChar('x')) << false;
    QTest::newRow("empty") << QString() << false;
    for (const char c : QByteArray("|\"#%&*,/;<>?[\\]`"))
        QTest::newRow(qPrintable(QStringLiteral("with %1").arg(QLatin1Char(c)))) << QStringLiteral("A%1B").arg(QLatin1Char(c)) << false;
    QTest::newRow("blank inside") << "A B" << false;
}

void tst_ZTidmap::aliasRule()
{
    QFETCH(QString, alias);
    QFETCH(bool, valid);
    QCOMPARE(isValidSubjectAlias(alias), valid);
}

QTEST_GUILESS_MAIN(tst_ZTidmap)
#include "tst_ztidmap.moc"
