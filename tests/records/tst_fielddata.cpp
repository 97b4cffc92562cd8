#include "../model/permissionfixture.h"

#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/displaycolors.h"
#include "records/fielddata.h"
#include "records/lost_record.h"
#include "records/modulerecord.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QtTest>

namespace {

// The definition of a test field; an empty fieldType means no Field at all.
struct Def
{
    int fieldType = 0;
    QString format;
    uint store = 10;
    int precision = 0;
    int left = 0;
    int right = 100;
    uint mapping = 0;
    QList<int> codes;
    int number = 10;
    int required = 0;
    QString legal;
    QString constant;
    uint blinded = 0;
};

} // namespace

Q_DECLARE_METATYPE(Def)

// Field values: normalisation for every type and format, the legal checks,
// display states and labels.
class TestFieldData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void normalize_data();
    void normalize();
    void missingValueRule();
    void importedDates();
    void compareStamps();
    void legalValues_data();
    void legalValues();
    void blankValues();
    void displayState_data();
    void displayState();
    void displayStateOfMissedAndBlinded();
    void moduleRecordState();
    void valueLabels_data();
    void valueLabels();
    void colourTable();

private:
    Field *makeField(const Def &def);
    FieldData *makeData(int type, int number, const Def &def, int plateNumber = 20);

    Study *m_study = nullptr;
    QList<FieldData *> m_data;
};

void TestFieldData::init()
{
    m_study = new Study;
    m_study->setStartYear(1990);
    m_study->readMissingValueMap("NA|Not available\nUNK|Unknown\n");
}

void TestFieldData::cleanup()
{
    qDeleteAll(m_data);
    m_data.clear();
    delete m_study;
    m_study = nullptr;
}

Field *TestFieldData::makeField(const Def &def)
{
    if (def.fieldType == 0)
        return nullptr;
    auto *field = new Field(m_study, QStringLiteral("F%1").arg(m_data.size()), true);
    field->setType(def.fieldType);
    field->setFormat(def.format);
    field->setStore(def.store);
    field->setPrecision(uint(def.precision));
    field->setLeftValue(def.left);
    field->setRightValue(def.right);
    field->setMapping(def.mapping);
    field->setNumber(def.number);
    field->setRequired(def.required);
    field->setLegal(def.legal);
    field->setBlinded(def.blinded);
    if (!def.constant.isEmpty()) {
        field->setConstant(true);
        field->setConstantValue(def.constant);
    }
    for (int box = 0; box < def.codes.size(); ++box) {
        field->setBoxCode(box, qint16(def.codes.at(box)));
        field->setCodeLabel(box, QStringLiteral("Label %1").arg(def.codes.at(box)));
    }
    return field;
}

FieldData *TestFieldData::makeData(int type, int number, const Def &def, int plateNumber)
{
    auto *data = new FieldData(type, number, 0);
    data->study = m_study;
    data->plate = new Plate(m_study, plateNumber);
    data->plate->setParent(data);
    data->field = makeField(def);
    data->format = def.fieldType == 0 ? def.format : QString();
    data->storeWidth = def.fieldType == 0 ? int(def.store) : 0;
    data->legal = def.fieldType == 0 ? def.legal : QString();
    m_data.append(data);
    return data;
}

