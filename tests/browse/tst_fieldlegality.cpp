// The one legal-value test of the client and the skip conditions built on it.
#include "fieldfixture.h"
#include "testlocale.h"

#include "fields/fieldvaluerules.h"
#include "fields/ztcheckwidget.h"
#include "model/field.h"
#include "model/study.h"

#include <QtTest>

namespace {

// The demo study's sites: subjects 1001-3999 at three sites, and the error
// monitor that takes whatever no site covers.
const QByteArray kSites = "1|Dr. Ada Vale|Northside Clinic|||||||||1001 1999\n"
                          "2|Dr. Ben Oru|Southside Hospital|||||||||2001 2999\n"
                          "99|Data Management|Error Monitor|||||||||ERROR MONITOR\n";

} // namespace

class TestFieldLegality : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void init() { resetFieldModule(); }
    void legalValues_data();
    void legalValues();
    void subjectIdsFollowTheSites();
    void constantFields_data();
    void constantFields();
    void skipConditions_data();
    void skipConditions();
    void choiceLabelsInSkipConditions_data();
    void choiceLabelsInSkipConditions();
};

void TestFieldLegality::legalValues_data()
{
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("legal");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("isLegal");

    const int number = int(Field::Number);
    QTest::newRow("number in range") << number << "nnn" << "30-250" << 0 << "72" << true;
    QTest::newRow("number out of range") << number << "nnn" << "30-250" << 0 << "300" << false;
    QTest::newRow("number with tilde range") << number << "n" << "1~5" << 0 << "3" << true;
    QTest::newRow("decimal value read as real") << number << "n" << "1~5" << 0 << "3.5" << true;
    QTest::newRow("decimal format reads reals") << number << "nnn.n" << "30-250" << 0 << "72.5" << true;
    QTest::newRow("decimal beyond the range") << number << "nnn.n" << "30-250" << 0 << "250.1" << false;
    QTest::newRow("number without legal text") << number << "nnn" << "" << 0 << "7" << true;
    QTest::newRow("no digit without a format") << number << "" << "" << 0 << "abc" << false;
    QTest::newRow("empty value is never legal") << number << "nnn" << "" << 0 << "" << false;
    QTest::newRow("string in quoted list") << int(Field::String) << "" << "\"a, b\",c" << 0 << "a, b" << true;
    QTest::newRow("string plain item") << int(Field::String) << "" << "\"a, b\",c" << 0 << "c" << true;
    QTest::newRow("string part of a quoted item") << int(Field::String) << "" << "\"a, b\",c" << 0 << "a" << false;
    QTest::newRow("string list with a stray quote") << int(Field::String) << "" << "a\"b,c" << 0 << "c" << false;
    QTest::newRow("string, case counts") << int(Field::String) << "" << "yes,no" << 0 << "Yes" << false;
    QTest::newRow("string blank token dropped") << int(Field::String) << "" << "$(blank),x" << 0 << "x" << true;
    QTest::newRow("date valid") << int(Field::Date) << "yyyy/mm/dd" << "" << 0 << "2026/02/28" << true;
    QTest::newRow("date impossible") << int(Field::Date) << "yyyy/mm/dd" << "" << 0 << "2026/02/30" << false;
    QTest::newRow("date of another length") << int(Field::Date) << "yyyy/mm/dd" << "" << 0 << "26/02/28" << false;
    QTest::newRow("time valid") << int(Field::Time) << "hh:mm" << "" << 0 << "09:30" << true;
    QTest::newRow("time impossible") << int(Field::Time) << "hh:mm" << "" << 0 << "25:00" << false;
    QTest::newRow("choice inside") << int(Field::Choice) << "" << "1-3" << 0 << "2" << true;
    QTest::newRow("choice no-choice code outside") << int(Field::Choice) << "" << "1-3" << 0 << "0" << false;
    QTest::newRow("scale whole") << int(Field::VAS) << "" << "0~100" << 0 << "50" << true;
    QTest::newRow("scale beyond") << int(Field::VAS) << "" << "0~100" << 0 << "150" << false;
    QTest::newRow("scale with places") << int(Field::VAS) << "" << "0~10" << 1 << "9.5" << true;
}

