#include "base/dateconverter.h"
#include "base/legalvaluelists.h"

#include <QLocale>
#include <QtTest>

// Legal-value lists and date and time checks. The whole test runs a second time
// under a decimal-comma locale: none of these readings may depend on it.
class TestLegalValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void numberLists_data();
    void numberLists();
    void integerLists_data();
    void integerLists();
    void bounds_data();
    void bounds();
    void dates_data();
    void dates();
    void dateLists_data();
    void dateLists();
    void times_data();
    void times();
    void textLists_data();
    void textLists();
};

void TestLegalValues::initTestCase()
{
    if (qEnvironmentVariableIsSet("ZT_TEST_LOCALE"))
        QLocale::setDefault(QLocale(qEnvironmentVariable("ZT_TEST_LOCALE")));
}

void TestLegalValues::numberLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("inList");

    QTest::newRow("inside a range") << "1-5,10" << 3.0 << true;
    QTest::newRow("single value") << "1-5,10" << 10.0 << true;
    QTest::newRow("between entries") << "1-5,10" << 6.0 << false;
    QTest::newRow("negative range") << "-10--5" << -7.0 << true;
    QTest::newRow("signed upper bound") << "1~+5" << 5.0 << true;
    QTest::newRow("beyond 32 bits") << "1-5000000000" << 3000000000.0 << false;
    QTest::newRow("decimal bounds") << "0.5 - 1.5" << 1.25 << true;
    QTest::newRow("decimal comma reads as two entries") << "0,5" << 0.5 << false;
    QTest::newRow("word never admits 0") << "abc" << 0.0 << false;
    QTest::newRow("bad bound never admits 0") << "x-5" << 0.0 << false;
    QTest::newRow("open range never admits 0") << "-5-" << 0.0 << false;
    QTest::newRow("bad entry skipped, later one read") << "abc,7" << 7.0 << true;
    QTest::newRow("real zero admitted") << "0" << 0.0 << true;
}

void TestLegalValues::numberLists()
{
    QFETCH(QString, list);
    QFETCH(double, value);
    QFETCH(bool, inList);
    QCOMPARE(inNumberRangeList(list, value), inList);
}

void TestLegalValues::integerLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("inList");

    QTest::newRow("before a bad entry") << "1-5,abc" << qint64(3) << true;
    QTest::newRow("bad entry ends the test") << "1-5,abc" << qint64(7) << false;
    QTest::newRow("real list") << "1.5-3" << qint64(2) << true;
    QTest::newRow("beyond 48 bits") << "0-281474976710656" << qint64(281474976710656) << false;
    QTest::newRow("large subject id") << "1-281474976710655" << qint64(281474976710655) << true;
}

void TestLegalValues::integerLists()
{
    QFETCH(QString, list);
    QFETCH(qint64, value);
    QFETCH(bool, inList);
    QCOMPARE(inIntegerRangeList(list, value), inList);
}

void TestLegalValues::bounds_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");

    QTest::newRow("range and value") << "1-5,10" << true << 1.0 << 10.0;
    QTest::newRow("decimals") << "-2.5~7.25" << true << -2.5 << 7.25;
    QTest::newRow("reversed") << "5~1" << false << 0.0 << 0.0;
    QTest::newRow("beyond 32 bits") << "1-3000000000" << false << 0.0 << 0.0;
    QTest::newRow("not a number") << "1-x" << false << 0.0 << 0.0;
    QTest::newRow("empty") << "" << true << 2147483647.0 << -2147483648.0;
}

void TestLegalValues::bounds()
{
    QFETCH(QString, list);
    QFETCH(bool, valid);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    double minimum = 0;
    double maximum = 0;
    QCOMPARE(numberRangeListBounds(list, minimum, maximum), valid);
    if (valid) {
        QCOMPARE(minimum, lowest);
        QCOMPARE(maximum, highest);
    }
}