void TestFieldData::normalize_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("plate");
    QTest::addColumn<Def>("def");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("status");

    Def nnn{Field::Number, "nnn"};
    QTest::newRow("empty text") << 1 << 10 << 20 << nnn << "" << "" << 0;
    QTest::newRow("nnn 5") << 1 << 10 << 20 << nnn << "5" << "005" << 0;
    QTest::newRow("nnn +5") << 1 << 10 << 20 << nnn << "+5" << "005" << 0;
    QTest::newRow("nnn 12.7 drops digits") << 1 << 10 << 20 << nnn << "12.7" << "012" << 1;
    QTest::newRow("nnn 1234 does not fit") << 1 << 10 << 20 << nnn << "1234" << "" << 4;
    QTest::newRow("nnn -5 unsigned format") << 1 << 10 << 20 << nnn << "-5" << "" << 7;
    QTest::newRow("nnn abc") << 1 << 10 << 20 << nnn << "abc" << "" << 5;
    QTest::newRow("nnn nan is no number") << 1 << 10 << 20 << nnn << "nan" << "" << 5;
    QTest::newRow("nnn 1e2 is no number") << 1 << 10 << 20 << nnn << "1e2" << "" << 5;
    QTest::newRow("Snn 5") << 1 << 10 << 20 << Def{Field::Number, "Snn"} << "5" << "+05" << 0;
    QTest::newRow("Snn -5") << 1 << 10 << 20 << Def{Field::Number, "Snn"} << "-5" << "-05" << 0;
    QTest::newRow("snn.nn -0.5") << 1 << 10 << 20 << Def{Field::Number, "snn.nn"} << "-0.5" << "-00.50" << 0;
    QTest::newRow("nn.n 7.25 cut") << 1 << 10 << 20 << Def{Field::Number, "nn.n"} << "7.25" << "07.2" << 1;
    QTest::newRow("19nn year 1985") << 1 << 10 << 20 << Def{Field::Number, "19nn"} << "1985" << "1985" << 0;
    QTest::newRow("19nn year 2005") << 1 << 10 << 20 << Def{Field::Number, "19nn"} << "2005" << "" << 7;
    Def width3{Field::Number, "", 3};
    QTest::newRow("width 3 0012") << 1 << 10 << 20 << width3 << "0012" << "012" << 0;
    QTest::newRow("width 3 1.2345") << 1 << 10 << 20 << width3 << "1.2345" << "1.2" << 1;
    QTest::newRow("width 3 12.5 no trailing point") << 1 << 10 << 20 << width3 << "12.5" << "12" << 1;
    QTest::newRow("width 3 huge number") << 1 << 10 << 20 << width3 << "99999999999999999999" << "" << 4;
    QTest::newRow("width 3 wide number") << 1 << 10 << 20 << width3 << "1234" << "" << 4;
    QTest::newRow("width 3 sign alone") << 1 << 10 << 20 << width3 << "+" << "" << 5;

    Def subject{Field::Number, "", 5};
    subject.number = 6;
    QTest::newRow("subject id padded") << 1 << 6 << 20 << subject << "123" << "00123" << 0;
    QTest::newRow("subject id too long") << 1 << 6 << 20 << subject << "123456" << "123456" << 5;
    QTest::newRow("subject id negative") << 1 << 6 << 20 << subject << "-5" << "-5" << 5;
    Def subjectFormat{Field::Number, "10nnn"};
    subjectFormat.number = 6;
    QTest::newRow("subject id site prefix") << 1 << 6 << 20 << subjectFormat << "10042" << "10042" << 0;
    QTest::newRow("subject id wrong prefix") << 1 << 6 << 20 << subjectFormat << "20042" << "20042" << 5;

    QTest::newRow("VAS 7.25 truncated") << 4 << 10 << 20 << Def{Field::VAS, "", 4, 1, 0, 10} << "7.25" << "7.2" << 1;
    QTest::newRow("VAS 7.5 whole") << 4 << 10 << 20 << Def{Field::VAS, "", 4, 0, 0, 10} << "7.5" << "7" << 1;
    QTest::newRow("VAS outside scale") << 4 << 10 << 20 << Def{Field::VAS, "", 4, 0, 0, 10} << "11" << "" << 4;
    QTest::newRow("VAS without field 101") << 4 << 10 << 20 << Def{} << "101" << "" << 4;
    QTest::newRow("VAS without field 100") << 4 << 10 << 20 << Def{} << "100" << "100" << 0;

    Def hms{Field::Time, "hh:mm:ss", 8};
    QTest::newRow("time 9:5") << 9 << 10 << 20 << hms << "9:5" << "09:50:00" << 3;
    QTest::newRow("time 09:15:30") << 9 << 10 << 20 << hms << "09:15:30" << "09:15:30" << 0;
    QTest::newRow("time hh:mm 930") << 9 << 10 << 20 << Def{Field::Time, "hh:mm", 5} << "930" << "00:93" << 3;
    QTest::newRow("time letters") << 9 << 10 << 20 << hms << "ab:cd" << "" << 7;

    Def ymd{Field::Date, "yy/mm/dd", 8};
    QTest::newRow("date separators") << 3 << 10 << 20 << ymd << "24-01-15" << "24/01/15" << 3;
    QTest::newRow("date partial") << 3 << 10 << 20 << ymd << "24/1" << "24/1" << 0;
    QTest::newRow("date too long") << 3 << 10 << 20 << ymd << "24/01/155" << "" << 7;
    QTest::newRow("date letter as day") << 3 << 10 << 20 << ymd << "24/01/1x" << "" << 7;
    Def named{Field::Date, "dd-mmm-yyyy", 11};
    named.mapping = 1;
    QTest::newRow("date month name upper") << 3 << 10 << 20 << named << "05-jan-2024" << "05-JAN-2024" << 3;

    Def choice{Field::Choice, "", 2};
    choice.codes = {0, 1, 2};
    QTest::newRow("choice 2") << 5 << 10 << 20 << choice << "2" << "2" << 0;
    QTest::newRow("choice 3") << 5 << 10 << 20 << choice << "3" << "0" << 6;
    QTest::newRow("choice 1.5") << 5 << 10 << 20 << choice << "1.5" << "0" << 6;
    QTest::newRow("choice -1") << 5 << 10 << 20 << choice << "-1" << "0" << 6;
    QTest::newRow("choice 2.0") << 5 << 10 << 20 << choice << "2.0" << "2" << 0;
    QTest::newRow("choice beyond 16 bits") << 5 << 10 << 20 << choice << "65538" << "0" << 6;
    Def check{Field::Check, "", 1};
    check.codes = {0, 1, 2};
    QTest::newRow("check box 1") << 6 << 10 << 20 << check << "1" << "1" << 0;
    QTest::newRow("check box 2 is no check code") << 6 << 10 << 20 << check << "2" << "0" << 6;
    Def status;
    status.legal = "0~7";
    QTest::newRow("pseudo choice in legal") << 5 << 0 << 511 << status << "6" << "6" << 0;
    QTest::newRow("pseudo choice outside legal") << 5 << 0 << 511 << status << "8" << "" << 6;

    Def cut{Field::String, "^^^", 3};
    QTest::newRow("string cut") << 2 << 10 << 20 << cut << "abcdef" << "abc" << 2;
    cut.mapping = 1;
    QTest::newRow("string upper case") << 2 << 10 << 20 << cut << "abc" << "ABC" << 3;
    QTest::newRow("string width") << 2 << 10 << 20 << Def{Field::String, "", 4} << "abcdef" << "abcd" << 2;
    QTest::newRow("string format letter") << 2 << 10 << 20 << Def{Field::String, "A^^", 3} << "Bcd" << "" << 7;

    Def text{0, "", 6};
    QTest::newRow("report number 0") << 2 << 9 << 511 << text << "0" << "0" << 0;
    QTest::newRow("report number 000000") << 2 << 9 << 511 << text << "000000" << "000000" << 0;
    QTest::newRow("report number date") << 2 << 9 << 511 << text << "240115" << "240115" << 0;
    QTest::newRow("report number 5") << 2 << 9 << 511 << text << "5" << "" << 7;
    Def stamp{0, "", 30};
    QTest::newRow("query created by user today") << 2 << 18 << 511 << stamp << "jdoe today" << "jdoe today" << 0;
    QTest::newRow("query created stamp") << 2 << 18 << 511 << stamp << "jdoe 24/01/15 10:00:00"
                                         << "jdoe 24/01/15 10:00:00" << 0;
    QTest::newRow("query created without user") << 2 << 18 << 511 << stamp << "today" << "" << 7;
    QTest::newRow("reply with author") << 2 << 11 << 511 << stamp << "jdoe 24/01/15 10:00:00 all fine"
                                       << "jdoe 24/01/15 10:00:00 all fine" << 0;
    QTest::newRow("reply number") << 2 << 11 << 511 << stamp << "12x" << "" << 7;
    QTest::newRow("record stamp today") << 2 << 9 << 999 << stamp << "today" << "today" << 0;
    QTest::newRow("record stamp") << 2 << 10 << 999 << stamp << "24/01/15 10:00:00" << "24/01/15 10:00:00" << 0;
    QTest::newRow("record stamp without seconds") << 2 << 10 << 999 << stamp << "24/01/15 10:00" << "" << 7;
}