void TestFieldLegality::legalValues()
{
    QFETCH(int, fieldType);
    QFETCH(QString, format);
    QFETCH(QString, legal);
    QFETCH(int, precision);
    QFETCH(QString, value);
    QFETCH(bool, isLegal);

    OneFieldStudy one(fieldType, [&](Field *f) {
        f->setFormat(format);
        f->setLegal(legal);
        f->setPrecision(uint(precision));
        f->setStore(10);
    });
    setCurrentStudy(&one.study);
    QCOMPARE(isLegalFieldValue(one.field, value), isLegal);
}

void TestFieldLegality::subjectIdsFollowTheSites()
{
    OneFieldStudy one(Field::Number, [](Field *f) {
        f->setLegal(QStringLiteral("$(ids)"));
        f->setStore(5);
    });
    one.study.setSites(kSites);
    setCurrentStudy(&one.study);
    QVERIFY(isLegalFieldValue(one.field, QStringLiteral("1001")));
    QVERIFY(isLegalFieldValue(one.field, QStringLiteral("2999")));
    QVERIFY2(!isLegalFieldValue(one.field, QStringLiteral("5001")), "only the error monitor takes 5001");
    QVERIFY(!isLegalFieldValue(one.field, QStringLiteral("10.5")));
}

void TestFieldLegality::constantFields_data()
{
    QTest::addColumn<QString>("constant");
    QTest::addColumn<bool>("essential");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("isLegal");

    QTest::newRow("its constant") << "5" << false << "5" << true;
    QTest::newRow("another value") << "5" << false << "6" << false;
    QTest::newRow("constant missing code on an optional field") << "-1" << false << "-1" << true;
    QTest::newRow("constant missing code on an essential field is tested by type")
        << "-1" << true << "7" << true;
}

void TestFieldLegality::constantFields()
{
    QFETCH(QString, constant);
    QFETCH(bool, essential);
    QFETCH(QString, value);
    QFETCH(bool, isLegal);

    OneFieldStudy one(Field::Number, [&](Field *f) {
        f->setStore(3);
        f->setConstant(true);
        f->setConstantValue(constant);
        f->setLegal(QStringLiteral("1-9"));
        f->setRequired(essential ? 2 : 0);
    });
    one.study.setMissingMap("-1|Not done\n");
    setCurrentStudy(&one.study);
    QCOMPARE(isLegalFieldValue(one.field, value), isLegal);
}

void TestFieldLegality::skipConditions_data()
{
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("legal");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("met");

    const int number = int(Field::Number);
    QTest::newRow("blank: empty field") << number << "nnn" << "" << "$(blank)" << "" << "" << true;
    QTest::newRow("blank: missing code is no blank") << number << "nnn" << "" << "$(blank)" << "" << "-1" << false;
    QTest::newRow("not blank: missing code") << number << "nnn" << "" << "!$(blank)" << "" << "-1" << true;
    QTest::newRow("not blank: empty field") << number << "nnn" << "" << "!$(blank)" << "" << "" << false;
    QTest::newRow("legal without legal text") << number << "nnn" << "" << "$(legal)" << "7" << "" << true;
    QTest::newRow("not legal without legal text") << number << "nnn" << "" << "!$(legal)" << "7" << "" << false;
    QTest::newRow("not legal with an illegal value") << number << "nnn" << "1-5" << "!$(legal)" << "7" << "" << true;
    QTest::newRow("legal list taken") << number << "nnn" << "1-5" << "$(legal)" << "3" << "" << true;
    QTest::newRow("range, no decimals in the format, decimal value") << number << "" << "" << "1~5" << "3.5" << ""
                                                                    << false;
    QTest::newRow("range, decimal format") << number << "n.n" << "" << "1~5" << "3.5" << "" << true;
    QTest::newRow("range with blank, blank field") << number << "nnn" << "" << "1~5,$(blank)" << "" << "" << true;
    QTest::newRow("range with blank, value inside") << number << "nnn" << "" << "1~5,$(blank)" << "4" << "" << true;
    QTest::newRow("quoted string list") << int(Field::String) << "" << "" << "\"x, y\",z" << "x, y" << "" << true;
    QTest::newRow("string not listed") << int(Field::String) << "" << "" << "\"x, y\",z" << "x" << "" << false;
    QTest::newRow("time matches exactly") << int(Field::Time) << "hh:mm" << "" << "09:30" << "09:30" << "" << true;
    QTest::newRow("time never in a range") << int(Field::Time) << "hh:mm" << "" << "09:00~10:00" << "09:30" << ""
                                          << false;
    QTest::newRow("date in range") << int(Field::Date) << "yyyy/mm/dd" << "" << "2026/01/01~2026/12/31"
                                   << "2026/03/02" << "" << true;
}

