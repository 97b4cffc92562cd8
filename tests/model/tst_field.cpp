#include "modelbuilder.h"
#include "testlocale.h"

#include <QtTest>

using namespace ModelBuilder;

// A style, a module field of that style and its instance on plate 12: the
// three links of the attribute chain.
struct Chain
{
    Study study;
    Field *style = nullptr;
    Module *module = nullptr;
    Field *moduleField = nullptr;
    Plate *plate = nullptr;
    Field *plateField = nullptr;

    explicit Chain(int type = Field::String, bool sequenceCoded = false)
    {
        style = ModelBuilder::style(&study, QStringLiteral("Text"), type);
        module = ModelBuilder::module(&study, QStringLiteral("DEMOG"));
        moduleField = ModelBuilder::moduleField(module, style, QStringLiteral("AGE"));
        plate = new Plate(&study);
        plate->setNumber(12);
        plate->setSequenceCoded(sequenceCoded);
        place(plate, module, 3);
        plateField = instanceOf(plate, moduleField);
    }
};

class TestField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void attributeChain_data();
    void attributeChain();
    void writesUnderLocks();
    void keyFieldsAreNeverBlinded();
    void styleYearCutoffFollowsStudy();
    void lockDefinedAttributes_data();
    void lockDefinedAttributes();
    void setRequired_data();
    void setRequired();
    void codingsAreTrimmedCopies_data();
    void codingsAreTrimmedCopies();
    void computeInherited();
    void absoluteNumbers_data();
    void absoluteNumbers();
    void fieldIds();
    void copyWithoutStudy();
    void copyKeepsStyleOnlyWhenStudyHasIt();
    void fillColour();
    void defaultStylesRecovered();
    void metaWords();
    void expandedLegalAndHelp_data();
    void expandedLegalAndHelp();
    void propertyAndCodeTexts();
    void printLabel_data();
    void printLabel();
    void numberAttributesIgnoreLocale();
};

void TestField::attributeChain_data()
{
    QTest::addColumn<bool>("styleLocks");
    QTest::addColumn<bool>("moduleLocks");
    QTest::addColumn<bool>("moduleInherits");
    QTest::addColumn<bool>("plateInherits");
    QTest::addColumn<QString>("moduleShows");
    QTest::addColumn<QString>("plateShows");

    QTest::newRow("nothing locked or inherited") << false << false << false << false << "M" << "P";
    QTest::newRow("style lock beats everything") << true << false << false << false << "S" << "S";
    QTest::newRow("style lock beats module lock") << true << true << false << false << "S" << "S";
    QTest::newRow("module lock reaches plate field only") << false << true << false << false << "M" << "M";
    QTest::newRow("plate inherits from module") << false << false << false << true << "M" << "M";
    QTest::newRow("plate inherits through inheriting module") << false << false << true << true << "S" << "S";
    QTest::newRow("module inherits, plate keeps its own") << false << false << true << false << "S" << "P";
}

void TestField::attributeChain()
{
    QFETCH(bool, styleLocks);
    QFETCH(bool, moduleLocks);
    QFETCH(bool, moduleInherits);
    QFETCH(bool, plateInherits);
    QFETCH(QString, moduleShows);
    QFETCH(QString, plateShows);

    Chain c;
    c.style->setLegal(QStringLiteral("S"));
    c.moduleField->setLegal(QStringLiteral("M"));
    c.plateField->setInheritedBitmap(0);
    c.plateField->setLegal(QStringLiteral("P"));
    c.style->setLocked(Field::LegalAttr, styleLocks);
    c.moduleField->setLocked(Field::LegalAttr, moduleLocks);
    c.moduleField->setInherited(Field::LegalAttr, moduleInherits);
    c.plateField->setInherited(Field::LegalAttr, plateInherits);

    QCOMPARE(c.moduleField->getLegal(), moduleShows);
    QCOMPARE(c.plateField->getLegal(), plateShows);
    QCOMPARE(c.plateField->getAttribute(Field::LegalAttr).toString(), plateShows);
    QCOMPARE(c.plateField->isLocked(Field::LegalAttr), styleLocks || moduleLocks);
    // Other module fields of the same style are not bound by a module field's lock.
    Field *sibling = moduleField(c.module, c.style, QStringLiteral("SEX"));
    sibling->setLegal(QStringLiteral("X"));
    QCOMPARE(sibling->getLegal(), styleLocks ? QStringLiteral("S") : QStringLiteral("X"));
}