void TestFieldData::normalize()
{
    QFETCH(int, type);
    QFETCH(int, number);
    QFETCH(int, plate);
    QFETCH(Def, def);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(int, status);

    FieldData *data = makeData(type, number, def, plate);
    int actual = -1;
    QCOMPARE(data->normalizeValue(text, actual), result);
    QCOMPARE(actual, status);
}

void TestFieldData::missingValueRule()
{
    Def essential{Field::String, "", 10};
    essential.required = 2;
    FieldData *strict = makeData(2, 10, essential);
    int status = -1;
    QCOMPARE(strict->checkValue(QStringLiteral("NA"), status), QString());
    QCOMPARE(status, 8);

    FieldData *key = makeData(2, 5, Def{Field::String, "", 10});
    QCOMPARE(key->checkValue(QStringLiteral("NA"), status), QString());
    QCOMPARE(status, 8);

    FieldData *optional = makeData(2, 10, Def{Field::String, "", 10});
    QCOMPARE(optional->checkValue(QStringLiteral("NA"), status), QStringLiteral("NA"));
    QCOMPARE(status, 0);
    QCOMPARE(optional->importValue(QStringLiteral("UNK"), QString(), status), QStringLiteral("UNK"));
    QCOMPARE(optional->valueOrBlankCode(QStringLiteral("UNK")), QStringLiteral("UNK"));
    QCOMPARE(optional->maxMissingCodeLength(), 3);

    // Query texts are plain values, even when they read like a code.
    FieldData *queryText = makeData(2, 16, Def{0, "", 10}, 511);
    QCOMPARE(queryText->checkValue(QStringLiteral("NA"), status), QStringLiteral("NA"));
    QCOMPARE(status, 0);

    Def choice{Field::Choice, "", 2};
    choice.codes = {0, 1, 2};
    FieldData *blankChoice = makeData(5, 10, choice);
    QCOMPARE(blankChoice->valueOrBlankCode(QString()), QStringLiteral("0"));
}

