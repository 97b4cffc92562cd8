#include "model/fieldcodings.h"

#include <QtTest>

namespace {

FieldCodings table(const QList<int> &boxes, const QList<int> &codes, const QStringList &labels = {})
{
    FieldCodings codings;
    for (int i = 0; i < boxes.size(); ++i) {
        codings.setCode(boxes.at(i), qint16(codes.at(i)));
        if (i < labels.size())
            codings.setLabel(boxes.at(i), labels.at(i));
    }
    return codings;
}

} // namespace

class TestFieldCodings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uniqueness_data();
    void uniqueness();
    void nextBoxAndTruncate();
    void setLabelAddsEmptySubLabel();
    void assignFrom();
    void codeForValue_data();
    void codeForValue();
};

void TestFieldCodings::uniqueness_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("uniqueCodes");
    QTest::addColumn<bool>("uniqueIgnoringBlanks");
    QTest::addColumn<bool>("uniqueCountingBlanks");

    QTest::newRow("empty table") << QList<int>() << QStringList() << true << true << true;
    QTest::newRow("same code twice") << QList<int>{1, 1} << QStringList{"a", "b"} << false << true << true;
    QTest::newRow("blank and space differ") << QList<int>{0, 1} << QStringList{"", " "} << true << true << true;
    QTest::newRow("two empty labels") << QList<int>{0, 1} << QStringList{"", ""} << true << true << false;
    QTest::newRow("labels differ in case") << QList<int>{0, 1} << QStringList{"Yes", "yes"} << true << true << true;
    QTest::newRow("same label") << QList<int>{0, 1} << QStringList{"Yes", "Yes"} << true << false << false;
}

void TestFieldCodings::uniqueness()
{
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, labels);
    QFETCH(bool, uniqueCodes);
    QFETCH(bool, uniqueIgnoringBlanks);
    QFETCH(bool, uniqueCountingBlanks);

    QList<int> boxes;
    for (int i = 0; i < codes.size(); ++i)
        boxes.append(i);
    const FieldCodings codings = table(boxes, codes, labels);
    QCOMPARE(codings.hasUniqueCodes(), uniqueCodes);
    QCOMPARE(codings.hasUniqueLabels(true), uniqueIgnoringBlanks);
    QCOMPARE(codings.hasUniqueLabels(false), uniqueCountingBlanks);
    if (!codes.isEmpty()) {
        QCOMPARE(codings.isCodeUnique(qint16(codes.first()), 0), codes.count(codes.first()) == 1);
        QCOMPARE(codings.isCodeUnique(qint16(codes.first()), 99), false);
    }
}

void TestFieldCodings::nextBoxAndTruncate()
{
    FieldCodings codings = table({0, 1, 5}, {10, 11, 15}, {"a", "b", "f"});
    QCOMPARE(codings.nextBox(), 6);
    QCOMPARE(FieldCodings().nextBox(), 0);
    QVERIFY(FieldCodings().boxes().isEmpty());

    FieldCodings five = table({0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {"a", "b", "c", "d", "e"});
    five.truncate(2);
    QCOMPARE(five.boxes(), (QList<int>{0, 1}));
    QCOMPARE(five.labels.keys(), (QList<int>{0, 1}));
    QCOMPARE(five.subLabels.keys(), (QList<int>{0, 1}));
}

void TestFieldCodings::setLabelAddsEmptySubLabel()
{
    FieldCodings codings;
    QVERIFY(codings.setLabel(3, QStringLiteral("Yes")));
    bool found = false;
    QCOMPARE(codings.getLabel(3, found), QStringLiteral("Yes"));
    QVERIFY(found);
    QCOMPARE(codings.getSubLabel(3, found), QString());
    QVERIFY(found);
    QVERIFY(!codings.hasCode(3));
    codings.getLabel(4, found);
    QVERIFY(!found);
}

void TestFieldCodings::assignFrom()
{
    FieldCodings source = table({0, 1}, {1, 2});
    source.labels.insert(0, QStringLiteral("one"));
    FieldCodings target;
    target.assignFrom(source);
    QCOMPARE(target.boxes(), (QList<int>{0, 1}));
    QCOMPARE(target.labels.value(0), QStringLiteral("one"));
    QVERIFY(target.labels.contains(1));
    // Copying from a table must not change it.
    QVERIFY(!source.labels.contains(1));

    FieldCodings equal = table({0, 1}, {1, 2}, {"a", "b"});
    FieldCodings same = equal;
    const auto shared = same.labels.constBegin();
    same.assignFrom(equal);
    QVERIFY(same.isEqual(equal));
    QCOMPARE(same.labels.constBegin(), shared); // untouched, not rebuilt
}

void TestFieldCodings::codeForValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("code");
    QTest::newRow("first box") << 0 << true << 7;
    QTest::newRow("box whose code is 0") << 1 << true << 0;
    QTest::newRow("negative code") << 5 << true << -2;
    QTest::newRow("box between held ones") << 3 << false << 0;
    QTest::newRow("box past the last") << 6 << false << 0;
    QTest::newRow("negative box") << -1 << false << 0;
}

void TestFieldCodings::codeForValue()
{
    QFETCH(int, value);
    QFETCH(bool, found);
    QFETCH(int, code);
    // A label alone does not give its box a code.
    FieldCodings codings = table({0, 1, 5}, {7, 0, -2}, {"seven", "zero", "minus two"});
    codings.setLabel(3, QStringLiteral("label only"));
    bool held = !found;
    QCOMPARE(int(codings.codeForValue(value, &held)), code);
    QCOMPARE(held, found);
    QCOMPARE(int(codings.codeForValue(value, nullptr)), code);
}

QTEST_GUILESS_MAIN(TestFieldCodings)
#include "tst_fieldcodings.moc"