void TestField::writesUnderLocks()
{
    Chain c;
    c.plateField->setInheritedBitmap(0);

    // A locked attribute: the write stores the source's value, and a bit the
    // source locks cannot be set below it.
    c.style->setLegal(QStringLiteral("1-5"));
    c.style->setLocked(Field::LegalAttr, true);
    c.plateField->setLegal(QStringLiteral("7"));
    c.plateField->setLocked(Field::LegalAttr, true);
    QVERIFY(!(c.plateField->lockedBitmap() & (1u << Field::LegalAttr)));
    c.style->setLocked(Field::LegalAttr, false);
    QCOMPARE(c.plateField->getLegal(), QStringLiteral("1-5"));

    // An inherited but unlocked attribute keeps taking writes into its own value,
    // which shows once the inherited bit is cleared.
    c.moduleField->setHelp(QStringLiteral("module help"));
    c.plateField->setInherited(Field::HelpAttr, true);
    c.plateField->setHelp(QStringLiteral("own help"));
    QCOMPARE(c.plateField->getHelp(), QStringLiteral("module help"));
    c.plateField->setInherited(Field::HelpAttr, false);
    QCOMPARE(c.plateField->getHelp(), QStringLiteral("own help"));

    // Attributes 5, 6, 7 and 31 are not written or read generically.
    QVERIFY(!c.plateField->getAttribute(Field::RequiredAttr).isValid());
    QVERIFY(!c.plateField->getAttribute(6).isValid());
    QVERIFY(!c.plateField->getAttribute(Field::CodesAttr).isValid());
    QVERIFY(!c.plateField->getAttribute(32).isValid());
    QCOMPARE(c.plateField->getAttribute(Field::Attribute31).toUInt(), 1u);
    c.plateField->setAttribute(Field::Attribute31, 2);
    QCOMPARE(c.plateField->getAttribute31(), 1u);
}

void TestField::keyFieldsAreNeverBlinded()
{
    // Number 1 on a plate without the barcode flag is absolute 5, the visit number.
    Study study;
    Field *s = style(&study, QStringLiteral("SimpleNumber"), Field::Number);
    Module *m = module(&study, QStringLiteral("KEYS"));
    Field *visit = moduleField(m, s, QStringLiteral("VISIT"));
    Field *other = moduleField(m, s, QStringLiteral("OTHER"));
    visit->setBlinded(1);
    visit->setLocked(Field::BlindedAttr, true);
    other->setBlinded(1);
    other->setLocked(Field::BlindedAttr, true);
    auto *plate = new Plate(&study);
    plate->setNumber(3);
    place(plate, m, 1);
    Field *visitOnPlate = instanceOf(plate, visit);
    QCOMPARE(visitOnPlate->getNumber(true), 5);
    QCOMPARE(visitOnPlate->getBlinded(), 0u);
    QCOMPARE(visitOnPlate->getAttribute(Field::BlindedAttr).toUInt(), 0u);
    QCOMPARE(instanceOf(plate, other)->getNumber(true), 6);
    QCOMPARE(instanceOf(plate, other)->getBlinded(), 0u);
    QVERIFY(instanceOf(plate, other)->isEssential());
    visit->setLocked(Field::BlindedAttr, false);
    visitOnPlate->setInheritedBitmap(0);
    visitOnPlate->setBlinded(1);
    QCOMPARE(visitOnPlate->getBlinded(), 0u);
}

void TestField::styleYearCutoffFollowsStudy()
{
    Study study;
    study.setYearCutoff(1950);
    Field *s = style(&study, QStringLiteral("SimpleDate"), Field::Date);
    QCOMPARE(s->getYearCutoff(), 1940u);
    s->setInherited(Field::YearCutoffAttr, true);
    QCOMPARE(s->getYearCutoff(), 1950u);
    study.setDateRounding(3);
    s->setInherited(Field::DateRoundingAttr, true);
    QCOMPARE(s->getDateRounding(), 3u);
}

