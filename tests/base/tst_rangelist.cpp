#include "base/rangelist.h"

#include <QtTest>

class TestRangeList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseAndPrint_data();
    void parseAndPrint();
    void idLimits_data();
    void idLimits();
    void errorPosition_data();
    void errorPosition();
    void addKeepsListCompact_data();
    void addKeepsListCompact();
    void addAtTheLimits();
    void containsAndOverlaps();
};

void TestRangeList::parseAndPrint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("printed");

    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("blank") << "   " << true << "";
    QTest::newRow("star") << "*" << true << "*";
    QTest::newRow("star with blank") << " *" << false << "";
    QTest::newRow("star in a list") << "*,5" << false << "";
    QTest::newRow("mixed") << "1-5, 7 ,9~12" << true << "1-5, 7, 9-12";
    QTest::newRow("single range") << "5-5" << true << "5";
    QTest::newRow("blank separates") << "3 4" << true << "3, 4";
    QTest::newRow("dash chain keeps last") << "5-6-7" << true << "5-7";
    QTest::newRow("dash chain lower last") << "5-7-6" << true << "5-6";
    QTest::newRow("leading comma") << ",5" << true << "5";
    QTest::newRow("leading dash") << "-5" << false << "";
    QTest::newRow("trailing comma") << "5," << false << "5";
    QTest::newRow("trailing dash") << "5-" << false << "5";
    QTest::newRow("double comma") << "5,,6" << false << "5";
    QTest::newRow("comma dash") << "5,-6" << false << "5";
    QTest::newRow("reversed") << "7-5" << false << "7";
    QTest::newRow("unsorted kept") << "9, 1-3, 2" << true << "9, 1-3, 2";
    QTest::newRow("32-bit maximum") << "4294967295" << true << "4294967295";
    QTest::newRow("32-bit overflow") << "4294967296" << false << "";
    QTest::newRow("full range written out") << "0-4294967295" << true << "*";
}

void TestRangeList::parseAndPrint()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, printed);

    RangeList list;
    QCOMPARE(list.parse(text), valid);
    QCOMPARE(list.toString(), printed);
    QCOMPARE(list.hasWildcard(), printed.contains(QLatin1Char('*')));
}

void TestRangeList::idLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("printed");

    QTest::newRow("48-bit maximum") << "281474976710655" << true << "281474976710655";
    QTest::newRow("48-bit overflow") << "281474976710656" << false << "";
    QTest::newRow("star") << "*" << true << "*";
    QTest::newRow("beyond 32 bits") << "4294967296-4294967300" << true << "4294967296-4294967300";
}

void TestRangeList::idLimits()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, printed);

    IdRangeList list;
    QCOMPARE(list.parse(text), valid);
    QCOMPARE(list.toString(), printed);
    QCOMPARE(list.hasWildcard(), printed.contains(QLatin1Char('*')));
    if (text == QLatin1String("*")) {
        QCOMPARE(list.low(0), quint64(0));
        QCOMPARE(list.high(0), Q_UINT64_C(281474976710655));
    }
}

void TestRangeList::errorPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("position");

    QTest::newRow("letter first") << "x" << 0u;
    QTest::newRow("letter after number") << "12x" << 2u;
    QTest::newRow("valid text ends at its length") << "1-3" << 3u;
}

void TestRangeList::errorPosition()
{
    QFETCH(QString, text);
    QFETCH(quint32, position);

    RangeList list;
    quint32 at = 99;
    list.parse(text, at);
    QCOMPARE(at, position);
}

void TestRangeList::addKeepsListCompact_data()
{
    QTest::addColumn<QList<quint32>>("added");
    QTest::addColumn<QString>("printed");

    QTest::newRow("joins both sides") << QList<quint32>{5, 3, 4} << "3-5";
    QTest::newRow("creation order kept") << QList<quint32>{1, 10, 2} << "1-2, 10";
    QTest::newRow("not sorted") << QList<quint32>{10, 1} << "10, 1";
    QTest::newRow("grows downward then merges") << QList<quint32>{7, 9, 8} << "7-9";
    QTest::newRow("present number changes nothing") << QList<quint32>{3, 4, 5, 4} << "3-5";
    QTest::newRow("single present number") << QList<quint32>{5, 5} << "5";
}

void TestRangeList::addKeepsListCompact()
{
    QFETCH(QList<quint32>, added);
    QFETCH(QString, printed);

    RangeList list;
    for (quint32 v : added)
        QVERIFY(list.add(v));
    QCOMPARE(list.toString(), printed);
}

void TestRangeList::addAtTheLimits()
{
    RangeList list;
    list.add(4294967295u);
    list.add(0);
    // Neither end wraps round to the other.
    QCOMPARE(list.toString(), QStringLiteral("4294967295, 0"));
    list.add(4294967294u);
    QCOMPARE(list.toString(), QStringLiteral("4294967294-4294967295, 0"));
}

void TestRangeList::containsAndOverlaps()
{
    RangeList empty;
    QVERIFY(!empty.contains(0));

    RangeList a;
    RangeList b;
    RangeList c;
    QVERIFY(a.parse("1-3"));
    QVERIFY(b.parse("3-9"));
    QVERIFY(c.parse("4-9"));
    QVERIFY(a.contains(1) && a.contains(3) && !a.contains(4));
    QVERIFY(a.overlaps(b));
    QVERIFY(!a.overlaps(c));
    QVERIFY(empty.overlaps(c));
    QVERIFY(c.overlaps(empty));

    RangeList inner;
    QVERIFY(inner.parse("5"));
    QVERIFY(c.overlaps(inner));
    QVERIFY(inner.overlaps(c));

    RangeList joined = a;
    joined.appendAll(c);
    QCOMPARE(joined.toString(), QStringLiteral("1-3, 4-9"));
}

QTEST_APPLESS_MAIN(TestRangeList)
#include "tst_rangelist.moc"
