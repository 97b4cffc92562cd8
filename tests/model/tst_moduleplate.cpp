#include "modelbuilder.h"
#include "testlocale.h"

#include <QPainter>
#include <QtTest>

using namespace ModelBuilder;

class TestModulePlate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void uniqueFieldName_data();
    void uniqueFieldName();
    void moduleIds();
    void moduleProperties();
    void referenceNumbers();
    void deletingAReferenceRenumbers();
    void deleteFieldFreesInstanceFields();
    void addMissingFieldRefs();
    void fieldCacheAndRenumbering();
    void signatureListsFollowTheFieldCache();
    void timestampLists();
    void keyFields_data();
    void keyFields();
    void plateTexts();
    void controlNumberPlate();
    void updateCrfRects_data();
    void updateCrfRects();
    void studyPlates();
    void completeSetup_data();
    void completeSetup();
    void rootModuleDeletedBeforeItsUse();
};

void TestModulePlate::uniqueFieldName_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("unique");

    QTest::newRow("empty module") << "" << QStringList() << "Recovered_1";
    QTest::newRow("clash with the first candidate") << "" << QStringList{"Recovered_1"} << "Recovered_3";
    QTest::newRow("seen name after the pick") << "AGE" << QStringList{"AGE_3", "AGE_1"} << "AGE_4";
    QTest::newRow("seen name before the pick") << "AGE" << QStringList{"AGE_1", "AGE_3"} << "AGE_5";
    QTest::newRow("long base is cut") << QString(100, QLatin1Char('x')) << QStringList()
                                      << QString(76, QLatin1Char('x')) + "_1";
}

void TestModulePlate::uniqueFieldName()
{
    QFETCH(QString, base);
    QFETCH(QStringList, existing);
    QFETCH(QString, unique);

    Study study;
    Module *m = module(&study, QStringLiteral("M"));
    for (const QString &name : existing)
        moduleField(m, nullptr, name);
    QCOMPARE(m->uniqueFieldName(base), unique);
}

void TestModulePlate::moduleIds()
{
    Study study;
    QCOMPARE(study.nextModuleId(), 5000u);
    auto *first = new Module(&study, true, true);
    QCOMPARE(first->getID(), 5000u);
    QCOMPARE(study.nextModuleId(), 5001u);
    auto *read = new Module(&study, false, true);
    read->setId(6000);
    QCOMPARE(study.nextModuleId(), 6001u);
    read->setId(10);
    QCOMPARE(study.nextModuleId(), 6001u);
    QCOMPARE(study.moduleRoots().size(), 2);
    QCOMPARE(study.getModule(10), read);
    QCOMPARE(first->moduleRefCount(), 0);

    // The main operations are callable by name.
    QString name;
    QVERIFY(QMetaObject::invokeMethod(first, "setName", Q_ARG(QString, QStringLiteral("VITALS"))));
    QVERIFY(QMetaObject::invokeMethod(first, "getName", Q_RETURN_ARG(QString, name), Q_ARG(bool, false)));
    QCOMPARE(name, QStringLiteral("VITALS"));
    QCOMPARE(study.getModuleByName(QStringLiteral("VITALS")), first);
}

void TestModulePlate::moduleProperties()
{
    Study study;
    Module *m = module(&study, QStringLiteral("VITALS"));
    m->setDescription(QStringLiteral("Vital signs"));
    auto *plate = new Plate(&study);
    ModuleRef *reference = place(plate, m, 1);
    reference->setDescription(QStringLiteral("Screening vitals"));
    reference->setUserProperty(5, QStringLiteral("user four"));
    QCOMPARE(m->getPropertyText(0), QStringLiteral("VITALS"));
    QCOMPARE(m->getPropertyText(1), QStringLiteral("Vital signs"));
    QCOMPARE(m->getPropertyText(5), QString());
    QCOMPARE(reference->getPropertyText(0), QStringLiteral("VITALS"));
    QCOMPARE(reference->getPropertyText(1), QStringLiteral("Screening vitals"));
    QCOMPARE(reference->getPropertyText(5), QStringLiteral("user four"));
    QCOMPARE(reference->getPropertyText(6), QString());
    QCOMPARE(reference->getModuleName(), QStringLiteral("VITALS"));
}

