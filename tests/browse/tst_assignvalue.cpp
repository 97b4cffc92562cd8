// Writing values into fields from outside the keyboard: what each widget type
// keeps of a value and the warning it gives.
#include "fieldfixture.h"
#include "testlocale.h"

#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/field.h"

#include <QtTest>

class TestAssignValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void init() { resetFieldModule(); }
    void coercion_data();
    void coercion();
    void pipeIsRefusedWithTheRecordMessage();
    void displayBlankNeverKept();
    void lineBreaksOfLongTextsAreKept();
    void constantFieldsKeepTheirValue();
    void valueLabels_data();
    void valueLabels();
};

namespace {

const QString kTooLarge = QStringLiteral("value is too large to fit in the field");
const QString kTruncated = QStringLiteral("value is too large and has been truncated");
const QString kDropped = QStringLiteral("decimal places have been dropped");
const QString kModified = QStringLiteral("value has been modified to fit field format");
const QString kRemoved = QStringLiteral("illegal/unexpected characters have been removed");

struct Definition
{
    int fieldType;
    int widgetType;
    QString format;
    int store;
    int precision;
};

void define(Field *f, const QString &format, int store, int precision)
{
    f->setFormat(format);
    f->setStore(uint(store));
    f->setDisplay(store);
    f->setPrecision(uint(precision));
    f->setLeftValue(0);
    f->setRightValue(100);
    if (f->getType() == Field::Choice)
        setCodes(f, {{0, QString()}, {1, QStringLiteral("Mild")}, {2, QStringLiteral("Severe")}});
    if (f->getType() == Field::Check)
        setCodes(f, {{0, QStringLiteral("No")}, {1, QStringLiteral("Yes")}});
}

} // namespace

void TestAssignValue::coercion_data()
{
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("store");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("warning");

    const int number = int(Field::Number);
    QTest::newRow("number: zeros cut to the format") << number << 1 << "nnn" << 3 << 0 << 3 << "0042" << "042" << "";
    QTest::newRow("number: sign refused")
        << number << 1 << "nnn" << 3 << 0 << 3 << "-5" << "" << "Number value does not match format nnn";
    QTest::newRow("number: sign kept in its place") << number << 1 << "snn" << 3 << 0 << 3 << "+5" << "+05" << "";
    QTest::newRow("number: signed format with decimals") << number << 1 << "Snn.n" << 5 << 0 << 3 << "5" << "+05.0"
                                                        << "";
    QTest::newRow("number: decimals dropped") << number << 1 << "Snn.n" << 5 << 0 << 3 << "-3.25" << "-03.2"
                                             << kDropped;
    QTest::newRow("number: too large") << number << 1 << "" << 3 << 0 << 3 << "1234" << "" << kTooLarge;
    QTest::newRow("number: editor keeps the width") << number << 1 << "" << 3 << 0 << 3 << "12.345" << "12"
                                                   << kDropped;
    QTest::newRow("number: fixed century")
        << number << 1 << "19nn" << 4 << 0 << 3 << "85" << "" << "Number value does not match format 19nn";
    QTest::newRow("number: not a number") << number << 1 << "nnn" << 3 << 0 << 3 << "1e" << ""
                                         << "invalid Number value";
    QTest::newRow("number: mixed format taken as it is") << number << 1 << "nn/nn" << 5 << 0 << 3 << "12/34"
                                                        << "12/34" << "";
    QTest::newRow("subject ID padded") << number << 1 << "nn-nnn" << 5 << 0 << 2 << "42" << "00042" << "";
    QTest::newRow("subject ID too long") << number << 1 << "nn-nnn" << 5 << 0 << 2 << "1234567" << "" << kTooLarge;
    QTest::newRow("time: hour padded") << int(Field::Time) << 9 << "hh:mm" << 5 << 0 << 3 << "9:30" << "09:30"
                                      << kModified;
    QTest::newRow("time: missing part appended") << int(Field::Time) << 9 << "hh:mm:ss" << 8 << 0 << 3 << "1:2"
                                                << "01:20:00" << kModified;
    QTest::newRow("time: hours too long") << int(Field::Time) << 9 << "hh:mm:ss" << 8 << 0 << 3 << "123:00:00" << ""
                                         << "value does not match field format nn:nn:nn";
    QTest::newRow("time: taken") << int(Field::Time) << 9 << "hh:mm" << 5 << 0 << 3 << "23:59" << "23:59" << "";
    QTest::newRow("date: taken") << int(Field::Date) << 3 << "yyyy/mm/dd" << 10 << 0 << 3 << "2026/03/02"
                                << "2026/03/02" << "";
    QTest::newRow("date: longer than the format") << int(Field::Date) << 3 << "yy/mm/dd" << 8 << 0 << 3
                                                 << "2026/03/02" << "" << kTooLarge;
    QTest::newRow("date: letters are no digits") << int(Field::Date) << 3 << "yy/mm/dd" << 8 << 0 << 3 << "26/ab/02"
                                                << "26//02" << kRemoved;
    QTest::newRow("string: held to its store") << int(Field::String) << 2 << "" << 4 << 0 << 3 << "abcdef" << "abcd"
                                              << kTruncated;
    QTest::newRow("string: taken") << int(Field::String) << 2 << "" << 10 << 0 << 3 << "Headache" << "Headache" << "";
    QTest::newRow("scale: one place") << int(Field::VAS) << 4 << "" << 5 << 1 << 3 << "3.14" << "3.1" << kDropped;
    QTest::newRow("scale: zero decimal cut quietly") << int(Field::VAS) << 4 << "" << 5 << 1 << 3 << "3.10" << "3.1"
                                                     << "";
    QTest::newRow("scale: outside the range") << int(Field::VAS) << 4 << "" << 5 << 0 << 3 << "150" << ""
                                              << kTooLarge;
    QTest::newRow("scale: no number") << int(Field::VAS) << 4 << "" << 5 << 0 << 3 << "x" << ""
                                      << "invalid VAS number";
    QTest::newRow("choice: second box") << int(Field::Choice) << 5 << "" << 1 << 0 << 3 << "2" << "2" << "";
    QTest::newRow("choice: the no-choice code") << int(Field::Choice) << 5 << "" << 1 << 0 << 3 << "0" << "0" << "";
    QTest::newRow("choice: unknown code") << int(Field::Choice) << 5 << "" << 1 << 0 << 3 << "7" << "0"
                                          << "invalid Choice code";
    QTest::newRow("choice: no integer") << int(Field::Choice) << 5 << "" << 1 << 0 << 3 << "x" << "0"
                                        << "invalid Choice code";
    QTest::newRow("check: checked") << int(Field::Check) << 6 << "" << 1 << 0 << 3 << "1" << "1" << "";
    QTest::newRow("check: unknown code") << int(Field::Check) << 6 << "" << 1 << 0 << 3 << "2" << "0"
                                         << "invalid Check code";
    QTest::newRow("combo: first item for nothing") << int(Field::Choice) << 8 << "" << 1 << 0 << 3 << "" << "0"
                                                   << "";
    QTest::newRow("combo: a code") << int(Field::Choice) << 8 << "" << 1 << 0 << 3 << "2" << "2" << "";
    QTest::newRow("combo: unknown code") << int(Field::Choice) << 8 << "" << 1 << 0 << 3 << "5" << "0"
                                         << "invalid Choice code";
    QTest::newRow("long text: cut to the store") << int(Field::String) << 7 << "" << 8 << 0 << 3 << "abcdefghij"
                                                 << "abcdefgh" << kTruncated;
}

