#include "base/splitsearchwords.h"
#include "model/lutdata.h"
#include "model/lutmap.h"
#include "testdata.h"
#include "testlocale.h"

#include <QFile>
#include <QTextStream>
#include <QtTest>

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(TestData::path(QStringLiteral("model/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

void readInto(LutData &table, const QByteArray &bytes)
{
    QTextStream stream(bytes);
    table.read(stream);
}

} // namespace

class TestLutData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void lookup_data();
    void lookup();
    void cellsAndColumns();
    void tableWithoutColumnNames();
    void acronymWidth_data();
    void acronymWidth();
    void filterNarrowsUntilReset();
    void filterModes_data();
    void filterModes();
    void searchWords_data();
    void searchWords();
    void mapKeepsTableObjects();
};

void TestLutData::lookup_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");

    QTest::newRow("rest of line, bars kept") << "" << "b" << "Banana|yellow|ripe";
    QTest::newRow("ignores case") << "" << "a" << "Apple|red";
    QTest::newRow("unknown value") << "" << "Z" << "";
    QTest::newRow("empty value") << "" << "" << "";
    QTest::newRow("result column") << "#F:1|3" << "a" << "red";
    QTest::newRow("search second, two results") << "#F:2|1,3" << "apple" << "A|red";
    QTest::newRow("column named twice") << "#F:1|2,2" << "c" << "Cherry|Cherry";
    QTest::newRow("result beyond columns ends") << "#F:1|2-9" << "a" << "Apple|red";
    QTest::newRow("spec with comment") << "#F:2|1 # by meaning" << "banana" << "B";
    QTest::newRow("bad spec falls back") << "#F:x|y" << "a" << "Apple|red";
    QTest::newRow("star names every result column") << "#F:1|*" << "b" << "B|Banana|yellow";
    QTest::newRow("later spec wins") << "#F:2|1\n#F:1|3" << "a" << "red";
}

void TestLutData::lookup()
{
    QFETCH(QString, extra);
    QFETCH(QString, value);
    QFETCH(QString, result);

    LutData table(QStringLiteral("FRUIT"));
    readInto(table, fixture(QStringLiteral("fruit.lut")) + extra.toUtf8() + '\n');
    QCOMPARE(table.lookup(value), result);
}

void TestLutData::cellsAndColumns()
{
    LutData table(QStringLiteral("FRUIT"));
    readInto(table, fixture(QStringLiteral("fruit.lut")));

    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.columnCount(), 3);
    QCOMPARE(table.columnMode(), 2);
    QCOMPARE(table.cell(1, 2), QStringLiteral("yellow|ripe"));
    QCOMPARE(table.cell(1, 0), QStringLiteral("B"));
    QCOMPARE(table.cell(3, 0), QString());
    QCOMPARE(table.cell(-1, 0), QString());
    QCOMPARE(table.cell(0, 3), QString());
    QCOMPARE(table.columnName(1), QStringLiteral("Meaning"));
    QCOMPARE(table.columnName(5), QString());
    QCOMPARE(table.columnLabel(0), QStringLiteral("Code label"));
    QCOMPARE(table.columnLabel(2), QStringLiteral("Note"));
    QCOMPARE(table.columnLabel(3), QString());
    QCOMPARE(table.searchColumns(), QList<int>{0});
}

void TestLutData::tableWithoutColumnNames()
{
    LutData named(QStringLiteral("ANSWERS"));
    readInto(named, fixture(QStringLiteral("nonames.lut")));
    QCOMPARE(named.columnCount(), 2);
    QCOMPARE(named.columnName(0), QStringLiteral("Acronym"));
    QCOMPARE(named.columnName(1), QStringLiteral("Result"));
    QCOMPARE(named.cell(0, 1), QStringLiteral("Agreed|fully"));

    LutData plain(QStringLiteral("SYMPTOMS"));
    readInto(plain, fixture(QStringLiteral("plain.lut")));
    QCOMPARE(plain.columnMode(), 1);
    QCOMPARE(plain.columnCount(), 1);
    QCOMPARE(plain.lookup(QStringLiteral("nausea")), QStringLiteral("Nausea"));
    QCOMPARE(plain.cell(2, 0), QStringLiteral("Fever"));
}

void TestLutData::acronymWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");

    QTest::newRow("short codes") << "A|x\nBB|y" << 8;
    QTest::newRow("long code") << "LONGACRONYM|x" << 11;
    QTest::newRow("long first column name") << "#N:Abbreviation|Meaning\nA|x" << 12;
}

void TestLutData::acronymWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    LutData table(QStringLiteral("T"));
    readInto(table, text.toUtf8());
    QCOMPARE(table.acronymWidth(), width);
}