void TestModulePlate::referenceNumbers()
{
    Study study;
    Module *m = module(&study, QStringLiteral("M"));
    auto *plate = new Plate(&study);
    auto *one = new ModuleRef(plate);
    auto *three = new ModuleRef(plate);
    one->setNumber(1);
    three->setNumber(3);
    QCOMPARE(plate->moduleRefs(), (QList<ModuleRef *>{one, three}));

    one->setNumber(3);
    QCOMPARE(one->number(), 3);
    QCOMPARE(three->number(), 1);
    QCOMPARE(plate->moduleRefs(), (QList<ModuleRef *>{three, one}));
    Q_UNUSED(m);
}

void TestModulePlate::deletingAReferenceRenumbers()
{
    Study study;
    Module *m = module(&study, QStringLiteral("M"));
    moduleField(m, nullptr, QStringLiteral("F"));
    auto *plate = new Plate(&study);
    QList<ModuleRef *> references;
    for (int i = 1; i <= 4; ++i) {
        references.append(place(plate, m, i));
        references.last()->setNumber(i);
    }
    QCOMPARE(m->moduleRefCount(), 4);
    delete references.at(1);
    QCOMPARE(m->moduleRefCount(), 3);
    QList<int> numbers;
    for (const ModuleRef *reference : plate->moduleRefs())
        numbers.append(reference->number());
    QCOMPARE(numbers, (QList<int>{1, 2, 3}));
    // The plate's fields were rebuilt without the deleted reference's field.
    QCOMPARE(plate->getFields().size(), 3);
}

void TestModulePlate::deleteFieldFreesInstanceFields()
{
    Study study;
    Field *s = style(&study, QStringLiteral("SimpleString"), Field::String);
    Module *m = module(&study, QStringLiteral("M"));
    moduleField(m, s, QStringLiteral("A"));
    Field *doomed = moduleField(m, s, QStringLiteral("B"));
    moduleField(m, s, QStringLiteral("C"));
    auto *first = new Plate(&study);
    first->setNumber(1);
    auto *second = new Plate(&study);
    second->setNumber(2);
    place(first, m, 1);
    place(second, m, 1);
    QCOMPARE(first->getFields().size(), 3);
    QCOMPARE(second->getFields().size(), 3);

    QPointer<Field> instanceOnFirst = instanceOf(first, doomed);
    QPointer<Field> instanceOnSecond = instanceOf(second, doomed);
    QVERIFY(m->deleteField(doomed, true));

    // The instance fields are gone, and no plate cache still points at them.
    QVERIFY(instanceOnFirst.isNull());
    QVERIFY(instanceOnSecond.isNull());
    for (Plate *plate : {first, second}) {
        QCOMPARE(plate->getFields().size(), 2);
        QCOMPARE(plate->getAllFields().size(), 2);
        for (Field *f : plate->getFields())
            QVERIFY(f->getName() == QLatin1String("A") || f->getName() == QLatin1String("C"));
    }

    // A field the module does not hold still has its instances taken out.
    Module *other = module(&study, QStringLiteral("OTHER"));
    Field *foreign = moduleField(other, s, QStringLiteral("X"));
    place(first, other, 10);
    QCOMPARE(first->getAllFields().size(), 3);
    QVERIFY(!m->deleteField(foreign, true));
    QVERIFY(!m->deleteField(nullptr, true));
    QCOMPARE(first->getAllFields().size(), 3); // m holds no reference to OTHER's use
    QVERIFY(other->deleteField(foreign, true));
    QCOMPARE(first->getAllFields().size(), 2);
}

void TestModulePlate::addMissingFieldRefs()
{
    Study study;
    Field *s = style(&study, QStringLiteral("SimpleString"), Field::String);
    Module *m = module(&study, QStringLiteral("M"));
    moduleField(m, s, QStringLiteral("A"));
    auto *plate = new Plate(&study);
    ModuleRef *reference = place(plate, m, 1);
    Field *added = moduleField(m, s, QStringLiteral("B"));
    added->setRequired(2);
    QVERIFY(reference->addMissingFieldRefs());
    Field *instance = reference->getFieldByParent(added);
    QVERIFY(instance);
    QCOMPARE(instance->getNumber(false), 0);
    QCOMPARE(instance->getName(), QStringLiteral("B"));
    QVERIFY(instance->isEssential());
    QCOMPARE(reference->fields().size(), 2);
    QVERIFY(reference->addMissingFieldRefs());
    QCOMPARE(reference->fields().size(), 2);

    ModuleRef unresolved(plate);
    QVERIFY(!unresolved.addMissingFieldRefs());
}