void TestFieldData::importedDates()
{
    Def date{Field::Date, "dd/mm/yyyy", 10};
    FieldData *data = makeData(3, 10, date);
    int status = -1;
    QCOMPARE(data->importValue(QStringLiteral("2024-01-15"), QStringLiteral("yyyy-mm-dd"), status),
             QStringLiteral("15/01/2024"));
    QCOMPARE(status, 0);
    QCOMPARE(data->importValue(QStringLiteral("2024-02-30"), QStringLiteral("yyyy-mm-dd"), status), QString());
    QCOMPARE(status, 7);
}

void TestFieldData::compareStamps()
{
    FieldData *data = makeData(2, 10, Def{});
    QCOMPARE(data->compareStamps(QStringLiteral("24/01/15 10:00:00"), QStringLiteral("24/01/15 10:00:00")), 0);
    QCOMPARE(data->compareStamps(QStringLiteral("24/01/16 01:00:00"), QStringLiteral("24/01/15 23:00:00")), 1);
    QCOMPARE(data->compareStamps(QStringLiteral("24/01/15 23:00:00"), QStringLiteral("24/01/16 01:00:00")), -1);
    QVERIFY(data->compareStamps(QStringLiteral("24/01/15 09:00:00"), QStringLiteral("24/01/15 10:00:00")) < 0);
    QCOMPARE(data->compareStamps(QStringLiteral("24/01/15 10:00"), QStringLiteral("24/01/16 10:00:00")), 0);
    QCOMPARE(data->compareStamps(QStringLiteral("today"), QStringLiteral("today")), 0);
    QVERIFY(data->compareStamps(QStringLiteral("today"), QStringLiteral("00/01/01 00:00:00")) > 0);
    QVERIFY(!data->isAfterNow(QStringLiteral("00/01/01 00:00:00")));
}

