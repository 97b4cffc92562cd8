#include "model/table.h"
#include "model/tablemap.h"
#include "modelbuilder.h"
#include "testdata.h"
#include "testlocale.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace ModelBuilder;

// A plate whose placed fields have the absolute numbers 6 (the subject ID) to
// 11; fields 7 to 11 are required.
struct TablePlate
{
    Study study;
    Plate *plate = nullptr;

    TablePlate()
    {
        Field *s = style(&study, QStringLiteral("SimpleNumber"), Field::Number);
        Module *m = module(&study, QStringLiteral("M"));
        for (int absolute = 6; absolute <= 11; ++absolute) {
            Field *f = moduleField(m, s, QStringLiteral("F%1").arg(absolute));
            if (absolute >= 7)
                f->setRequired(1);
        }
        plate = new Plate(&study);
        plate->setNumber(5);
        place(plate, m, 2);
    }

    Table *table(const QJsonObject &object)
    {
        plate->tables().readJson(QJsonArray{object});
        return plate->tables().getTable(object.value(QLatin1String("name")).toString());
    }
};

QJsonObject grid(const QJsonArray &fields, int rows = 1, int columns = 3)
{
    QJsonArray rowHeaders;
    for (int i = 0; i < rows; ++i)
        rowHeaders.append(QStringLiteral("r%1").arg(i));
    QJsonArray columnHeaders;
    for (int i = 0; i < columns; ++i)
        columnHeaders.append(QStringLiteral("c%1").arg(i));
    return QJsonObject{{"name", "t"}, {"rowHeaders", rowHeaders}, {"columnHeaders", columnHeaders}, {"fields", fields}};
}

class TestTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void readFixture();
    void cells();
    void columnLists();
    void lastFieldNumber();
    void isValid_data();
    void isValid();
    void requiredMarks();
    void linkedTablesAndCopies();
};