void TestModulePlate::fieldCacheAndRenumbering()
{
    Study study;
    Field *s = style(&study, QStringLiteral("SimpleNumber"), Field::Number);
    Module *m = module(&study, QStringLiteral("M"));
    for (const char *name : {"A", "B", "C"})
        moduleField(m, s, QLatin1String(name));
    auto *plate = new Plate(&study);
    plate->setSequenceCoded(true);
    ModuleRef *reference = place(plate, m, 1);
    QVERIFY(plate->getGroupFields(0).isEmpty()); // the cache is not built by this
    // Absolute numbers 6, 9 and 12 on a barcode plate.
    const QList<Field *> fields = reference->fields();
    fields.at(0)->setNumber(1);
    fields.at(1)->setNumber(4);
    fields.at(2)->setNumber(7);
    plate->setScreenBreak(10, QStringLiteral("Second part"));
    plate->refreshFieldCache();
    QCOMPARE(fields.at(1)->getNumber(true), 7);
    QCOMPARE(fields.at(2)->getNumber(true), 8);
    QCOMPARE(plate->getScreenBreaks(), (QMap<int, QString>{{8, QStringLiteral("Second part")}}));
    QCOMPARE(plate->getField(7), fields.at(1));
    QVERIFY(!plate->getField(12));
    QCOMPARE(plate->findFieldByAlias(QStringLiteral("C"), true), fields.at(2));
}

void TestModulePlate::signatureListsFollowTheFieldCache()
{
    Study study;
    Field *text = style(&study, QStringLiteral("SimpleString"), Field::String);
    Field *choice = style(&study, QStringLiteral("SimpleChoice"), Field::Choice);
    Module *m = module(&study, QStringLiteral("SIGN"));
    Field *name = moduleField(m, text, QStringLiteral("SIGNER"));
    name->setUse(Field::ESignatureNameUse);
    Field *reason = moduleField(m, choice, QStringLiteral("REASON"));
    reason->setUse(Field::ESignatureReasonUse);
    reason->setBoxCode(0, 4);
    auto *plate = new Plate(&study);
    plate->setNumber(30);
    ModuleRef *reference = place(plate, m, 3);

    QVERIFY(plate->hasSignatureFields(false));
    QVERIFY(plate->hasESignatureReasonField());
    QList<int> names, dates, times, texts, choices, codes;
    plate->getSignatureFields(names, dates, times, texts, choices, codes);
    QCOMPARE(names, QList<int>{7});
    QCOMPARE(choices, QList<int>{8});
    QCOMPARE(codes, QList<int>{4});

    // Moving a field and refreshing the cache must not leave stale numbers.
    reference->fields().at(0)->setNumber(5);
    plate->getFields(true);
    plate->getSignatureFields(names, dates, times, texts, choices, codes);
    QCOMPARE(names, QList<int>{9});
    QCOMPARE(choices, QList<int>{8});

    // Nor may a field that left the plate still count.
    delete reference;
    QVERIFY(!plate->hasSignatureFields(true));
    QVERIFY(!plate->hasESignatureReasonField());
    plate->getSignatureFields(names, dates, times, texts, choices, codes);
    QVERIFY(names.isEmpty() && choices.isEmpty() && codes.isEmpty());
}

void TestModulePlate::timestampLists()
{
    Study study;
    Field *text = style(&study, QStringLiteral("SimpleString"), Field::String);
    Module *m = module(&study, QStringLiteral("STAMPS"));
    moduleField(m, text, QStringLiteral("CREATED"))->setUse(Field::LocalCreationTimestampUse);
    moduleField(m, text, QStringLiteral("CHANGED"))->setUse(Field::LocalModificationTimestampUse);
    moduleField(m, text, QStringLiteral("LANG"))->setUse(Field::LanguageUse);
    auto *plate = new Plate(&study);
    ModuleRef *reference = place(plate, m, 3);
    QList<int> creation, modification, language;
    plate->getTimestampFields(creation, modification, language);
    QCOMPARE(creation, QList<int>{7});
    QCOMPARE(modification, QList<int>{8});
    QCOMPARE(language, QList<int>{9});

    reference->fields().at(2)->setNumber(10);
    plate->getFields(true);
    plate->getTimestampFields(creation, modification, language);
    QCOMPARE(language, QList<int>{14});
}

