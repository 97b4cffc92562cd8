#include "modelbuilder.h"
#include "testlocale.h"

#include <QtTest>

using namespace ModelBuilder;

// One plate field on plate 20 (first data field the visit number), set up by
// the row's attribute overrides, validated on its own.
class TestFieldValidation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void validate_data();
    void validate();
    void parentlessFieldIsCritical();
    void validateStyle_data();
    void validateStyle();
    void studyReportPrefixes();
};

namespace {

struct Setup
{
    int type = Field::String;
    int number = 10; // absolute 14, not a key field
    uint store = 10;
    int display = 10;
    QString format;
    QString legal;
    QString alias = QStringLiteral("F1");
    int rectangles = 1;
    bool eCRF = false;
    QList<int> codes;
    QStringList labels;
    QString constant;
    int use = 0;
    int left = 0;
    int right = 100;
    int precision = 0;

    // A sound field of that type, store and display both that wide.
    static Setup of(int type, int width = 10)
    {
        Setup setup;
        setup.type = type;
        setup.setWidth(width);
        return setup;
    }
    void setWidth(int width)
    {
        store = uint(width);
        display = width;
    }
};

} // namespace

Q_DECLARE_METATYPE(Setup)

void TestFieldValidation::validate_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("critical");

    Setup ok;
    QTest::newRow("sound string field") << ok << QStringList() << false;

    Setup s = ok;
    s.alias.clear();
    QTest::newRow("empty alias") << s << QStringList{"CRITICAL Error: Field name and alias must be specified."}
                                 << true;

    s = ok;
    s.store = 0;
    QTest::newRow("store zero") << s << QStringList{"CRITICAL Error: Store must be greater than zero."} << true;

    s = ok;
    s.display = 12;
    QTest::newRow("display wider than store") << s << QStringList{"Display must not exceed Store."} << false;

    s = ok;
    s.display = 0;
    QTest::newRow("display zero") << s << QStringList{"Display must be greater than zero."} << false;

    s = Setup::of(Field::Date);
    QTest::newRow("date without format")
        << s << QStringList{"CRITICAL Error: Format must be specified for date fields."} << true;

    s.format = QStringLiteral("dd/MM/yyyy");
    s.legal = QStringLiteral("31/12/2020-01/01/2020");
    QTest::newRow("date legal reversed")
        << s << QStringList{"CRITICAL Error: Legal, Format and Year specifications are incompatible."} << true;

    s.legal = QStringLiteral("01/01/2020-31/12/2020");
    QTest::newRow("date legal sound") << s << QStringList() << false;

    // Refused only because today lies before 2038; accepted once today is
    // taken at the end of the year window (1940 + 99).
    s.format = QStringLiteral("dd/MM/yy");
    s.setWidth(8);
    s.legal = QStringLiteral("01/01/38-today");
    QTest::newRow("date legal only wrong for today")
        << s << QStringList{"Legal range 01/01/38-today evaluates to be invalid."} << false;

    s = Setup::of(Field::Time);
    s.format = QStringLiteral("HH:mm");
    QTest::newRow("time upper-case hours")
        << s << QStringList{"A value for the Format property of Time fields/styles must be specified."} << false;
    s.format = QStringLiteral("hh:mm");
    QTest::newRow("time hh:mm") << s << QStringList() << false;

    s = Setup::of(Field::Choice);
    s.rectangles = 3;
    s.codes = {0, 1, 2};
    s.labels = QStringList{"a", "b", "c"};
    QTest::newRow("paper choice with as many codes as boxes")
        << s << QStringList{"Field boxes are not assigned valid codes"} << false;
    s.codes = {0, 1, 2, 3};
    s.labels = QStringList{"a", "b", "c", "d"};
    QTest::newRow("paper choice with one code more") << s << QStringList() << false;

    s = Setup::of(Field::Choice);
    s.codes = {};
    QTest::newRow("choice without codes") << s << QStringList{"At least one choice code must be specified."}
                                          << false;

    s = Setup::of(Field::Choice);
    s.codes = {0, 1, 2};
    s.labels = QStringList{"", "yes", " "};
    QTest::newRow("drop-down blank label") << s << QStringList{"Drop-down choice fields cannot have blank labels."}
                                           << false;
    s.eCRF = true;
    QTest::newRow("eCRF blank label") << s << QStringList{"eCRF choice fields cannot have blank labels."} << false;

    s = Setup::of(Field::Choice);
    s.codes = {0, 1, 1};
    s.labels = QStringList{"a", "b", "c"};
    QTest::newRow("duplicate choice codes") << s << QStringList{"CRITICAL Error: Choices must be assigned a unique code."}
                                            << true;

    s.codes = {0, 1, 2};
    s.labels = QStringList{"a", "b", "b"};
    QTest::newRow("duplicate choice labels") << s << QStringList{"Choices must be assigned unique labels."} << false;

    s = Setup::of(Field::Check);
    s.rectangles = 2;
    s.codes = {0, 1};
    s.labels = QStringList{"off", "on"};
    QTest::newRow("check with two boxes")
        << s << QStringList{"Field boxes are not assigned valid codes", "Check fields should be assigned one box only."}
        << false;

    s = Setup::of(Field::Number);
    s.format = QStringLiteral("nnnnnnnnnn");
    QTest::newRow("ten digits") << s << QStringList{"Maximum allowable value is 2147483647."} << false;

    s.format = QStringLiteral("Snnnnnnnnnn");
    s.setWidth(11);
    QTest::newRow("signed ten digits")
        << s << QStringList{"Allowable range of possible values is -2147483648-2147483647"} << false;

    s.format = QStringLiteral("nnnnnnnnnnnn");
    s.setWidth(12);
    QTest::newRow("twelve digits") << s << QStringList{"Invalid store length for numeric field (Max: 10)."} << false;

    s.legal = QStringLiteral("abc");
    QTest::newRow("legal beyond ten digits")
        << s
        << QStringList{"Invalid store length for numeric field (Max: 10).",
                       "Invalid legal range specified. Legal ranges exceeding ten (10) digits are only supported for "
                       "Subject ID fields."}
        << false;

    s.format = QStringLiteral("nnnnnnnnnn");
    s.setWidth(10);
    s.legal = QStringLiteral("1-3000000000");
    QTest::newRow("ten-digit legal read as subject ids")
        << s << QStringList{"Maximum allowable value is 2147483647."} << false;
    s.legal = QStringLiteral("1-3000000000,x");
    QTest::newRow("ten-digit legal that no reading takes")
        << s
        << QStringList{"Maximum allowable value is 2147483647.",
                       "Invalid Subject ID legal range specified. Please enter a valid legal range."}
        << false;

    s = Setup::of(Field::Number);
    s.number = 2; // absolute 6
    s.setWidth(15);
    QTest::newRow("subject ID wider than 48 bits") << s << QStringList{"Maximum allowable value is 281474976710655."}
                                                   << false;

    s = Setup::of(Field::Number, 3);
    s.format = QStringLiteral("nnnn");
    QTest::newRow("format length differs")
        << s << QStringList{"Store value does not match length of Format specification."} << false;

    s.format = QStringLiteral("xyz");
    QTest::newRow("format without digits")
        << s << QStringList{"Format contains invalid characters for numeric field."} << false;

    s = Setup::of(Field::Number, 3);
    s.format = QStringLiteral("nnn");
    s.legal = QStringLiteral("5-1");
    QTest::newRow("reversed number range")
        << s << QStringList{"Invalid legal range specified. Please enter a valid legal range."} << false;

    s.legal = QStringLiteral("-5-10");
    QTest::newRow("negative legal with unsigned format")
        << s << QStringList{"The legal range and format are incompatible."} << false;

    s.number = 2;
    QTest::newRow("negative legal on the subject ID")
        << s << QStringList{"CRITICAL Error: Negative values must not be allowed in the key fields."} << true;

    s = Setup::of(Field::Number);
    s.number = 2;
    s.setWidth(12);
    s.legal = QStringLiteral("1-281474976710656");
    QTest::newRow("subject ID legal beyond 48 bits")
        << s << QStringList{"CRITICAL Error: Subject ID Legal range '1-281474976710656' evaluates to be invalid."} << true;

    s = Setup::of(Field::Number, 5);
    s.constant = QStringLiteral("2.5");
    s.legal = QStringLiteral("1-2");
    QTest::newRow("decimal constant outside legal")
        << s << QStringList{"Constant value is not compatible with Legal specification."} << false;
    s.constant = QStringLiteral("1.5");
    QTest::newRow("decimal constant inside legal") << s << QStringList() << false;
    s.constant = QStringLiteral("1,5");
    s.legal.clear();
    QTest::newRow("decimal comma constant is no number")
        << s << QStringList{"Constant value must be a valid number."} << false;

    s = Setup::of(Field::Choice);
    s.codes = {0, 1, 2};
    s.labels = QStringList{"a", "b", "c"};
    s.constant = QStringLiteral("7");
    QTest::newRow("constant code not in codings")
        << s << QStringList{"Constant value does not exist in codings table."} << false;

    s = Setup::of(Field::VAS);
    s.left = 0;
    s.right = 0;
    QTest::newRow("VAS ends equal") << s << QStringList{"Left and Right values for VAS field cannot be the same."}
                                    << false;

    s = Setup::of(Field::VAS);
    s.precision = 1;
    s.constant = QStringLiteral("50.5");
    QTest::newRow("VAS decimal constant") << s << QStringList() << false;
    s.constant = QStringLiteral("150");
    QTest::newRow("VAS constant outside")
        << s << QStringList{"Constant value must be within left and right values."} << false;

    s = ok;
    s.use = Field::ESignatureReasonUse;
    s.setWidth(20);
    QTest::newRow("short signature reason")
        << s << QStringList{"Store value for eSignature Reason fields must be at least 30."} << false;

    s = Setup::of(Field::Date);
    s.format = QStringLiteral("dd/MM/yyyy");
    s.use = Field::ESignatureTimeUse;
    QTest::newRow("date used as signature time")
        << s << QStringList{"CRITICAL Error: Field Use is not compatible with field Type."} << true;
}