void TestTable::readFixture()
{
    QFile file(TestData::path(QStringLiteral("ecrf/tables.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    TablePlate p;
    TableMap &map = p.plate->tables();
    map.readJson(QJsonDocument::fromJson(file.readAll()).array());

    QCOMPARE(map.names(), (QStringList{"bare", "numbers", "vitals"}));
    Table *vitals = map.getTable(QStringLiteral("vitals"));
    QCOMPARE(vitals->getTitle(), QStringLiteral("Vital signs"));
    QCOMPARE(vitals->rowHeaderAlign(), QStringLiteral("right"));
    QCOMPARE(vitals->rowHeaderWidth(), 120);
    QCOMPARE(vitals->fields(), (QList<int>{7, 8, 9, 10, 11, 0}));
    QCOMPARE(vitals->showLabels(), (QList<bool>{true, false}));
    QCOMPARE(vitals->staticWidth(), int(Table::StaticOnTablet));
    QVERIFY(!vitals->isFresh());
    QCOMPARE(vitals->plate(), p.plate);
    QVERIFY(vitals->isValid());

    Table *numbers = map.getTable(QStringLiteral("numbers"));
    QCOMPARE(numbers->fields(), (QList<int>{0, 0, 4, 5, 11}));
    QCOMPARE(numbers->staticWidth(), int(Table::StaticOnBoth));
    QCOMPARE(numbers->rowHeaderWidth(), 0);
    QVERIFY(numbers->isVertical());
    QCOMPARE(map.getTable(QStringLiteral("bare"))->staticWidth(), int(Table::SingleColumnOnBoth));

    QCOMPARE(map.getTableForField(0), numbers);
    QCOMPARE(map.getTableForField(9), vitals);
    QVERIFY(!map.getTableForField(42));

    // Reading again replaces the tables.
    map.readJson(QJsonArray{QJsonObject{{"name", "only"}}});
    QCOMPARE(map.names(), QStringList{"only"});
    QCOMPARE(map.size(), 1);
}

void TestTable::cells()
{
    TablePlate p;
    QJsonObject object = grid(QJsonArray{8, 9, 10, 11, 12, 0}, 2, 3);
    object.insert(QStringLiteral("customTexts"), QJsonArray{"", "", "", "", "", "n/a"});
    object.insert(QStringLiteral("fieldColors"), QJsonArray{"red"});
    Table *horizontal = p.table(object);
    QCOMPARE(horizontal->getCellField(0, 1), 8);
    QCOMPARE(horizontal->getCellField(1, 0), 10);
    QCOMPARE(horizontal->getCellField(1, 2), 0);
    QCOMPARE(horizontal->getCustomText(1, 2), QStringLiteral("n/a"));
    QCOMPARE(horizontal->getFieldColor(0, 0), QStringLiteral("red"));
    QCOMPARE(horizontal->getFieldColor(0, 1), QString());
    QCOMPARE(horizontal->getCellField(2, 0), 0);
    QCOMPARE(horizontal->getCellField(0, 3), 0);
    QCOMPARE(horizontal->getCellField(-1, 0), 0);
    QCOMPARE(horizontal->getRowHeaders(true), (QStringList{"r0", "r1"}));
    QCOMPARE(horizontal->getCustomTexts(true).first(), QString());

    object.insert(QStringLiteral("vertical"), true);
    Table *vertical = p.table(object);
    QCOMPARE(vertical->getCellField(0, 1), 9);
    QCOMPARE(vertical->getCellField(1, 0), 8);
}

void TestTable::columnLists()
{
    TablePlate p;
    QJsonObject object = grid(QJsonArray{7}, 1, 3);
    object.insert(QStringLiteral("columnAligns"), QJsonArray{"center", "justify"});
    object.insert(QStringLiteral("columnWidths"), QJsonArray{-5, 30});
    Table *three = p.table(object);
    QCOMPARE(three->getColumnAligns(), (QStringList{"center", "left", "left"}));
    QCOMPARE(three->getColumnWidths(), (QList<int>{0, 30, 0}));
    // The rebuilt lists are kept.
    QCOMPARE(three->getColumnAligns(), (QStringList{"center", "left", "left"}));

    Table *two = p.table(QJsonObject{{"name", "two"},
                                    {"columnHeaders", QJsonArray{"a", "b"}},
                                    {"columnAligns", QJsonArray{"justify", "right"}},
                                    {"columnWidths", QJsonArray{-5, 30}}});
    QCOMPARE(two->getColumnWidths(), (QList<int>{-5, 30}));
    QCOMPARE(two->getColumnAligns(), (QStringList{"justify", "right"}));
}

void TestTable::lastFieldNumber()
{
    TablePlate p;
    QCOMPARE(p.table(grid(QJsonArray{6, 12, 0, 5}))->lastFieldNumber(), 11);
    QCOMPARE(p.table(grid(QJsonArray{0, 4}))->lastFieldNumber(), 0);
}

void TestTable::isValid_data()
{
    QTest::addColumn<QJsonArray>("fields");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("valid");

    QTest::newRow("consecutive") << QJsonArray{7, 8, 9} << 3 << true;
    QTest::newRow("gap in numbers") << QJsonArray{7, 9} << 3 << false;
    QTest::newRow("empty cell between") << QJsonArray{7, 0, 8} << 3 << true;
    QTest::newRow("twice the same field") << QJsonArray{7, 7} << 3 << false;
    QTest::newRow("not a field of the plate") << QJsonArray{12, 13} << 3 << false;
    QTest::newRow("more cells than the grid") << QJsonArray{7, 8, 9} << 2 << false;
    QTest::newRow("only empty cells") << QJsonArray{0, 0} << 3 << false;
    QTest::newRow("no cells") << QJsonArray{} << 3 << false;
}

void TestTable::isValid()
{
    QFETCH(QJsonArray, fields);
    QFETCH(int, columns);
    QFETCH(bool, valid);
    TablePlate p;
    QCOMPARE(p.table(grid(fields, 1, columns))->isValid(), valid);
    Table loose(*p.table(grid(fields, 1, columns)));
    loose.setPlate(nullptr);
    QVERIFY(!loose.isValid());
}

void TestTable::requiredMarks()
{
    TablePlate p;
    // Two rows: column 0 holds fields 7 and 8 (required), column 1 the subject
    // ID and 9, column 2 only empty cells.
    Table *t = p.table(grid(QJsonArray{8, 7, 0, 9, 10, 0}, 2, 3));
    QVERIFY(!t->isColumnRequired(0));
    p.study.setShowAsterisk(true);
    QVERIFY(t->isColumnRequired(0));
    QVERIFY(!t->isColumnRequired(1));
    QVERIFY(!t->isColumnRequired(2));
    QVERIFY(!t->isColumnRequired(3));
    QVERIFY(t->isRowRequired(1));
    QVERIFY(!t->isRowRequired(0));
    QVERIFY(!t->isRowRequired(2));

    Field *optional = p.plate->getField(9);
    optional->setInheritedBitmap(0);
    optional->setRequired(0);
    QVERIFY(!t->isRowRequired(1));
}

void TestTable::linkedTablesAndCopies()
{
    TablePlate p;
    Table *stored = p.table(grid(QJsonArray{7, 8}));
    QPointer<Table> working = new Table(*stored);
    QVERIFY(working->isFresh());
    QVERIFY(*working == *stored);
    QCOMPARE(working->plate(), p.plate);
    stored->setLinkedTable(working);
    QCOMPARE(p.plate->tables().getTable(QStringLiteral("t")), working.data());
    QCOMPARE(p.plate->tables().getTable(QStringLiteral("t"), true), stored);

    Table copy(*stored);
    QVERIFY(!copy.linkedTable());
    QVERIFY(copy == *stored);

    // The linked working copy goes with the table that holds it.
    p.plate->tables().clear();
    QVERIFY(working.isNull());
}

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
