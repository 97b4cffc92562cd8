#include "ectestsupport.h"

#include "editcheck/ecmessages.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecsymbol.h"

#include <QtTest>

class TestEcNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // must run first: it watches the process's node pool from its start
    void poolGrowsInBlocks();
    void freedNodesAreReused();
    void operatorTypes_data();
    void operatorTypes();
    void hashTakesBytesAsSigned();
    void fieldDefinitionBounds_data();
    void fieldDefinitionBounds();
    void printsTrees();
    void printsDeepTreesWithinItsLadder();
};

void TestEcNode::poolGrowsInBlocks()
{
    QCOMPARE(ecFreeNodeCount(), 0);
    newNode(EcKindConst, "const");
    QCOMPARE(ecFreeNodeCount(), 1023);
    for (int i = 1; i < 1024; ++i)
        newNode(EcKindConst, "const");
    QCOMPARE(ecFreeNodeCount(), 0);
    newNode(EcKindConst, "const");
    QCOMPARE(ecFreeNodeCount(), 1023);
}

void TestEcNode::freedNodesAreReused()
{
    const int before = ecFreeNodeCount();
    EcNode *list = newNode(EcKindConst, "const");
    list = ecAppendList(list, newNode(EcKindConst, "const"));
    EcNode *parent = newNode(EcKindAdd, "+");
    parent->a = list;
    parent->c = newNode(EcKindString, "string");
    parent->c->value.text = ecDuplicate("owned");
    QCOMPARE(ecFreeNodeCount(), before - 4);
    freeTree(parent);
    QCOMPARE(ecFreeNodeCount(), before);
    QCOMPARE(parent->kind, int(EcKindFree));
    EcNode *again = newNode(EcKindConst, "const");
    QCOMPARE(again->a, nullptr);
    QCOMPARE(again->value.integer, qint64(0));
    QCOMPARE(again->tail, again);
}

void TestEcNode::operatorTypes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("result");

    QTest::newRow("string + string") << int(EcKindAdd) << int(EcStringType) << int(EcStringType) << int(EcStringType);
    QTest::newRow("date - date") << int(EcKindSub) << int(EcDate) << int(EcDate) << int(EcInt);
    QTest::newRow("time - time") << int(EcKindSub) << int(EcTime) << int(EcTime) << int(EcInt);
    QTest::newRow("date + int") << int(EcKindAdd) << int(EcDate) << int(EcInt) << int(EcDate);
    QTest::newRow("date + date") << int(EcKindAdd) << int(EcDate) << int(EcDate) << int(EcVoid);
    QTest::newRow("date * int") << int(EcKindMul) << int(EcDate) << int(EcInt) << int(EcVoid);
    QTest::newRow("choice / vas") << int(EcKindDiv) << int(EcChoice) << int(EcVas) << int(EcInt);
    QTest::newRow("time ^ int") << int(EcKindPower) << int(EcTime) << int(EcInt) << int(EcTime);
    QTest::newRow("unknown operand") << int(EcKindMul) << int(EcUnknown) << int(EcDate) << int(EcUnknown);
    QTest::newRow("no table") << int(EcKindGt) << int(EcInt) << int(EcInt) << int(EcVoid);
}

void TestEcNode::operatorTypes()
{
    QFETCH(int, kind);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, result);

    EcMessageCollector collector;
    EcNode *node = newNode(kind, kind == EcKindGt ? ">" : "op");
    node->a = newNode(EcKindConst, "const");
    node->a->type = left;
    node->c = newNode(EcKindConst, "const");
    node->c->type = right;
    QCOMPARE(operatorResultType(node), result);
    QStringList expected;
    if (kind == EcKindGt)
        expected << "no result table for '>' operator";
    if (result == EcVoid)
        expected << QStringLiteral("incompatible types for '%1' operator").arg(QString::fromLatin1(node->name));
    QCOMPARE(collector.errors, expected);
    freeTree(node);
}

void TestEcNode::hashTakesBytesAsSigned()
{
    // "\xC3\xA9" (é): the bytes count as -61 and -87
    quint32 h = 0;
    h = h * 16 + quint32(qint32(-61));
    h = h ^ ((h & 0xF0000000u) >> 24) ^ (h & 0xF0000000u);
    h = h * 16 + quint32(qint32(-87));
    h = h ^ ((h & 0xF0000000u) >> 24) ^ (h & 0xF0000000u);
    QCOMPARE(ecSymbolHash("\xC3\xA9"), h % 31);
    QCOMPARE(ecSymbolHash("a"), 97u % 31);
}

void TestEcNode::fieldDefinitionBounds_data()
{
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");

    QTest::newRow("plate 0") << 0 << 7 << QString();
    QTest::newRow("plate 502") << 502 << 7 << QString();
    QTest::newRow("query pseudo-plate") << 511 << 1 << QString();
    QTest::newRow("negative index") << 1 << -1 << QString();
    QTest::newRow("first field") << 1 << 7 << "AGE";
    QTest::newRow("status") << 1 << 0 << "ZTSTATUS";
    QTest::newRow("last system field") << 1 << 16 << "ZTMODIFY";
    QTest::newRow("index equal to the slot count") << 1 << 17 << QString();
}

void TestEcNode::fieldDefinitionBounds()
{
    QFETCH(int, plate);
    QFETCH(int, index);
    QFETCH(QString, name);

    EcTestStudy study;
    enterStudySchema(study);
    QCOMPARE(ecPlateRow(1).slotCount, 17);
    EcDefinition *def = fieldDefinition(plate, index);
    QCOMPARE(def ? QString::fromUtf8(def->symbol->name) : QString(), name);
}

void TestEcNode::printsTrees()
{
    EcNode *sum = newNode(EcKindAdd, "+");
    sum->type = EcInt;
    sum->source = "a.ec";
    sum->line = 3;
    sum->a = newNode(EcKindConst, "const");
    sum->a->value.integer = -7;
    sum->a->source = "a.ec";
    sum->c = newNode(120, "plateinfo");
    sum->c->source = "a.ec";
    sum->c->a = newNode(EcKindConst, "const");
    QByteArray out;
    printTree(0, sum, &out);
    QCOMPARE(out, QByteArray("'+' (type=INT) (a.ec:3)\n"
                             "    |   unknown type 120 'plateinfo' (a.ec:0)\n"
                             "    const=-7 (a.ec:0)\n"));
    freeTree(sum);
}

void TestEcNode::printsDeepTreesWithinItsLadder()
{
    EcNode *root = newNode(EcKindNot, "!");
    EcNode *node = root;
    for (int i = 0; i < 300; ++i) {
        node->a = newNode(EcKindNot, "!");
        node = node->a;
    }
    QByteArray out;
    printTree(0, root, &out);
    QCOMPARE(out.count('\n'), 301);
    freeTree(root);
}

QTEST_GUILESS_MAIN(TestEcNode)
#include "tst_ecnode.moc"
