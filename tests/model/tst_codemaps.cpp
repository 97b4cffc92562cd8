#include "model/codemaps.h"
#include "model/filemap.h"
#include "model/qcsortmap.h"
#include "records/filemapentry.h"
#include "testlocale.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestCodeMaps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void missingValueMap();
    void crfTypeMapIsEmptiedFirst();
    void queryOrder();
    void queryOrderDropsLines_data();
    void queryOrderDropsLines();
    void fileMapEntries_data();
    void fileMapEntries();
    void fileMapFile();
};

void TestCodeMaps::missingValueMap()
{
    QMap<QString, QString> map;
    QTextStream stream(QByteArray("-1|Not done\n-2\n-1|Missing\n-3|a|b\nNA|Not applicable\n"));
    readMissingValueMap(map, stream);

    QCOMPARE(map.keys(), (QStringList{"-1", "-2", "NA"}));
    QCOMPARE(map.value(QStringLiteral("-1")), QStringLiteral("Missing"));
    QCOMPARE(map.value(QStringLiteral("-2")), QStringLiteral("-2"));
    QCOMPARE(map.value(QStringLiteral("-9")), QString());
    QCOMPARE(map.key(QStringLiteral("Missing")), QStringLiteral("-1"));
    QVERIFY(isMissingValueCode(map, QStringLiteral("NA")));
    QVERIFY(!isMissingValueCode(map, QStringLiteral("na")));

    QTextStream blank(QByteArray("\n"));
    readMissingValueMap(map, blank);
    QVERIFY(isMissingValueCode(map, QString()));
    QCOMPARE(map.size(), 4);
}

void TestCodeMaps::crfTypeMapIsEmptiedFirst()
{
    QMap<QString, QString> map{{QStringLiteral("OLD"), QStringLiteral("Old type")}};
    QTextStream stream(QByteArray("P|Paper\nE|Electronic"));
    readCrfTypeMap(map, stream);
    QCOMPARE(map.keys(), (QStringList{"E", "P"}));
}

void TestCodeMaps::queryOrder()
{
    QcSortMap map;
    QVERIFY(!map.isLoaded());
    QTextStream stream(QByteArray("# keys and order\n1|*|20\n  2|5|10  \n\n1|3|10\n3|4|-5\n"));
    map.read(stream);
    QVERIFY(map.isLoaded());

    QCOMPARE(map.entries().size(), 4);
    QCOMPARE(map.entries().at(0)->order, -5);
    QCOMPARE(map.entries().at(1)->firstKey, 1);
    QCOMPARE(map.entries().at(1)->secondKey, 3);
    QCOMPARE(map.entries().at(2)->firstKey, 2);
    QCOMPARE(map.entries().at(3)->secondKey, -1);
    QCOMPARE(map.rank(1, 7), 3);
    QCOMPARE(map.rank(2, 5), 2);
    QCOMPARE(map.rank(3, 4), 0);
    QCOMPARE(map.rank(4, 4), 4);
}

void TestCodeMaps::queryOrderDropsLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("order not a number") << "1|2|x";
    QTest::newRow("two fields") << "1|2";
    QTest::newRow("comment") << "#1|2|3";
    QTest::newRow("empty key") << "|2|3";
}

void TestCodeMaps::queryOrderDropsLines()
{
    QFETCH(QString, line);
    QcSortMap map;
    QTextStream stream(line.toUtf8());
    map.read(stream);
    QVERIFY(map.entries().isEmpty());
}

void TestCodeMaps::fileMapEntries_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("plate");
    QTest::addColumn<QString>("label");

    QTest::newRow("follow-up") << "12|Follow-up|2|1" << true << 12 << "Follow-up";
    QTest::newRow("empty label") << " 7||1|2 " << true << 7 << "";
    QTest::newRow("plate above 511") << "512|Extra|1|1" << false << 512 << "Extra";
    QTest::newRow("code 3") << "12|Follow-up|3|1" << false << 12 << "Follow-up";
    QTest::newRow("plate starts with a letter") << "x12|Follow-up|1|1" << false << 0 << "Follow-up";
    QTest::newRow("two bars") << "12|Follow-up|1" << false << 0 << "";
    QTest::newRow("empty code") << "12|Follow-up||1" << false << 0 << "Follow-up";
}

void TestCodeMaps::fileMapEntries()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    QFETCH(int, plate);
    QFETCH(QString, label);

    const FileMapEntry entry(line);
    QCOMPARE(entry.valid, valid);
    QCOMPARE(entry.plate, plate);
    QCOMPARE(entry.label, label);
}

void TestCodeMaps::fileMapFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, QStringLiteral("filemap"),
                                   "# plates\n12|Follow-up|2|1\n512|Extra|1|1\n\n12|Second|1|1\n3|Screening|1|2\n");
    FileMap map;
    QVERIFY(map.readFile(path));
    QCOMPARE(map.size(), 3);
    QCOMPARE(map.labelOf(12), QStringLiteral("Follow-up"));
    QCOMPARE(map.labelOf(3), QStringLiteral("Screening"));
    QCOMPARE(map.labelOf(4), QString());
    QCOMPARE(map.at(2)->terminationCode, 2);

    QVERIFY(!map.readFile(dir.filePath(QStringLiteral("absent"))));
    QCOMPARE(map.size(), 3);
    map.deleteAll();
    QVERIFY(map.isEmpty());
}

QTEST_GUILESS_MAIN(TestCodeMaps)
#include "tst_codemaps.moc"
