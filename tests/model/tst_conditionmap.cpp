#include "model/condition.h"
#include "model/conditionmap.h"
#include "model/conditionresult.h"
#include "records/conditiontest.h"
#include "testlocale.h"

#include <QTextStream>
#include <QtTest>

namespace {

void readText(ConditionMap &map, int kind, const QString &text)
{
    QTextStream stream(text.toUtf8());
    map.read(kind, stream);
}

} // namespace

class TestConditionMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void testLines_data();
    void testLines();
    void conditionWithDescription();
    void resultLines_data();
    void resultLines();
    void strayAndDroppedLines();
    void numbersCountDroppedConditions();
    void clearForgetsEarlierLines();
};

void TestConditionMap::testLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("value");

    QTest::newRow("at least") << "IF|1|3|12|>=100" << true << 3 << "100";
    QTest::newRow("not missing") << "AND|1|3|13|!missing" << true << 9 << "";
    QTest::newRow("missing") << "IF|1|3|13|missing" << true << 8 << "";
    QTest::newRow("plain value") << "IF|1|3|13|5" << true << 2 << "5";
    QTest::newRow("blank is empty") << "IF|1|3|13|blank" << true << 2 << "";
    QTest::newRow("equals blank keeps text") << "IF|1|3|13|=blank" << true << 2 << "blank";
    QTest::newRow("not blank") << "IF|1|3|13|!blank" << true << 5 << "";
    QTest::newRow("not equal") << "IF|1|3|13|!=4" << true << 5 << "4";
    QTest::newRow("less") << "IF|1|3|13|<4" << true << 0 << "4";
    QTest::newRow("at most") << "IF|1|3|13|<=4" << true << 1 << "4";
    QTest::newRow("greater") << "IF|1|3|13|>4" << true << 4 << "4";
    QTest::newRow("like") << "IF|1|3|13|~ab" << true << 6 << "ab";
    QTest::newRow("not like") << "IF|1|3|13|!~ab" << true << 7 << "ab";
    QTest::newRow("lone operator") << "IF|1|3|13|<" << true << 0 << "";
    QTest::newRow("double equals not known") << "IF|1|3|12|==5" << true << -1 << "5";
    QTest::newRow("plate 0") << "IF|1|0|12|5" << false << -1 << "";
    QTest::newRow("field 0") << "IF|1|3|0|5" << false << -1 << "";
    QTest::newRow("empty condition") << "IF|1|3|2| " << false << -1 << "";
    QTest::newRow("too few fields") << "IF|1|3|2" << false << -1 << "";
}

void TestConditionMap::testLines()
{
    QFETCH(QString, line);
    QFETCH(bool, parsed);
    QFETCH(int, op);
    QFETCH(QString, value);

    ConditionTest test;
    QCOMPARE(test.operatorChars, QStringLiteral("<=!~>"));
    QCOMPARE(ConditionMap::parseTest(test, line), parsed);
    QCOMPARE(test.valid, parsed);
    QCOMPARE(test.op, op);
    if (parsed)
        QCOMPARE(test.value, value);
}

void TestConditionMap::conditionWithDescription()
{
    ConditionMap map;
    readText(map, ConditionMap::Cycles,
             QStringLiteral("# on high\n#  dose \nIF|1|3|12|>=100\nAND|1|3|13|!missing\n  +|2-4  \n"));
    QCOMPARE(map.conditions.size(), 1);
    const Condition *condition = map.conditions.first();
    QCOMPARE(condition->number, 1);
    QCOMPARE(condition->description, QStringLiteral("on high dose"));
    QCOMPARE(condition->tests.size(), 2);
    QCOMPARE(condition->tests.at(0)->visit, QStringLiteral("1"));
    QCOMPARE(condition->tests.at(0)->plate, 3);
    QCOMPARE(condition->tests.at(0)->fieldIndex, 11);
    QCOMPARE(condition->tests.at(1)->op, 9);
    QCOMPARE(condition->results.size(), 1);
    QCOMPARE(condition->results.first()->resultKind, 2);
    QCOMPARE(condition->results.first()->items, QStringLiteral("2-4"));
    QVERIFY(map.strayLines.isEmpty());
}