void TestLutData::filterNarrowsUntilReset()
{
    LutData table(QStringLiteral("FRUIT"));
    readInto(table, fixture(QStringLiteral("fruit.lut")));

    QCOMPARE(table.filter({1}, QStringLiteral("app"), 0), 1);
    QCOMPARE(table.cell(0, 0), QStringLiteral("A"));
    QCOMPARE(table.filter({1}, QStringLiteral("ban"), 0), 0);
    QCOMPARE(table.rowCount(), 0);
    table.resetFilter();
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.filter({2}, QStringLiteral("red"), 0), 2);
    QCOMPARE(table.cell(1, 0), QStringLiteral("C"));
    // Lookups ignore the filter.
    QCOMPARE(table.lookup(QStringLiteral("B")), QStringLiteral("Banana|yellow|ripe"));
}

void TestLutData::filterModes_data()
{
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("all words") << QList<int>{1, 2} << "nan ban" << 0 << QStringList{"B"};
    QTest::newRow("any word") << QList<int>{1} << "apple cherry" << 1 << QStringList{"A", "C"};
    QTest::newRow("no words matches nothing") << QList<int>{1} << "   " << 0 << QStringList{};
    QTest::newRow("exact, ignoring case") << QList<int>{1} << "CHERRY" << 2 << QStringList{"C"};
    QTest::newRow("exact needs whole text") << QList<int>{1} << "Cher" << 2 << QStringList{};
    QTest::newRow("last column takes rest") << QList<int>{2} << "yellow|ripe" << 2 << QStringList{"B"};
    QTest::newRow("quoted word") << QList<int>{2} << "'yellow|r'" << 0 << QStringList{"B"};
}

void TestLutData::filterModes()
{
    QFETCH(QList<int>, columns);
    QFETCH(QString, search);
    QFETCH(int, mode);
    QFETCH(QStringList, codes);

    LutData table(QStringLiteral("FRUIT"));
    readInto(table, fixture(QStringLiteral("fruit.lut")));
    QCOMPARE(table.filter(columns, search, mode), codes.size());
    QStringList found;
    for (int row = 0; row < table.rowCount(); ++row)
        found.append(table.cell(row, 0));
    QCOMPARE(found, codes);
}

void TestLutData::searchWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("quoted phrase") << "'red apple' x" << QStringList{"red apple", "x"};
    QTest::newRow("blanks") << "  a   b " << QStringList{"a", "b"};
    QTest::newRow("two quotes") << "'' a" << QStringList{"a"};
    QTest::newRow("unclosed quote") << "a 'b c" << QStringList{"a", "'b c"};
    QTest::newRow("quote inside word closes later") << "'it's fine' z" << QStringList{"it's fine", "z"};
}

void TestLutData::searchWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(splitSearchWords(text), words);
}

void TestLutData::mapKeepsTableObjects()
{
    QObject session;
    LutMap map;
    map.setOwner(&session);

    map.loadLut(QStringLiteral("QC"), fixture(QStringLiteral("fruit.lut")));
    LutData *held = map.getLut(QStringLiteral("QC"));
    QVERIFY(held);
    QCOMPARE(held->owner.data(), &session);
    QCOMPARE(held->rowCount(), 3);

    map.loadLut(QStringLiteral("QC"), fixture(QStringLiteral("plain.lut")));
    QCOMPARE(map.getLut(QStringLiteral("QC")), held);
    QCOMPARE(held->rowCount(), 3);
    QCOMPARE(held->columnCount(), 1);
    QCOMPARE(held->lookup(QStringLiteral("fever")), QStringLiteral("Fever"));

    auto *second = new LutData(QStringLiteral("QC"));
    map.addLut(second);
    QCOMPARE(map.getLut(QStringLiteral("QC")), held);
    delete second;

    auto *other = new LutData(QStringLiteral("REASON"));
    map.addLut(other);
    QCOMPARE(map.getLut(QStringLiteral("REASON")), other);
    QCOMPARE(other->owner.data(), &session);
    QVERIFY(!map.getLut(QStringLiteral("reason")));

    map.loadLut(QStringLiteral("QCNOTE"), QByteArray());
    QCOMPARE(map.getLut(QStringLiteral("QCNOTE"))->rowCount(), 0);
    QCOMPARE(map.getLut(QStringLiteral("QCNOTE"))->columnName(1), QStringLiteral("Result"));

    map.deleteAll();
    QVERIFY(map.isEmpty());
}

QTEST_GUILESS_MAIN(TestLutData)
#include "tst_lutdata.moc"