void TestFieldValidation::validate()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, messages);
    QFETCH(bool, critical);

    Study study;
    Field *s = style(&study, QStringLiteral("Style"), setup.type);
    Module *m = module(&study, QStringLiteral("M"));
    Field *root = moduleField(m, s, QStringLiteral("F1"));
    auto *plate = new Plate(&study);
    plate->setNumber(20);
    plate->setECRF(setup.eCRF);
    place(plate, m, setup.number);
    Field *f = instanceOf(plate, root);
    f->setInheritedBitmap(0);
    f->setAlias(setup.alias);
    f->setStore(setup.store);
    f->setDisplay(setup.display);
    f->setFormat(setup.format);
    f->setLegal(setup.legal);
    f->setUse(uint(setup.use));
    f->setLeftValue(setup.left);
    f->setRightValue(setup.right);
    f->setPrecision(uint(setup.precision));
    f->clearRects();
    for (int i = 0; i < setup.rectangles; ++i)
        f->addRect(QRect(20 * i, 0, 10, 10));
    for (int box = 0; box < setup.codes.size(); ++box) {
        f->setBoxCode(box, qint16(setup.codes.at(box)));
        f->setCodeLabel(box, setup.labels.value(box));
    }
    if (!setup.constant.isEmpty()) {
        f->setConstant(true);
        f->setConstantValue(setup.constant);
    }

    QStringList found;
    bool isCritical = !critical;
    const bool valid = f->validate(found, isCritical);
    QCOMPARE(found, messages);
    QCOMPARE(valid, messages.isEmpty());
    QCOMPARE(isCritical, critical);
}