void TestLegalValues::dates_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("legal");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("missing day, no imputation") << "00/05/2020" << "" << "dd/MM/yyyy" << 0 << false;
    QTest::newRow("missing day, first") << "00/05/2020" << "" << "dd/MM/yyyy" << 1 << true;
    QTest::newRow("missing day, last, in May") << "00/05/2020" << "31/05/2020" << "dd/MM/yyyy" << 3 << true;
    QTest::newRow("missing day refused by DD") << "00/05/2020" << "" << "DD/MM/YYYY" << 1 << false;
    QTest::newRow("missing month with a day") << "15/00/2020" << "" << "dd/mm/yyyy" << 2 << false;
    QTest::newRow("inside a range") << "15/06/2020" << "01/01/2020-31/12/2020" << "dd/MM/yyyy" << 0 << true;
    QTest::newRow("before a range up to today") << "15/06/2020" << "01/01/2021~today" << "dd/MM/yyyy" << 0 << false;
    QTest::newRow("trailing separator") << "15/06/2020" << "01/01/2019,15/06/2020-" << "dd/MM/yyyy" << 0 << true;
    QTest::newRow("month name in any case") << "15-jUN-2020" << "" << "dd-MMM-yyyy" << 0 << true;
    QTest::newRow("unknown month name") << "15-Jux-2020" << "" << "dd-MMM-yyyy" << 0 << false;
    QTest::newRow("two-digit year from the pivot") << "92/06/01" << "90/01/01-99/12/31" << "yy/MM/dd" << 0 << true;
    QTest::newRow("two-digit year below the pivot") << "89/06/01" << "90/01/01-99/12/31" << "yy/MM/dd" << 0 << false;
    QTest::newRow("trailing junk") << "15/06/2020xyz" << "" << "dd/MM/yyyy" << 0 << false;
    QTest::newRow("trailing blank") << "15/06/2020 " << "" << "dd/MM/yyyy" << 0 << false;
    QTest::newRow("trailing junk inside the legal list's range")
            << "15/06/2020-31/12/2020" << "01/01/2020-31/12/2020" << "dd/MM/yyyy" << 0 << false;
    QTest::newRow("cut short") << "15/06/20" << "" << "dd/MM/yyyy" << 0 << false;
}

void TestLegalValues::dates()
{
    QFETCH(QString, value);
    QFETCH(QString, legal);
    QFETCH(QString, format);
    QFETCH(int, mode);
    QFETCH(bool, accepted);
    QCOMPARE(checkDateFormat(value, legal, format, 1990, mode), accepted);
}

void TestLegalValues::dateLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("valid");

    QTest::newRow("range") << "01/01/2020-31/12/2020" << true;
    QTest::newRow("reversed range") << "31/12/2020-01/01/2020" << false;
    QTest::newRow("blanks around the separator") << "01/01/2020 - 31/12/2020" << false;
    QTest::newRow("empty entry") << "01/01/2020,,02/01/2020" << false;
    QTest::newRow("two dates") << "01/01/2020, 02/01/2020" << true;
    QTest::newRow("up to today") << "01/01/2000-today" << true;
    QTest::newRow("shorter than the format") << "1/1/20" << false;
}

void TestLegalValues::dateLists()
{
    QFETCH(QString, list);
    QFETCH(bool, valid);
    QCOMPARE(DateConverter().checkDateList(list, QStringLiteral("dd/MM/yyyy")), valid);
}

void TestLegalValues::times_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("legal");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("no legal list") << "13:45" << "" << true;
    QTest::newRow("inside") << "13:45" << "08:00-17:30" << true;
    QTest::newRow("outside") << "18:00" << "08:00~17:30" << false;
    QTest::newRow("single time") << "12:00" << "\"12:00\"" << true;
    QTest::newRow("invalid time") << "25:00" << "" << false;
    QTest::newRow("trailing junk") << "13:45x" << "" << false;
}

void TestLegalValues::times()
{
    QFETCH(QString, value);
    QFETCH(QString, legal);
    QFETCH(bool, accepted);
    QCOMPARE(checkTimeFormat(value, legal, QStringLiteral("hh:mm")), accepted);
}

void TestLegalValues::textLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("quoted value with a comma, blank markers")
            << "A, \"B,C\" , $(blank), D" << true << QStringList{"A", "B,C", "D"};
    QTest::newRow("quoted blanks kept") << "\" x \",y" << true << QStringList{" x ", "y"};
    QTest::newRow("empty entries skipped") << ",a,,b," << true << QStringList{"a", "b"};
    QTest::newRow("not-blank marker") << "!$(blank),a" << true << QStringList{"a"};
    QTest::newRow("quote after other text") << "A \"B\"" << false << QStringList{};
    QTest::newRow("unclosed quote") << "A,\"B" << false << QStringList{"A"};
    QTest::newRow("empty quoted value") << "A,\"\",C" << false << QStringList{"A"};
    QTest::newRow("text after a quote") << "\"A\"B,C" << false << QStringList{"A"};
    QTest::newRow("case kept") << "yes,Yes" << true << QStringList{"yes", "Yes"};
}

void TestLegalValues::textLists()
{
    QFETCH(QString, list);
    QFETCH(bool, wellFormed);
    QFETCH(QStringList, values);
    QStringList found{"left over"};
    QCOMPARE(splitLegalValueList(list, found), wellFormed);
    QCOMPARE(found, values);
}

QTEST_GUILESS_MAIN(TestLegalValues)
#include "tst_legalvalues.moc"