void TestAssignValue::coercion()
{
    QFETCH(int, fieldType);
    QFETCH(int, widgetType);
    QFETCH(QString, format);
    QFETCH(int, store);
    QFETCH(int, precision);
    QFETCH(int, number);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, warning);

    OneFieldStudy one(fieldType, [&](Field *f) { define(f, format, store, precision); }, number);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, widgetType, QRect(20, 20, 216, 28));
    QCOMPARE(widget->assignValue(input), warning);
    QCOMPARE(widget->value(), value);
}

void TestAssignValue::pipeIsRefusedWithTheRecordMessage()
{
    OneFieldStudy one(Field::String, [](Field *f) { f->setStore(20); });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::StringLine);
    QCOMPARE(widget->assignValue(QStringLiteral("before")), QString());
    QCOMPARE(widget->assignValue(QStringLiteral("a|b")), QStringLiteral("Field under test may not contain \"|\"."));
    QCOMPARE(widget->value(), QStringLiteral("before"));
}

void TestAssignValue::displayBlankNeverKept()
{
    OneFieldStudy one(Field::String, [](Field *f) { f->setStore(20); });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::StringLine);
    QCOMPARE(widget->assignValue(QStringLiteral("a") + QChar(0x00A0) + QStringLiteral("b")), kRemoved);
    QCOMPARE(widget->value(), QStringLiteral("ab"));
}

void TestAssignValue::lineBreaksOfLongTextsAreKept()
{
    OneFieldStudy one(Field::String, [](Field *f) {
        f->setStore(200);
        f->setDisplay(40);
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::TextBox, QRect(20, 20, 200, 40));
    const QString text = QStringLiteral("first line\nsecond line\nthird line");
    QCOMPARE(widget->assignValue(text), QString());
    QCOMPARE(widget->value(), text);
}

void TestAssignValue::constantFieldsKeepTheirValue()
{
    OneFieldStudy one(Field::Number, [](Field *f) {
        f->setStore(3);
        f->setConstant(true);
        f->setConstantValue(QStringLiteral("12"));
    });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::NumberLine);
    QCOMPARE(widget->value(), QStringLiteral("12"));
    QCOMPARE(widget->assignValue(QStringLiteral("12")), QString());
    QCOMPARE(widget->assignValue(QStringLiteral("13")), QStringLiteral("cannot assign value to constant field"));
    QCOMPARE(widget->value(), QStringLiteral("12"));
}

void TestAssignValue::valueLabels_data()
{
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("label");

    QTest::newRow("choice shows its label") << int(Field::Choice) << 5 << "2" << "Severe";
    QTest::newRow("combo shows its label") << int(Field::Choice) << 8 << "1" << "Mild";
    QTest::newRow("check shows its label") << int(Field::Check) << 6 << "1" << "Yes";
    QTest::newRow("number shows itself") << int(Field::Number) << 1 << "12" << "12";
}

void TestAssignValue::valueLabels()
{
    QFETCH(int, fieldType);
    QFETCH(int, widgetType);
    QFETCH(QString, input);
    QFETCH(QString, label);

    OneFieldStudy one(fieldType, [](Field *f) { define(f, QString(), 3, 0); });
    TestPage page;
    FieldWidget *widget = page.addField(one.field, widgetType);
    widget->assignValue(input);
    bool missing = true;
    QCOMPARE(widget->valueLabel(missing), label);
    QVERIFY(!missing);
    widget->setStoredValue(input, QString());
    QCOMPARE(widget->storedValueLabel(missing), label);
    QCOMPARE(widget->codeLabel(input), label);
    widget->setStoredValue(QString(), QStringLiteral("-1"));
    QCOMPARE(widget->storedValueLabel(missing), QStringLiteral("-1"));
    QVERIFY(missing);
}

QTEST_MAIN(TestAssignValue)
#include "tst_assignvalue.moc"