void TestModulePlate::keyFields_data()
{
    QTest::addColumn<bool>("sequenceCoded");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<uint>("store");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("legal");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("critical");

    const QList<int> numbers{Field::Number, Field::Number};
    QTest::newRow("no fields") << false << QList<int>() << 5u << "" << "" << false
                               << "Sequence and ID fields are not defined." << false;
    QTest::newRow("no fields, barcode plate") << true << QList<int>() << 5u << "" << "" << false
                                              << "ID field is not defined." << false;
    QTest::newRow("only the sequence field") << false << QList<int>{Field::Number} << 5u << "" << "" << false
                                             << "ID field is not defined." << true;
    QTest::newRow("date key field") << false << QList<int>{Field::Number, Field::Date} << 5u << "" << "" << false
                                    << "Key field with non-numeric type." << true;
    QTest::newRow("sound keys") << false << numbers << 5u << "nnnnn" << "" << true << "" << false;
    QTest::newRow("decimal point in format") << false << numbers << 5u << "nn.nn" << "" << false
                                             << "Sequence field with invalid format (Only positive integers allowed)."
                                             << true;
    QTest::newRow("sequence store too wide") << false << numbers << 6u << "" << "" << false
                                             << "Sequence field has invalid store length (Max: 5)." << true;
    QTest::newRow("dollar legal passes") << false << numbers << 5u << "" << "$(visits)" << true << "" << false;
    QTest::newRow("sequence legal beyond 65535") << false << numbers << 5u << "" << "1-70000" << false
                                                 << "Sequence field has invalid legal range (Range limits: 0~65535)."
                                                 << true;
    QTest::newRow("barcode subject legal") << true << QList<int>{Field::Number} << 12u << "" << "1-99999" << true
                                           << "" << false;
    QTest::newRow("barcode subject legal beyond 48 bits")
        << true << QList<int>{Field::Number} << 12u << "" << "1-281474976710656" << false
        << "ID field has invalid legal range (Subject ID Range limits: 0~281474976710655)." << true;
}

void TestModulePlate::keyFields()
{
    QFETCH(bool, sequenceCoded);
    QFETCH(QList<int>, types);
    QFETCH(uint, store);
    QFETCH(QString, format);
    QFETCH(QString, legal);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    QFETCH(bool, critical);

    Study study;
    Module *m = module(&study, QStringLiteral("KEYS"));
    for (int i = 0; i < types.size(); ++i) {
        Field *f = moduleField(m, style(&study, QStringLiteral("S%1").arg(i), types.at(i)), QStringLiteral("K%1").arg(i));
        f->setStore(store);
        f->setFormat(format);
        f->setLegal(legal);
    }
    auto *plate = new Plate(&study);
    plate->setSequenceCoded(sequenceCoded);
    place(plate, m, 1);
    QString text = QStringLiteral("previous");
    bool isCritical = !critical;
    QCOMPARE(plate->validateKeyFields(text, &isCritical), valid);
    QCOMPARE(text, message);
    QCOMPARE(isCritical, critical);
}

void TestModulePlate::plateTexts()
{
    Study study;
    auto *plate = new Plate(&study);
    plate->setNumber(12);
    plate->setDescription(QStringLiteral("Vitals"));
    plate->setUserProperty(2, QStringLiteral("first"));
    QCOMPARE(plate->getPropertyText(0), QStringLiteral("12"));
    QCOMPARE(plate->getPropertyText(1), QStringLiteral("Vitals"));
    QCOMPARE(plate->getPropertyText(2), QStringLiteral("first"));
    QCOMPARE(plate->getPropertyText(3), QString());
    QVERIFY(!plate->getFillColor(false).isValid());
    QCOMPARE(plate->getFillColor(true), QColor(Qt::white));
    QVERIFY(plate->isSigningFinalOnly());

    Plate reasons(&study, 510);
    QCOMPARE(reasons.getDescription(), QStringLiteral("Data Change Reasons"));
    QVERIFY(!study.plates().contains(&reasons));
}

void TestModulePlate::controlNumberPlate()
{
    Study study;
    Module *m = module(&study, QStringLiteral("CONTROL"));
    for (const char *name : {"ZTControlNum", "ZTSiteNum", "ZTReportDate"})
        moduleField(m, nullptr, QLatin1String(name));
    auto *plate = new Plate(&study);
    plate->setNumber(501);
    place(plate, m, 1);
    QVERIFY(plate->isControlNumberPlate());
    QCOMPARE(study.plates(true).size(), 0);
    plate->setNumber(500);
    QVERIFY(!plate->isControlNumberPlate());
    plate->setNumber(501);
    Module *extra = module(&study, QStringLiteral("EXTRA"));
    moduleField(extra, nullptr, QStringLiteral("MORE"));
    place(plate, extra, 4);
    QVERIFY(!plate->isControlNumberPlate());
}

