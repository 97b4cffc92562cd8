// The rules that fit a value to a field before it goes into an editor.
#include "records/valuefitting.h"
#include "testlocale.h"

#include <QtTest>

Q_DECLARE_METATYPE(FitWarning)

class TestValueFitting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void numbers_data();
    void numbers();
    void times_data();
    void times();
    void scales_data();
    void scales();
    void plainNumberFormats_data();
    void plainNumberFormats();
};

void TestValueFitting::numbers_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("store");
    QTest::addColumn<int>("absolute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fitted");
    QTest::addColumn<FitWarning>("warning");

    const int data = 7;
    QTest::newRow("Snn.n: 5 gets sign and zeros") << "Snn.n" << 4 << data << "5" << "+05.0" << FitWarning::None;
    QTest::newRow("Snn.n: decimals cut") << "Snn.n" << 4 << data << "-3.25" << "-03.2" << FitWarning::DecimalsDropped;
    QTest::newRow("Snn.n: 123 does not fit") << "Snn.n" << 4 << data << "123" << "" << FitWarning::TooLarge;
    QTest::newRow("nnn: leading zero dropped") << "nnn" << 3 << data << "0042" << "042" << FitWarning::None;
    QTest::newRow("nnn: no sign allowed") << "nnn" << 3 << data << "-5" << "" << FitWarning::NumberFormat;
    QTest::newRow("nnn: plus dropped") << "nnn" << 3 << data << "+5" << "005" << FitWarning::None;
    QTest::newRow("snn: sign takes a place") << "snn" << 3 << data << "+5" << "+05" << FitWarning::None;
    QTest::newRow("snn: unsigned") << "snn" << 3 << data << "5" << "005" << FitWarning::None;
    QTest::newRow("no format: zeros make room") << "" << 3 << data << "0012" << "012" << FitWarning::None;
    QTest::newRow("no format: too wide") << "" << 3 << data << "1234" << "" << FitWarning::TooLarge;
    QTest::newRow("no format: decimals beyond the width")
        << "" << 3 << data << "12.345" << "12.345" << FitWarning::DecimalsDropped;
    QTest::newRow("19nn keeps its century") << "19nn" << 4 << data << "1985" << "1985" << FitWarning::None;
    QTest::newRow("19nn refuses another") << "19nn" << 4 << data << "85" << "" << FitWarning::NumberFormat;
    QTest::newRow("fixed digits only above the keys") << "19nn" << 4 << 5 << "85" << "1985" << FitWarning::None;
    QTest::newRow("nnn.nn pads both parts") << "nnn.nn" << 6 << data << "1.5" << "001.50" << FitWarning::None;
    QTest::newRow("nnn.nn cuts decimals") << "nnn.nn" << 6 << data << "12.345" << "012.34"
                                          << FitWarning::DecimalsDropped;
    QTest::newRow("nnn.nn zero decimals cut quietly") << "nnn.nn" << 6 << data << "12.340" << "012.34"
                                                      << FitWarning::None;
    QTest::newRow("nnn.nn integer part too wide") << "nnn.nn" << 6 << data << "1234.5" << "" << FitWarning::TooLarge;
    QTest::newRow("nnn: decimals of a whole format") << "nnn" << 3 << data << "12.7" << "012"
                                                     << FitWarning::DecimalsDropped;
    QTest::newRow("nnn: zero decimals vanish") << "nnn" << 3 << data << "12.0" << "012" << FitWarning::None;
    QTest::newRow("not a number") << "nnn" << 3 << data << "abc" << "" << FitWarning::InvalidNumber;
    QTest::newRow("comma is no decimal point") << "nnn.n" << 5 << data << "1,5" << "" << FitWarning::InvalidNumber;
    QTest::newRow("subject ID without its dash") << "nn-nnn" << 5 << 6 << "42" << "00042" << FitWarning::None;
    QTest::newRow("subject ID too long") << "nn-nnn" << 5 << 6 << "1234567" << "" << FitWarning::TooLarge;
    QTest::newRow("subject ID not an integer") << "" << 4 << 6 << "12.5" << "" << FitWarning::InvalidNumber;
    QTest::newRow("subject ID from the store width") << "" << 4 << 6 << "7" << "0007" << FitWarning::None;
    QTest::newRow("empty stays empty") << "nnn" << 3 << data << "" << "" << FitWarning::None;
}