void TestConditionMap::resultLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("resultKind");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("visits");

    QTest::newRow("cycle optional") << 0 << "~|3" << 1 << "3" << "";
    QTest::newRow("visit excluded") << 1 << " - | 5-7 " << 3 << "5-7" << "";
    QTest::newRow("visit map, sign only") << 1 << "+5|7" << 0 << "" << "";
    QTest::newRow("plates required") << 2 << "+5,7|2" << 2 << "5,7" << "2";
    QTest::newRow("plates without sign") << 2 << "5|2" << 0 << "" << "";
    QTest::newRow("plates, three fields") << 2 << "+5|2|3" << 0 << "" << "";
    QTest::newRow("abort") << 3 << "A" << 4 << "" << "";
    QTest::newRow("early termination") << 3 << "E" << 5 << "" << "";
    QTest::newRow("unknown termination") << 3 << "X" << 0 << "" << "";
}

void TestConditionMap::resultLines()
{
    QFETCH(int, kind);
    QFETCH(QString, line);
    QFETCH(int, resultKind);
    QFETCH(QString, items);
    QFETCH(QString, visits);

    ConditionMap map;
    readText(map, kind, QStringLiteral("IF|1|3|12|5\n") + line + QLatin1Char('\n'));
    if (resultKind == 0) {
        QVERIFY(map.conditions.isEmpty());
        QCOMPARE(map.droppedResultLines, QStringList{line.trimmed()});
        return;
    }
    QCOMPARE(map.conditions.size(), 1);
    const ConditionResult *result = map.conditions.first()->results.first();
    QCOMPARE(result->resultKind, resultKind);
    QCOMPARE(result->items, items);
    QCOMPARE(result->visits, visits);
    QVERIFY(result->valid);
}

void TestConditionMap::strayAndDroppedLines()
{
    ConditionMap map;
    readText(map, ConditionMap::Cycles,
             QStringLiteral("AND|2|3|4|5\n+|9\nIF|1|3|12|==5\n+|2\nIF|1|3|12|5\nAND|1|0|12|5\n-|4\nIF|1|3|12|5\n+|1\n"));
    QCOMPARE(map.conditions.size(), 1);
    QCOMPARE(map.conditions.first()->number, 3);
    QCOMPARE(map.strayLines, (QStringList{"'AND|2|3|4|5' without IF statement", "+|9", "AND|1|0|12|5",
                                          "IF|1|3|12|==5"}));
    QVERIFY(map.droppedResultLines.isEmpty());
}

void TestConditionMap::numbersCountDroppedConditions()
{
    ConditionMap map;
    readText(map, ConditionMap::Visits, QStringLiteral("IF|1|3|12|5\nIF|1|3|12|6\n+|2\nIF|2|3|12|7\n-|3\n"));
    QCOMPARE(map.conditions.size(), 2);
    QCOMPARE(map.conditions.at(0)->number, 2);
    QCOMPARE(map.conditions.at(1)->number, 3);
    QCOMPARE(map.kind, 1);
}

void TestConditionMap::clearForgetsEarlierLines()
{
    ConditionMap map;
    readText(map, ConditionMap::Plates, QStringLiteral("+1|2\nIF|1|3|12|5\n5|2\nIF|1|3|12|5\n+1|2\n"));
    QCOMPARE(map.conditions.size(), 1);
    QCOMPARE(map.strayLines, QStringList{"+1|2"});
    QCOMPARE(map.droppedResultLines, QStringList{"5|2"});

    map.clear();
    readText(map, ConditionMap::Plates, QStringLiteral("IF|1|3|12|5\n+1|2\n"));
    QCOMPARE(map.conditions.size(), 1);
    QVERIFY(map.strayLines.isEmpty());
    QVERIFY(map.droppedResultLines.isEmpty());
}

QTEST_GUILESS_MAIN(TestConditionMap)
#include "tst_conditionmap.moc"