void TestModulePlate::updateCrfRects_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("drawBox");
    QTest::addColumn<bool>("changed");

    QTest::newRow("five pixels is no move") << 5 << true << false;
    QTest::newRow("six pixels moves") << 6 << true << true;
    QTest::newRow("nothing found keeps the rectangle") << 40 << false << false;
}

void TestModulePlate::updateCrfRects()
{
    QFETCH(int, shift);
    QFETCH(bool, drawBox);
    QFETCH(bool, changed);

    // A box at (100, 100) 40 x 20; the finder reports it one pixel outside its
    // left and top walls, at (99, 99).
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    if (drawBox) {
        QPainter painter(&page);
        painter.setPen(Qt::black);
        painter.drawRect(100, 100, 40, 20);
    }

    Study study;
    Module *m = module(&study, QStringLiteral("M"));
    moduleField(m, style(&study, QStringLiteral("SimpleNumber"), Field::Number), QStringLiteral("F"));
    auto *plate = new Plate(&study);
    ModuleRef *reference = place(plate, m, 1);
    Field *f = reference->fields().first();
    f->clearRects();
    f->addRect(QRect(105, 104, 30, 12));
    const QRect before(99 - shift, 99, 42, 22);
    f->setCrfRect(before);

    bool rectsChanged = !changed;
    plate->updateCrfRects(page, &rectsChanged);
    QCOMPARE(rectsChanged, changed);
    QCOMPARE(f->crfRect(), changed ? QRect(99, 99, 42, 22) : before);
    plate->updateCrfRects(QImage(), &rectsChanged);
    QVERIFY(!rectsChanged);
}

void TestModulePlate::studyPlates()
{
    auto *study = new Study;
    QPointer<Plate> twelve = new Plate(study);
    twelve->setNumber(12);
    QPointer<Plate> three = new Plate(study);
    three->setNumber(3);
    QCOMPARE(study->getPlate(3), three.data());
    QVERIFY(!study->getPlate(4));
    study->sortPlates();
    QCOMPARE(study->plates(), (QList<Plate *>{three, twelve}));
    delete three.data();
    QCOMPARE(study->plates(), QList<Plate *>{twelve});
    delete study;
    QVERIFY(twelve.isNull());
}

void TestModulePlate::completeSetup_data()
{
    QTest::addColumn<bool>("sequenceCoded");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("visit");

    QTest::newRow("digits") << false << int(Field::Number) << "12" << true << 12;
    QTest::newRow("not only digits") << false << int(Field::Number) << "99a" << false << 0;
    QTest::newRow("no format") << false << int(Field::Number) << "" << false << 0;
    QTest::newRow("not a number field") << false << int(Field::String) << "12" << false << 0;
    QTest::newRow("barcode plate") << true << int(Field::Number) << "12" << false << 0;
}

void TestModulePlate::completeSetup()
{
    QFETCH(bool, sequenceCoded);
    QFETCH(int, type);
    QFETCH(QString, format);
    QFETCH(bool, fixed);
    QFETCH(int, visit);

    Study study;
    study.recoverDefaultStyles();
    Module *m = module(&study, QStringLiteral("KEYS"));
    moduleField(m, style(&study, QStringLiteral("Visit"), type), QStringLiteral("VISIT"))->setFormat(format);
    moduleField(m, study.getStyle(QStringLiteral("SimpleNumber")), QStringLiteral("ID"));
    auto *plate = new Plate(&study);
    plate->setSequenceCoded(sequenceCoded);
    place(plate, m, 1);
    study.completeSetup();

    QCOMPARE(plate->hasFixedVisit(), fixed);
    QCOMPARE(plate->fixedVisit(), visit);
    QCOMPARE(plate->getFields().first()->getFixedVisitNumber(), sequenceCoded ? 0 : visit);
    QCOMPARE(plate->getFields().first()->isFixedVisitField(), fixed);
    QList<quint32> ids;
    for (const Field *s : study.styles())
        ids.append(s->getId());
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<quint32>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

void TestModulePlate::rootModuleDeletedBeforeItsUse()
{
    Study study;
    Module *m = module(&study, QStringLiteral("M"));
    auto *plate = new Plate(&study);
    ModuleRef *reference = place(plate, m, 1);
    delete m;
    QVERIFY(!study.moduleRoots().contains(m));
    QVERIFY(!reference->rootModule());
    QCOMPARE(reference->getModuleName(), QString());
    delete reference;
    QVERIFY(plate->moduleRefs().isEmpty());
}

QTEST_GUILESS_MAIN(TestModulePlate)
#include "tst_moduleplate.moc"