void TestValueFitting::numbers()
{
    QFETCH(QString, format);
    QFETCH(int, store);
    QFETCH(int, absolute);
    QFETCH(QString, value);
    QFETCH(QString, fitted);
    QFETCH(FitWarning, warning);

    const FittedValue result = fitNumberValue(value, format, store, absolute, isPlainNumberFormat(format));
    QCOMPARE(result.text, fitted);
    QCOMPARE(result.warning, warning);
    QCOMPARE(result.emptied, fitted.isEmpty() && !value.isEmpty());
}

void TestValueFitting::times_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fitted");
    QTest::addColumn<FitWarning>("warning");

    QTest::newRow("hour padded on the left") << "hh:mm" << "9:30" << "09:30" << FitWarning::ModifiedToFit;
    QTest::newRow("minutes padded on the right") << "hh:mm" << "12:5" << "12:50" << FitWarning::ModifiedToFit;
    QTest::newRow("bare number fills the last part") << "hh:mm" << "5" << "00:05" << FitWarning::ModifiedToFit;
    QTest::newRow("a part too many") << "hh:mm" << "1:2:3" << "01:20" << FitWarning::ModifiedToFit;
    QTest::newRow("missing seconds appended") << "hh:mm:ss" << "1:2" << "01:20:00" << FitWarning::ModifiedToFit;
    QTest::newRow("hours too long") << "hh:mm:ss" << "123:00:00" << "" << FitWarning::TimeFormat;
    QTest::newRow("last part cut") << "hh:mm" << "09:305" << "09:30" << FitWarning::Truncated;
    QTest::newRow("already fitting") << "hh:mm" << "09:30" << "09:30" << FitWarning::None;
}

void TestValueFitting::times()
{
    QFETCH(QString, format);
    QFETCH(QString, value);
    QFETCH(QString, fitted);
    QFETCH(FitWarning, warning);

    const QString numberFormat = timeFormatAsNumber(format);
    const FittedValue result = fitTimeValue(value, numberFormat);
    QCOMPARE(result.text, fitted);
    QCOMPARE(result.warning, warning);
    if (warning == FitWarning::TimeFormat)
        QCOMPARE(result.format, numberFormat);
}

void TestValueFitting::scales_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fitted");
    QTest::addColumn<FitWarning>("warning");

    QTest::newRow("one place, cut") << 1 << "3.14" << "3.1" << FitWarning::DecimalsDropped;
    QTest::newRow("one place, zero cut quietly") << 1 << "3.10" << "3.1" << FitWarning::None;
    QTest::newRow("whole numbers") << 0 << "3.7" << "3" << FitWarning::DecimalsDropped;
    QTest::newRow("whole number without integer part") << 0 << ".0" << "0" << FitWarning::None;
    QTest::newRow("no number") << 1 << "high" << "" << FitWarning::InvalidVas;
    QTest::newRow("an integer stays") << 0 << "42" << "42" << FitWarning::None;
}

void TestValueFitting::scales()
{
    QFETCH(int, precision);
    QFETCH(QString, value);
    QFETCH(QString, fitted);
    QFETCH(FitWarning, warning);

    const FittedValue result = fitVasValue(value, precision);
    QCOMPARE(result.text, fitted);
    QCOMPARE(result.warning, warning);
}

void TestValueFitting::plainNumberFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("plain");

    QTest::newRow("empty") << "" << true;
    QTest::newRow("digits and decimals") << "nnn.nn" << true;
    QTest::newRow("signed") << "Snn.n" << true;
    QTest::newRow("fixed digits") << "19nn" << true;
    QTest::newRow("two points") << "n.n.n" << false;
    QTest::newRow("slashes") << "nn/nn" << false;
    QTest::newRow("time-like") << "nn:nn" << false;
}

void TestValueFitting::plainNumberFormats()
{
    QFETCH(QString, format);
    QFETCH(bool, plain);
    QCOMPARE(isPlainNumberFormat(format), plain);
}

QTEST_GUILESS_MAIN(TestValueFitting)
#include "tst_valuefitting.moc"