void TestField::lockDefinedAttributes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("olderSetup");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("locked");

    QTest::newRow("legal text") << int(Field::String) << "legal" << QVariant("1-5") << false << 3 << true;
    QTest::newRow("date legal without format") << int(Field::Date) << "legal" << QVariant("today") << false << 3
                                               << false;
    QTest::newRow("store above one") << int(Field::String) << "store" << QVariant(2) << false << 22 << true;
    QTest::newRow("date store without format") << int(Field::Date) << "store" << QVariant(8) << false << 22
                                               << false;
    QTest::newRow("choice columns") << int(Field::Choice) << "columns" << QVariant(2) << false << 28 << true;
    QTest::newRow("columns of a string") << int(Field::String) << "columns" << QVariant(2) << false << 28 << false;
    QTest::newRow("year cutoff of the study") << int(Field::Date) << "year" << QVariant(1950) << false << 10
                                              << false;
    QTest::newRow("own year cutoff") << int(Field::Date) << "year" << QVariant(1960) << false << 10 << true;
    QTest::newRow("codes") << int(Field::Choice) << "zero code" << QVariant() << false << 7 << true;
    QTest::newRow("older setup, only code 0 labelled") << int(Field::Choice) << "zero code" << QVariant() << true
                                                       << 7 << false;
    QTest::newRow("attribute 31 of 2") << int(Field::String) << "31" << QVariant(2) << false << 31 << true;
}

void TestField::lockDefinedAttributes()
{
    QFETCH(int, type);
    QFETCH(QString, attribute);
    QFETCH(QVariant, value);
    QFETCH(bool, olderSetup);
    QFETCH(int, bit);
    QFETCH(bool, locked);

    Study study;
    study.setYearCutoff(1950);
    study.setSetupOlderThan3_8(olderSetup);
    Field *s = style(&study, QStringLiteral("S"), type);
    if (attribute == QLatin1String("legal"))
        s->setLegal(value.toString());
    else if (attribute == QLatin1String("store"))
        s->setStore(value.toUInt());
    else if (attribute == QLatin1String("columns"))
        s->setCodingColumns(value.toInt());
    else if (attribute == QLatin1String("year"))
        s->setYearCutoff(value.toUInt());
    else if (attribute == QLatin1String("31"))
        s->setAttribute31(value.toUInt());
    else if (attribute == QLatin1String("zero code")) {
        s->setBoxCode(0, 0);
        s->setCodeLabel(0, QStringLiteral("None"));
        s->setBoxCode(1, 1);
    }
    s->lockDefinedAttributes();
    QCOMPARE(s->isLocked(bit), locked);
    QVERIFY(!s->isLocked(6));
}

void TestField::setRequired_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("subjectIdField");
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("essential");

    QTest::newRow("optional") << 0 << false << false << false;
    QTest::newRow("required") << 1 << false << true << false;
    QTest::newRow("essential") << 2 << false << true << true;
    QTest::newRow("unknown value changes nothing") << 7 << false << true << false;
    QTest::newRow("subject id field stays essential") << 0 << true << true << true;
}

void TestField::setRequired()
{
    QFETCH(int, value);
    QFETCH(bool, subjectIdField);
    QFETCH(bool, required);
    QFETCH(bool, essential);

    // Barcode plate: number 1 is the subject ID field, number 2 is not a key field.
    Chain c(Field::Number, true);
    Field *f = c.plateField;
    f->setNumber(subjectIdField ? 1 : 2);
    f->setInheritedBitmap(0);
    f->setRequired(1);
    f->setRequired(value);
    QCOMPARE(f->isRequired(), required);
    QCOMPARE(f->isEssential(), essential);
}

void TestField::codingsAreTrimmedCopies_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("eCRF");
    QTest::addColumn<int>("rectangles");
    QTest::addColumn<int>("storedBoxes");
    QTest::addColumn<int>("shownBoxes");

    QTest::newRow("check keeps two boxes") << int(Field::Check) << false << 1 << 4 << 2;
    QTest::newRow("paper choice keeps one more than rectangles") << int(Field::Choice) << false << 3 << 6 << 4;
    QTest::newRow("eCRF choice keeps all") << int(Field::Choice) << true << 3 << 6 << 6;
    QTest::newRow("drop-down choice keeps all") << int(Field::Choice) << false << 1 << 6 << 6;
}