void TestFieldLegality::skipConditions()
{
    QFETCH(int, fieldType);
    QFETCH(QString, format);
    QFETCH(QString, legal);
    QFETCH(QString, condition);
    QFETCH(QString, value);
    QFETCH(QString, missing);
    QFETCH(bool, met);

    OneFieldStudy one(fieldType, [&](Field *f) {
        f->setFormat(format);
        f->setStore(uint(qMax(5, int(format.size()))));
        f->setDisplay(qMax(5, int(format.size())));
        f->setLegal(legal);
        f->setSkipTo(2);
        f->setSkipCondition(condition);
    });
    one.study.setMissingMap("-1|Not done\n");
    setCurrentStudy(&one.study);
    TestPage page;
    const int widgetType = fieldType == Field::Time ? 9 : (fieldType == Field::Date ? 3 : (fieldType == Field::String ? 2 : 1));
    FieldWidget *widget = page.addField(one.field, widgetType, QRect(20, 20, 200, 24));
    QCOMPARE(widget->assignValue(value), QString());
    if (!missing.isEmpty())
        widget->setValueText(missing);
    QCOMPARE(widget->isSkipConditionMet(), met);
}

void TestFieldLegality::choiceLabelsInSkipConditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("checkedBox");
    QTest::addColumn<bool>("met");

    QTest::newRow("code listed") << "1,$(blank)" << 0 << true;
    QTest::newRow("blank listed, nothing checked") << "1,$(blank)" << -1 << true;
    QTest::newRow("other code") << "1,$(blank)" << 1 << false;
    QTest::newRow("first label") << "Male,Female" << 0 << true;
    QTest::newRow("second label") << "Male,Female" << 1 << true;
    QTest::newRow("labels are not trimmed") << "Male, Female" << 1 << false;
    QTest::newRow("no skip rule") << "" << 0 << false;
}

void TestFieldLegality::choiceLabelsInSkipConditions()
{
    QFETCH(QString, condition);
    QFETCH(int, checkedBox);
    QFETCH(bool, met);

    OneFieldStudy one(Field::Choice, [&](Field *f) {
        setCodes(f, {{0, QString()}, {1, QStringLiteral("Male")}, {2, QStringLiteral("Female")}});
        f->setSkipTo(condition.isEmpty() ? 0 : 1);
        f->setSkipCondition(condition);
    });
    setCurrentStudy(&one.study);
    TestPage page;
    FieldWidget *widget = page.addField(one.field, FieldWidget::ChoiceBoxes);
    if (checkedBox >= 0)
        QCOMPARE(widget->assignValue(QString::number(checkedBox + 1)), QString());
    QCOMPARE(widget->isSkipConditionMet(), met);
}

QTEST_MAIN(TestFieldLegality)
#include "tst_fieldlegality.moc"
