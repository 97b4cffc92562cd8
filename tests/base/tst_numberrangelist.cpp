#include "base/numberrangelist.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Owns a parsed list for the length of a test.
struct ParsedList
{
    NumberRange head;
    int result = 0;

    explicit ParsedList(const char *text) { result = parseNumberRangeList(&head, text); }
    ~ParsedList() { freeNumberRangeList(head.next); }
    NumberRange *first() const { return head.next; }
};

} // namespace

class TestNumberRangeList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void nullText();
    void count_data();
    void count();
    void normalize_data();
    void normalize();
    void normalizeKeepsTheFirstNode();
    void intersectAndUnite_data();
    void intersectAndUnite();
    void membership();
    void operationsAgreeWithSets();
};

void TestNumberRangeList::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("printed");

    QTest::newRow("empty") << QByteArray("") << 0 << "";
    QTest::newRow("star") << QByteArray("*") << 0 << "*";
    QTest::newRow("blanks and tilde") << QByteArray(" 7 ~ 3 , 9") << 0 << "3-7, 9";
    QTest::newRow("blank separates") << QByteArray("1 2") << 0 << "1, 2";
    QTest::newRow("dash with blanks") << QByteArray("1 - 5") << 0 << "1-5";
    QTest::newRow("leading and repeated commas") << QByteArray(",1,,2") << 0 << "1, 2";
    QTest::newRow("repeated dashes count once") << QByteArray("1--4") << 0 << "1-4";
    QTest::newRow("trailing comma") << QByteArray("1,") << 1 << "1";
    QTest::newRow("trailing dash") << QByteArray("1-") << 1 << "1";
    QTest::newRow("dash chain") << QByteArray("1-2-3") << 1 << "1-2";
    QTest::newRow("leading dash") << QByteArray("-5") << 1 << "";
    QTest::newRow("dash after comma") << QByteArray("1,-5") << 1 << "1";
    QTest::newRow("letter") << QByteArray("a") << 1 << "";
    QTest::newRow("plus sign") << QByteArray("+1") << 1 << "";
    QTest::newRow("star in a list") << QByteArray("1,*") << 1 << "1";
    QTest::newRow("largest subject id") << QByteArray("281474976710655") << 0 << "281474976710655";
    QTest::newRow("full range written out") << QByteArray("0-281474976710655") << 0 << "*";
    QTest::newRow("beyond the largest subject id") << QByteArray("281474976710656") << 1 << "";
    QTest::newRow("beyond 64 bits does not wrap") << QByteArray("18446744073709551617") << 1 << "";
    QTest::newRow("range end beyond the limit") << QByteArray("5-999999999999999999") << 1 << "5";
}

void TestNumberRangeList::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(QString, printed);

    ParsedList list(text.constData());
    QCOMPARE(list.result, result);
    QCOMPARE(numberRangeListToString(list.first()), printed);
}

void TestNumberRangeList::nullText()
{
    ParsedList list(nullptr);
    QCOMPARE(list.result, 0);
    QVERIFY(!list.first());
    QCOMPARE(numberRangeListToString(nullptr), QString());
    QCOMPARE(numberRangeListCount(nullptr, true), 0);
}

void TestNumberRangeList::count_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("normalized");
    QTest::addColumn<int>("count");
    QTest::newRow("overlap counted twice") << QByteArray("1-3,2-5") << false << 7;
    QTest::newRow("overlap normalised") << QByteArray("1-3,2-5") << true << 5;
    QTest::newRow("full range is capped") << QByteArray("*") << false << 2147483647;
    QTest::newRow("sum is capped") << QByteArray("0-2000000000,3000000000-4000000000") << false << 2147483647;
    QTest::newRow("exactly the cap") << QByteArray("1-2147483647") << false << 2147483647;
}

void TestNumberRangeList::count()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, normalized);
    QFETCH(int, count);
    ParsedList list(text.constData());
    QCOMPARE(numberRangeListCount(list.first(), normalized), count);
}

void TestNumberRangeList::normalize_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("sorted");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("merges adjacent") << QByteArray("10-12,1-4,5") << "1-4, 5, 10-12" << "1-5, 10-12";
    QTest::newRow("joins neighbours") << QByteArray("5-9,1-4") << "1-4, 5-9" << "1-9";
    QTest::newRow("single values") << QByteArray("3,1,2") << "1, 2, 3" << "1-3";
    QTest::newRow("contained range") << QByteArray("1-10,3-4") << "1-10, 3-4" << "1-10";
    QTest::newRow("equal lows by high") << QByteArray("4-9,4-6,20") << "4-6, 4-9, 20" << "4-9, 20";
}