void TestField::codingsAreTrimmedCopies()
{
    QFETCH(int, type);
    QFETCH(bool, eCRF);
    QFETCH(int, rectangles);
    QFETCH(int, storedBoxes);
    QFETCH(int, shownBoxes);

    Chain c(type);
    c.plate->setECRF(eCRF);
    Field *f = c.plateField;
    f->setInherited(Field::CodesAttr, false);
    f->clearRects();
    for (int i = 0; i < rectangles; ++i)
        f->addRect(QRect(10 * i, 0, 8, 8));
    for (int box = 0; box < storedBoxes; ++box) {
        f->setBoxCode(box, qint16(box + 1));
        f->setCodeLabel(box, QStringLiteral("L%1").arg(box));
    }

    for (int read = 0; read < 2; ++read) {
        const FieldCodings shown = f->getCodings();
        QCOMPARE(shown.count(), shownBoxes);
        QCOMPARE(shown.labels.size(), shownBoxes);
    }
    // Reading never loses codes from the table that is saved.
    QCOMPARE(f->ownCodings().count(), storedBoxes);
    QCOMPARE(f->ownCodings().labels.size(), storedBoxes);
    QCOMPARE(f->getBoxCode(storedBoxes - 1), qint16(storedBoxes));
}

void TestField::computeInherited()
{
    Chain c;
    c.moduleField->setAlias(QStringLiteral("AGE_M"));
    c.plateField->setInheritedBitmap(0);
    c.plateField->setName(QStringLiteral("AGE"));
    c.plateField->setAlias(QStringLiteral("AGE_P"));
    c.plateField->computeInherited();
    const quint32 bits = c.plateField->inheritedBitmap();
    QVERIFY(bits & (1u << Field::NameAttr));
    QVERIFY(!(bits & (1u << Field::AliasAttr)));
    QVERIFY(bits & (1u << Field::RequiredAttr));
    QVERIFY(bits & (1u << 6));
    QVERIFY(bits & (1u << Field::CodesAttr));
    QVERIFY(!(bits & (1u << Field::Attribute31)));

    // A module field against its style: empty or zero values are not inherited.
    c.moduleField->setInheritedBitmap(0);
    c.style->setFormat(QStringLiteral("nn"));
    c.moduleField->setFormat(QStringLiteral("nn"));
    c.moduleField->computeInherited();
    QVERIFY(c.moduleField->inheritedBitmap() & (1u << Field::FormatAttr));
    QVERIFY(!(c.moduleField->inheritedBitmap() & (1u << Field::HelpAttr)));
    QVERIFY(!(c.moduleField->inheritedBitmap() & (1u << Field::BlindedAttr)));
}

void TestField::absoluteNumbers_data()
{
    QTest::addColumn<bool>("sequenceCoded");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("absolute");

    QTest::newRow("barcode plate, first field is the subject ID") << true << 1 << 6;
    QTest::newRow("first data field is the visit number") << false << 1 << 5;
    QTest::newRow("second data field is the subject ID") << false << 2 << 6;
}

void TestField::absoluteNumbers()
{
    QFETCH(bool, sequenceCoded);
    QFETCH(int, number);
    QFETCH(int, absolute);
    Chain c(Field::Number, sequenceCoded);
    c.plateField->setNumber(number);
    QCOMPARE(c.plateField->getNumber(true), absolute);
    QCOMPARE(c.plateField->getNumber(false), number);
    c.moduleField->setNumber(number);
    QCOMPARE(c.moduleField->getNumber(true), number);
}

void TestField::fieldIds()
{
    Study study;
    study.setNextFieldId(3);
    Field *s = style(&study, QStringLiteral("S"), Field::Number);
    QCOMPARE(s->getId(), 3u);
    QCOMPARE(study.nextFieldId(), 4);
    s->setId(7);
    QCOMPARE(study.nextFieldId(), 8);
    s->setId(2);
    QCOMPARE(study.nextFieldId(), 8);
}

void TestField::copyWithoutStudy()
{
    Chain c;
    c.moduleField->setHelp(QStringLiteral("help"));
    c.moduleField->setUserProperty(12, QStringLiteral("user one"));
    Field loose(static_cast<Study *>(nullptr), QString(), false);
    QTest::ignoreMessage(QtDebugMsg, "Field::Copy - Study Pointer Error.");
    loose.Copy(c.moduleField);
    QCOMPARE(loose.getHelp(), QStringLiteral("help"));
    QCOMPARE(loose.userProperty(12), QStringLiteral("user one"));
    QVERIFY(!loose.style());
}