void TestFieldValidation::parentlessFieldIsCritical()
{
    Study study;
    Module *m = module(&study, QStringLiteral("M"));
    Field *root = moduleField(m, style(&study, QStringLiteral("S"), Field::String), QStringLiteral("F"));
    QStringList found;
    bool critical = false;
    QVERIFY(!root->validate(found, critical));
    QVERIFY(critical);
    QCOMPARE(found, QStringList{"CRITICAL Error: Importing conflict - source field not found."});
}

void TestFieldValidation::validateStyle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("duplicateCodes");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("sound") << "S" << int(Field::Number) << false << QStringList();
    QTest::newRow("meta-word in name") << "S$(plate)" << int(Field::String) << false
                                       << QStringList{"Meta-words cannot be used in the definition of Name."};
    QTest::newRow("duplicate codes") << "S" << int(Field::Check) << true << QStringList{"Duplicate codes defined."};
    QTest::newRow("duplicate codes on a string pass") << "S" << int(Field::String) << true << QStringList();
}

void TestFieldValidation::validateStyle()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(bool, duplicateCodes);
    QFETCH(QStringList, messages);

    Study study;
    Field *s = style(&study, QStringLiteral("Style"), type);
    s->setName(name);
    s->setBoxCode(0, 1);
    s->setBoxCode(1, duplicateCodes ? 1 : 2);
    QStringList found;
    bool critical = true;
    QCOMPARE(s->validateStyle(found, critical), messages.isEmpty());
    QCOMPARE(found, messages);
    QVERIFY(!critical);
}

void TestFieldValidation::studyReportPrefixes()
{
    Study study;
    Field *s = style(&study, QStringLiteral("Bad$(field)"), Field::String);
    s->setName(QStringLiteral("Bad$(field)"));
    Field *number = style(&study, QStringLiteral("SimpleNumber"), Field::Number);
    number->setStore(5);
    number->setDisplay(5);
    Module *m = module(&study, QStringLiteral("KEYS"));
    Field *visit = moduleField(m, number, QStringLiteral("VISIT"));
    visit->setStore(5);
    visit->setDisplay(5);
    Field *id = moduleField(m, style(&study, QStringLiteral("SimpleString"), Field::String), QStringLiteral("ID"));
    id->setStore(0);
    auto *plate = new Plate(&study);
    plate->setNumber(4);
    place(plate, m, 1);

    QStringList messages;
    bool critical = false;
    QVERIFY(!study.validateDefinitions(messages, critical));
    QVERIFY(critical);
    QCOMPARE(messages, (QStringList{
                           "Style: Bad$(field): Meta-words cannot be used in the definition of Name.",
                           "Plate 4 Field 7: CRITICAL Error: Store must be greater than zero.",
                           "Plate 4: CRITICAL Error: Key field with non-numeric type.",
                       }));
}

QTEST_GUILESS_MAIN(TestFieldValidation)
#include "tst_fieldvalidation.moc"