void TestNumberRangeList::normalize()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, sorted);
    QFETCH(QString, normalized);
    ParsedList list(text.constData());
    sortNumberRangeList(list.first());
    QCOMPARE(numberRangeListToString(list.first()), sorted);
    normalizeNumberRangeList(list.first());
    QCOMPARE(numberRangeListToString(list.first()), normalized);
}

void TestNumberRangeList::normalizeKeepsTheFirstNode()
{
    ParsedList list("9,1,2,3");
    NumberRange *first = list.first();
    normalizeNumberRangeList(first);
    QCOMPARE(list.first(), first);
    QCOMPARE(numberRangeListToString(first), QStringLiteral("1-3, 9"));
}

void TestNumberRangeList::intersectAndUnite_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QString>("intersection");
    QTest::addColumn<QString>("unionText");
    QTest::newRow("overlap") << QByteArray("1-10") << QByteArray("5-20,30") << "5-10" << "1-20, 30";
    QTest::newRow("adjacent") << QByteArray("1-3") << QByteArray("4-6") << "" << "1-6";
    QTest::newRow("several pieces") << QByteArray("1-5,8-12") << QByteArray("4-9,12") << "4-5, 8-9, 12" << "1-12";
    QTest::newRow("one empty") << QByteArray("") << QByteArray("2-3") << "" << "2-3";
    QTest::newRow("both empty") << QByteArray("") << QByteArray("") << "" << "";
    QTest::newRow("with everything") << QByteArray("*") << QByteArray("7,9") << "7, 9" << "*";
}

void TestNumberRangeList::intersectAndUnite()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(QString, intersection);
    QFETCH(QString, unionText);

    ParsedList first(a.constData());
    ParsedList second(b.constData());
    const QString firstBefore = numberRangeListToString(first.first());
    const QString secondBefore = numberRangeListToString(second.first());

    NumberRange *both = intersectNumberRangeLists(first.first(), second.first());
    NumberRange *either = uniteNumberRangeLists(first.first(), second.first());
    QCOMPARE(numberRangeListToString(both), intersection);
    QCOMPARE(numberRangeListToString(either), unionText);
    QCOMPARE(both == nullptr, intersection.isEmpty());
    freeNumberRangeList(both);
    freeNumberRangeList(either);

    QCOMPARE(numberRangeListToString(first.first()), firstBefore);
    QCOMPARE(numberRangeListToString(second.first()), secondBefore);
}

void TestNumberRangeList::membership()
{
    ParsedList all("*");
    QCOMPARE(numberRangeListContains(all.first(), 0), 1);
    QCOMPARE(numberRangeListContains(all.first(), kNumberRangeFullHigh), 1);
    QCOMPARE(numberRangeListContains(nullptr, 5), 0);
    ParsedList some("3-5, 9");
    QCOMPARE(numberRangeListContains(some.first(), 4), 1);
    QCOMPARE(numberRangeListContains(some.first(), 6), 0);
}

void TestNumberRangeList::operationsAgreeWithSets()
{
    // Random small lists checked value by value against plain set logic.
    QRandomGenerator random(20261217);
    const auto randomText = [&random] {
        QByteArray text;
        const int items = random.bounded(5);
        for (int i = 0; i < items; ++i) {
            if (i)
                text += random.bounded(2) ? "," : " ";
            text += QByteArray::number(random.bounded(40));
            if (random.bounded(2))
                text += (random.bounded(2) ? "-" : "~") + QByteArray::number(random.bounded(40));
        }
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        const QByteArray textA = randomText();
        const QByteArray textB = randomText();
        ParsedList a(textA.constData());
        ParsedList b(textB.constData());
        QCOMPARE(a.result, 0);
        QCOMPARE(b.result, 0);

        ParsedList normalized(textA.constData());
        normalizeNumberRangeList(normalized.first());
        NumberRange *both = intersectNumberRangeLists(a.first(), b.first());
        NumberRange *either = uniteNumberRangeLists(a.first(), b.first());

        int inA = 0;
        for (quint64 v = 0; v < 45; ++v) {
            const bool memberA = numberRangeListContains(a.first(), v);
            const bool memberB = numberRangeListContains(b.first(), v);
            inA += memberA ? 1 : 0;
            QCOMPARE(bool(numberRangeListContains(normalized.first(), v)), memberA);
            QCOMPARE(bool(numberRangeListContains(both, v)), memberA && memberB);
            QCOMPARE(bool(numberRangeListContains(either, v)), memberA || memberB);
        }
        QCOMPARE(numberRangeListCount(normalized.first(), false), inA);
        for (const NumberRange *r : {normalized.first(), both, either}) {
            for (; r && r->next; r = r->next)
                QVERIFY2(r->high + 1 < r->next->low, textA.constData());
        }
        freeNumberRangeList(both);
        freeNumberRangeList(either);
    }
}

QTEST_APPLESS_MAIN(TestNumberRangeList)
#include "tst_numberrangelist.moc"