void TestField::copyKeepsStyleOnlyWhenStudyHasIt()
{
    Chain c;
    auto *reference = c.plate->moduleRefs().first();
    auto *copy = new Field(reference, false);
    copy->Copy(c.moduleField);
    QCOMPARE(copy->style(), c.style);

    Study other;
    Module *m = module(&other, QStringLiteral("OTHER"));
    auto *stranger = new Field(m, false, false);
    stranger->Copy(c.moduleField);
    QVERIFY(!stranger->style());
}

void TestField::fillColour()
{
    Chain c;
    Field loose(static_cast<Study *>(nullptr), QString(), false);
    QCOMPARE(loose.getFillColor(), QColor(Qt::white));
    QCOMPARE(c.plateField->getFillColor(), QColor(Qt::white));
    c.study.setFillColor(QColor(Qt::yellow));
    QCOMPARE(c.plateField->getFillColor(), QColor(Qt::yellow));
    c.plate->setFillColor(QColor(Qt::blue));
    QCOMPARE(c.plateField->getFillColor(), QColor(Qt::blue));
    c.plateField->setFillColor(QColor(Qt::red));
    QCOMPARE(c.plateField->getFillColor(), QColor(Qt::red));
    QVERIFY(!c.plateField->rects().isEmpty());
    const auto before = c.plateField->rects().size();
    c.plateField->addRect(QRect());
    QCOMPARE(c.plateField->rects().size(), before);
}

void TestField::defaultStylesRecovered()
{
    Study study;
    style(&study, QStringLiteral("SimpleNumber"), Field::Number);
    study.recoverDefaultStyles();
    QCOMPARE(study.styles().size(), 8);
    QCOMPARE(study.setupWarnings().size(), 7);
    QVERIFY(study.setupWarnings().contains(QStringLiteral(
        "Style: SimpleTime: This default style was not found in the study setup and has been recovered.")));
    QCOMPARE(study.getStyle(QStringLiteral("SimpleTime"))->getFormat(), QStringLiteral("hh:mm:ss"));
    QCOMPARE(study.getStyle(QStringLiteral("SimpleDateYYYY"))->getStore(), 10u);
    Field *check = study.getStyle(QStringLiteral("SimpleCheck"));
    QCOMPARE(check->getType(), int(Field::Check));
    QCOMPARE(check->getCodeLabel(1), QStringLiteral("Checked"));
    QCOMPARE(check->getBoxCode(1), qint16(1));

    Study empty;
    empty.setSetupEmpty(true);
    empty.recoverDefaultStyles();
    QCOMPARE(empty.styles().size(), 8);
    QVERIFY(empty.setupWarnings().isEmpty());
}

void TestField::metaWords()
{
    Chain c; // plate 12, field number 3: absolute 7
    c.moduleField->setDescription(QStringLiteral("F$(field) P$(plate) R$(rplate)"));
    QCOMPARE(c.plateField->getNumber(true), 7);
    QCOMPARE(c.plateField->getExpandedDescription(), QStringLiteral("F8 P012 R12"));
    QCOMPARE(c.moduleField->getExpandedDescription(), QStringLiteral("F$(field) P$(plate) R$(rplate)"));
}

void TestField::expandedLegalAndHelp_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("legal");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("expandedLegal");
    QTest::addColumn<QString>("expandedHelp");

    QTest::newRow("VAS bounds") << int(Field::VAS) << "$(min)-$(max)" << "Range $(legal)" << "0-100"
                                << "Range 0-100";
    QTest::newRow("choice codes replace a dollar text") << int(Field::Choice) << "$(codes)" << "" << "0,1,2,3"
                                                         << "";
    QTest::newRow("choice without dollar unchanged") << int(Field::Choice) << "0-3" << "" << "0-3" << "";
    QTest::newRow("empty legal in help") << int(Field::String) << "" << "See $(legal)" << ""
                                         << "See (undefined)";
}