void TestFieldData::legalValues_data()
{
    QTest::addColumn<Def>("def");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("legal");

    Def yesNo{Field::String, "", 3};
    yesNo.legal = "yes,no";
    QTest::newRow("string item") << yesNo << "yes" << true;
    QTest::newRow("string item case") << yesNo << "Yes" << false;
    Def quoted{Field::String, "", 10};
    quoted.legal = "\"a, b\", c";
    QTest::newRow("quoted item with comma") << quoted << "a, b" << true;
    QTest::newRow("quoted item part") << quoted << "a" << false;
    Def open{Field::String, "", 10};
    open.legal = "\"a, b";
    QTest::newRow("open quote makes every value illegal") << open << "a, b" << false;
    Def blank{Field::String, "", 10};
    blank.legal = "$(blank), x";
    QTest::newRow("blank marker removed") << blank << "x" << true;
    Def real{Field::Number, "nn.n", 4};
    real.legal = "1~10";
    QTest::newRow("number real in range") << real << "7.5" << true;
    QTest::newRow("number real outside") << real << "10.5" << false;
    Def whole{Field::Number, "", 2};
    whole.legal = "1~10";
    QTest::newRow("number whole") << whole << "7" << true;
    QTest::newRow("number without digit") << whole << "+" << false;
    Def date{Field::Date, "yy/mm/dd", 8};
    QTest::newRow("date valid") << date << "24/01/15" << true;
    QTest::newRow("date one short") << date << "24/01/1" << false;
    QTest::newRow("date impossible") << date << "24/02/30" << false;
    Def visitConstant{Field::Number, "", 2};
    visitConstant.number = 5;
    visitConstant.constant = "5";
    QTest::newRow("constant on visit field as number") << visitConstant << "05" << true;
    Def stringConstant{Field::String, "", 2};
    stringConstant.constant = "5";
    QTest::newRow("constant on string field as text") << stringConstant << "05" << false;
    Def choice{Field::Choice, "", 2};
    choice.legal = "1~2";
    QTest::newRow("choice in legal") << choice << "2" << true;
    QTest::newRow("choice outside legal") << choice << "3" << false;
    Def time{Field::Time, "hh:mm", 5};
    QTest::newRow("time valid") << time << "09:30" << true;
    QTest::newRow("time invalid") << time << "25:30" << false;
}

void TestFieldData::legalValues()
{
    QFETCH(Def, def);
    QFETCH(QString, value);
    QFETCH(bool, legal);
    FieldData *data = makeData(def.fieldType == Field::String ? 2 : def.fieldType, def.number, def);
    QCOMPARE(data->isLegalValue(data->field, value), legal);
    QCOMPARE(data->isLegalValue(nullptr, value), false);
    QVERIFY(data->isLegalOrExempt(QStringLiteral("NA")));
}

