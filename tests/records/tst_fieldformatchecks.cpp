#include "base/textchecks.h"
#include "records/flagbits.h"
#include "records/substitutionnames.h"

#include <QtTest>

class TestFieldFormatChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldFormat_data();
    void fieldFormat();
    void numbersWithinRange_data();
    void numbersWithinRange();
    void flagBits();
    void propertyNames_data();
    void propertyNames();
};

void TestFieldFormatChecks::fieldFormat_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("matches");

    QTest::newRow("digits") << "123" << "nnn" << true;
    QTest::newRow("too few digits") << "12" << "nnn" << false;
    QTest::newRow("sign or digit") << "-12" << "snn" << true;
    QTest::newRow("sign required") << "12" << "Snn" << false;
    QTest::newRow("decimal") << "1.25" << "n.nn" << true;
    QTest::newRow("decimal comma is no point") << "1,25" << "n.nn" << false;
    QTest::newRow("match anywhere") << "ab123cd" << "nnn" << true;
}

void TestFieldFormatChecks::fieldFormat()
{
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(bool, matches);
    QCOMPARE(matchesFieldFormat(value, format), matches);
}

void TestFieldFormatChecks::numbersWithinRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("lowest");
    QTest::addColumn<qint64>("highest");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("within");

    QTest::newRow("no digits") << "abc" << qint64(0) << qint64(10) << 2 << true;
    QTest::newRow("range inside") << "1-99" << qint64(0) << qint64(99) << 2 << true;
    QTest::newRow("value too high") << "1-100" << qint64(0) << qint64(200) << 2 << false;
    QTest::newRow("too many digits") << "0001" << qint64(0) << qint64(10) << 3 << false;
    QTest::newRow("above the highest") << "70000" << qint64(0) << qint64(65535) << 5 << false;
}

void TestFieldFormatChecks::numbersWithinRange()
{
    QFETCH(QString, text);
    QFETCH(qint64, lowest);
    QFETCH(qint64, highest);
    QFETCH(int, digits);
    QFETCH(bool, within);
    QCOMPARE(::numbersWithinRange(text, lowest, highest, digits), within);
}

void TestFieldFormatChecks::flagBits()
{
    quint32 word = 0;
    setFlagBit(word, 31, true);
    setFlagBit(word, 0, true);
    QCOMPARE(word, 0x80000001u);
    setFlagBit(word, 32, true);
    QCOMPARE(word, 0x80000001u);
    QVERIFY(!testFlagBit(0xffffffffu, 32));
    setFlagBit(word, 31, false);
    QVERIFY(!testFlagBit(word, 31));
    QVERIFY(testFlagBit(word, 0));
}

void TestFieldFormatChecks::propertyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("site");
    QTest::addColumn<int>("variable");
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("study");

    QTest::newRow("site id") << "ZTSITE_ID" << 0 << -1 << -1 << -1;
    QTest::newRow("site reply-to") << "ZTSITE_REPLYTO" << 23 << -1 << -1 << -1;
    QTest::newRow("last variable user") << "ZTVAR_USER20" << -1 << 31 << -1 << -1;
    QTest::newRow("first study user") << "ZTSTUDY_USER1" << -1 << -1 << -1 << 3;
    QTest::newRow("plate description") << "ZTPLATE_DESC" << -1 << -1 << 1 << -1;
    QTest::newRow("user 21 unknown") << "ZTPLATE_USER21" << -1 << -1 << -1 << -1;
    QTest::newRow("other case") << "ztsite_id" << -1 << -1 << -1 << -1;
    QTest::newRow("trailing blank") << "ZTVAR_DESC " << -1 << -1 << -1 << -1;
    QTest::newRow("empty") << "" << -1 << -1 << -1 << -1;
}

void TestFieldFormatChecks::propertyNames()
{
    QFETCH(QString, name);
    QFETCH(int, site);
    QFETCH(int, variable);
    QFETCH(int, plate);
    QFETCH(int, study);
    QCOMPARE(sitePropertyIndex(name), site);
    QCOMPARE(variablePropertyIndex(name), variable);
    QCOMPARE(platePropertyIndex(name), plate);
    QCOMPARE(studyPropertyIndex(name), study);
    QCOMPARE(modulePropertyIndex(QStringLiteral("ZTMODULE_USER20")), 21);
    QCOMPARE(visitPropertyIndex(QStringLiteral("ZTVISIT_MISSEDPLATE")), 10);
}

QTEST_GUILESS_MAIN(TestFieldFormatChecks)
#include "tst_fieldformatchecks.moc"