void TestField::expandedLegalAndHelp()
{
    QFETCH(int, type);
    QFETCH(QString, legal);
    QFETCH(QString, help);
    QFETCH(QString, expandedLegal);
    QFETCH(QString, expandedHelp);

    Chain c(type);
    Field *f = c.plateField;
    f->setInheritedBitmap(0);
    f->setLegal(legal);
    f->setHelp(help);
    f->setLeftValue(100);
    f->setRightValue(0);
    f->clearRects();
    for (int i = 0; i < 3; ++i)
        f->addRect(QRect(10 * i, 0, 8, 8));
    for (int box = 0; box < 4; ++box)
        f->setBoxCode(box, qint16(box));
    QCOMPARE(f->getExpandedLegal(), expandedLegal);
    QCOMPARE(f->getExpandedHelp(), expandedHelp);
}

void TestField::propertyAndCodeTexts()
{
    Chain c(Field::Choice);
    Field *f = c.plateField;
    f->setInheritedBitmap(0);
    f->setBoxCode(0, 0);
    f->setCodeLabel(0, QStringLiteral("None"));
    f->setBoxCode(1, 5);
    f->setCodeLabel(1, QStringLiteral("Five"));
    f->ownCodings().setSubLabel(1, QStringLiteral("5 (five)"));
    f->setUserProperty(13, QStringLiteral("second"));

    QCOMPARE(f->getPropertyText(1), QStringLiteral("Choice"));
    QCOMPARE(f->getPropertyText(5, 5), QStringLiteral("Five"));
    QCOMPARE(f->getPropertyText(6, 5), QStringLiteral("5 (five)"));
    QCOMPARE(f->getPropertyText(6, 9), QString());
    QCOMPARE(f->getPropertyText(5, -1), QString());
    QCOMPARE(f->getPropertyText(9), QStringLiteral("1"));
    QCOMPARE(f->getPropertyText(10), QStringLiteral("DEMOG"));
    QCOMPARE(f->getPropertyText(13), QStringLiteral("second"));
    QCOMPARE(f->getPropertyText(12), QString());
    QCOMPARE(c.moduleField->getPropertyText(9), QString());

    QCOMPARE(f->getCodeText(0, true), QStringLiteral("None"));
    c.study.setBlankSubLabel(true);
    QCOMPARE(f->getCodeText(0, true), QString());
    QCOMPARE(f->getCodeText(0, false), QStringLiteral("None"));
    f->setCodeLabel(1, QString());
    f->ownCodings().setSubLabel(1, QString());
    QCOMPARE(f->getCodeText(1, true), QStringLiteral("5"));
}

void TestField::printLabel_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("hasProperty");
    QTest::addColumn<QString>("label");

    QTest::newRow("name") << -2 << true << true << "AGE";
    QTest::newRow("alias") << -1 << true << true << "AGE_12";
    QTest::newRow("user property 2") << 1 << true << true << "printed";
    QTest::newRow("missing property falls back to name") << 1 << true << false << "AGE";
    QTest::newRow("missing property falls back to alias") << 1 << false << false << "AGE_12";
    QTest::newRow("other setting is the name") << 25 << false << true << "AGE";
}

void TestField::printLabel()
{
    QFETCH(int, setting);
    QFETCH(bool, fallback);
    QFETCH(bool, hasProperty);
    QFETCH(QString, label);

    Chain c;
    Field *f = c.plateField;
    f->setInheritedBitmap(0);
    f->setAlias(QStringLiteral("AGE_$(rplate)"));
    if (hasProperty)
        f->setUserProperty(13, QStringLiteral("printed"));
    c.study.setFieldLabelSetting(setting);
    c.study.setFieldLabelFallback(fallback);
    QCOMPARE(f->getPrintLabel(), label);
}

void TestField::numberAttributesIgnoreLocale()
{
    // Attribute values travel as variants and texts; a decimal-comma locale
    // must not change how they read back.
    Chain c(Field::VAS);
    c.moduleField->setAttribute(Field::LeftValueAttr, QStringLiteral("-12"));
    c.moduleField->setAttribute(Field::StoreAttr, QStringLiteral("10"));
    c.moduleField->setAttribute(Field::PrecisionAttr, QStringLiteral("2"));
    QCOMPARE(c.moduleField->getLeftValue(), -12);
    QCOMPARE(c.moduleField->getStore(), 10u);
    QCOMPARE(c.moduleField->getPrecision(), 2);
}

QTEST_GUILESS_MAIN(TestField)
#include "tst_field.moc"