void TestFieldData::blankValues()
{
    Def choice{Field::Choice, "", 2};
    choice.codes = {0, 1, 2};
    choice.required = 1;
    FieldData *data = makeData(5, 7, choice);
    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001|0|0|*|*|"));
    QVERIFY(data->isBlankValue(QStringLiteral("0")));
    QVERIFY(!data->isBlankValue(QStringLiteral("2")));
    QVERIFY(data->lacksRequiredValue(&record));
    QCOMPARE(data->fieldState(&record, false), 3);

    Def check{Field::Check, "", 1};
    check.codes = {0, 1};
    FieldData *box = makeData(6, 7, check);
    QVERIFY(box->isBlankValue(QString()));
    QVERIFY(box->isBlankValue(QStringLiteral("0")));
    QVERIFY(box->isBlankValue(QStringLiteral("7")));
    QVERIFY(!box->isBlankValue(QStringLiteral("1")));
}

void TestFieldData::displayState_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("required");
    QTest::addColumn<QList<int>>("queryStatuses");
    QTest::addColumn<int>("reasonStatus");
    QTest::addColumn<int>("state");

    const QList<int> none;
    QTest::newRow("legal value") << "5" << 0 << none << 0 << 0;
    QTest::newRow("illegal value") << "50" << 0 << none << 0 << 3;
    QTest::newRow("blank optional") << "" << 0 << none << 0 << 0;
    QTest::newRow("blank required") << "" << 1 << none << 0 << 3;
    QTest::newRow("missing code optional") << "NA" << 0 << none << 0 << 5;
    QTest::newRow("missing code essential") << "NA" << 2 << none << 0 << 3;
    QTest::newRow("outstanding query beats missing code") << "NA" << 2 << QList<int>{1} << 0 << 4;
    QTest::newRow("pending query") << "50" << 0 << QList<int>{0} << 0 << 2;
    QTest::newRow("resolved query") << "50" << 0 << QList<int>{5} << 0 << 5;
    QTest::newRow("outstanding beats pending") << "5" << 0 << QList<int>{0, 6} << 0 << 4;
    QTest::newRow("rejected reason") << "5" << 0 << none << 2 << 4;
    QTest::newRow("pending reason") << "5" << 0 << none << 3 << 2;
    QTest::newRow("approved reason") << "5" << 0 << none << 1 << 5;
    QTest::newRow("reason pending delete is ignored") << "50" << 0 << none << 4 << 3;
    QTest::newRow("query deleted is ignored") << "5" << 0 << QList<int>{7} << 0 << 0;
}

void TestFieldData::displayState()
{
    QFETCH(QString, value);
    QFETCH(int, required);
    QFETCH(QList<int>, queryStatuses);
    QFETCH(int, reasonStatus);
    QFETCH(int, state);

    Def def{Field::Number, "", 2};
    def.legal = "1~10";
    def.required = required;
    FieldData *data = makeData(1, 7, def);
    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001|%1|0|*|*|").arg(value));
    int category = 1;
    for (int status : queryStatuses) {
        auto *query = new QC_record(7);
        query->status = uint(status);
        query->setCategory(category++);
        record.addQuery(query);
    }
    if (reasonStatus != 0) {
        auto *reason = new RSN_record(7);
        reason->status = uint(reasonStatus);
        record.addReason(reason);
    }
    QCOMPARE(data->fieldState(&record, false), state);
    // Honouring the view flags without the flag set shows nothing.
    QCOMPARE(data->fieldState(&record, true), 0);
    data->viewFlags = 0x100000;
    data->record = &record;
    QCOMPARE(data->ownFieldState(true), state);
}

void TestFieldData::displayStateOfMissedAndBlinded()
{
    Def def{Field::Number, "", 2};
    def.required = 1;
    FieldData *data = makeData(1, 7, def);
    Record missed(QStringLiteral("0|1|0000/0000000|7|20|3|1001||0|*|*|"));
    QCOMPARE(data->fieldState(&missed, false), 0);
    auto *entry = new LOST_record;
    entry->status = 7;
    missed.setLostRecord(entry);
    QCOMPARE(data->fieldState(&missed, false), 3);

    Def blinded = def;
    blinded.blinded = 1;
    FieldData *hidden = makeData(1, 7, blinded);
    Record record(QStringLiteral("1|1|0000/0000000|7|20|3|1001||0|*|*|"));
    QCOMPARE(hidden->fieldState(&record, false), 0);
    auto *permissions = new EdcUserPerm(m_study, QStringLiteral("alice"));
    m_study->setPermissions(permissions);
    addPermissionGroups(permissions, {{"Monitor", "*", "*", "*", "*", true}});
    QCOMPARE(hidden->fieldState(&record, false), 3);
}

void TestFieldData::moduleRecordState()
{
    Def def{Field::Number, "", 2};
    def.legal = "1~10";
    FieldData *data = makeData(1, 9, def);
    ModuleRecord row(2);
    row.setValue(10, QStringLiteral("50"));
    row.setSourcePosition(10, 9);
    QCOMPARE(data->fieldStateForModuleRecord(&row), 3);
    QVERIFY(data->hasProblemValueForModuleRecord(&row));
    auto *query = new QC_record(9);
    query->status = 2;
    QVERIFY(row.addQueryIfOwnField(query));
    QCOMPARE(data->fieldStateForModuleRecord(&row), 4);
    QC_record foreign(30);
    QVERIFY(!row.addQueryIfOwnField(&foreign));
}

void TestFieldData::valueLabels_data()
{
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("label");

    QTest::newRow("query status 6") << 511 << 0 << 5 << "6" << "new, in report and sent";
    QTest::newRow("query status 7") << 511 << 0 << 5 << "7" << "Pending delete";
    QTest::newRow("query refax 1") << 511 << 15 << 5 << "1" << "no";
    QTest::newRow("query usage 3 unchanged") << 511 << 21 << 5 << "3" << "3";
    QTest::newRow("query category unknown") << 511 << 14 << 5 << "77" << "Query Category Code 77";
    QTest::newRow("reason status 2") << 510 << 0 << 5 << "2" << "rejected";
    QTest::newRow("missed reason 7") << 999 << 7 << 5 << "7" << "Subject deceased";
    QTest::newRow("missed reason 11 unchanged") << 999 << 7 << 5 << "11" << "11";
    QTest::newRow("missed status") << 999 << 0 << 5 << "0" << "missed";
    QTest::newRow("new record") << 0 << 0 << 5 << "0" << "new";
    QTest::newRow("record status 5") << 20 << 0 << 5 << "5" << "secondary";
    QTest::newRow("record status 7 unchanged") << 20 << 0 << 5 << "7" << "7";
    QTest::newRow("not a whole number") << 20 << 0 << 5 << "1.5" << "1.5";
    QTest::newRow("not a number") << 20 << 0 << 5 << "abc" << "abc";
}

void TestFieldData::valueLabels()
{
    QFETCH(int, plate);
    QFETCH(int, number);
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, label);
    FieldData *data = makeData(type, number, Def{}, plate);
    QCOMPARE(data->valueLabel(value, false, false), label);
}

void TestFieldData::colourTable()
{
    Def choice{Field::Choice, "", 2};
    choice.codes = {0, 1, 2};
    FieldData *data = makeData(5, 10, choice);
    QCOMPARE(data->valueLabel(QStringLiteral("2"), false, false), QStringLiteral("Label 2"));
    QCOMPARE(data->valueLabel(QStringLiteral("9"), false, false), QStringLiteral("9"));

    m_study->setLevelLabel(2, QStringLiteral("Reviewed"));
    FieldData *level = makeData(5, 1, Def{});
    QCOMPARE(level->valueLabel(QStringLiteral("2"), false, false), QStringLiteral("Reviewed"));

    DisplayColors &colors = displayColors();
    QCOMPARE(&colors, &displayColors());
    QCOMPARE(colors.colors[2], QColor(255, 0, 0));
    QCOMPARE(colors.colors[6], QColor(234, 234, 225));
}

QTEST_GUILESS_MAIN(TestFieldData)
#include "tst_fielddata.moc"
