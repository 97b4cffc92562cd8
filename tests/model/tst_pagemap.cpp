#include "model/field.h"
#include "model/pagemap.h"
#include "model/plate.h"
#include "model/study.h"
#include "modelbuilder.h"
#include "records/record.h"
#include "testdata.h"
#include "testlocale.h"

#include <QTextStream>
#include <QtTest>

namespace {

// Plate 20 holds, by absolute number: 5 visit (stored in 3 digits), 6 subject,
// 7 initials, 8 a choice (1 Low, 2 Mid, 3 High), 9 a blinded text, 10 a check
// (0 No, 1 Yes). Plates 3, 7, 11 and 123 have no fields; plate 22 carries its
// visit number in the barcode.
struct PageStudy
{
    PageStudy()
    {
        using namespace ModelBuilder;
        Field *number = style(&study, QStringLiteral("SimpleNumber"), Field::Number);
        Field *text = style(&study, QStringLiteral("SimpleString"), Field::String);
        Field *choiceStyle = style(&study, QStringLiteral("SimpleChoice"), Field::Choice);
        Field *checkStyle = style(&study, QStringLiteral("SimpleCheck"), Field::Check);

        Module *root = module(&study, QStringLiteral("DOSING"));
        moduleField(root, number, QStringLiteral("VISIT"))->setStore(3);
        moduleField(root, number, QStringLiteral("PID"));
        moduleField(root, text, QStringLiteral("INITIALS"));
        Field *choice = moduleField(root, choiceStyle, QStringLiteral("DOSE"));
        const QStringList doses{QStringLiteral("Low"), QStringLiteral("Mid"), QStringLiteral("High")};
        for (int box = 0; box < doses.size(); ++box) {
            choice->setBoxCode(box, qint16(box + 1));
            choice->setCodeLabel(box, doses.at(box));
        }
        moduleField(root, text, QStringLiteral("ARM"))->setBlinded(1);
        Field *check = moduleField(root, checkStyle, QStringLiteral("DONE"));
        check->setBoxCode(0, 0);
        check->setCodeLabel(0, QStringLiteral("No"));
        check->setBoxCode(1, 1);
        check->setCodeLabel(1, QStringLiteral("Yes"));

        dosing = addPlate(20, QStringLiteral("Dosing"));
        dosing->setECRF(true);
        place(dosing, root, 1);
        dosing->refreshFieldCache();

        for (int plate : {3, 7, 11, 123})
            addPlate(plate, QStringLiteral("Plate %1").arg(plate));
        addPlate(22, QStringLiteral("Barcoded"))->setSequenceCoded(true);
        study.pageMap()->setStudy(&study);
    }

    Plate *addPlate(int number, const QString &description)
    {
        auto *plate = new Plate(&study);
        plate->setNumber(number);
        plate->setDescription(description);
        return plate;
    }

    void readMap(const QString &text)
    {
        QTextStream stream(text.toUtf8());
        study.pageMap()->read(stream);
    }

    QString label(int plate, int visit, const Record *record = nullptr, bool showBlinded = false,
                  qint64 subject = 1001)
    {
        return study.pageMap()->getPageLabel(study.getPlate(plate), visit, QStringLiteral("(none)"), record,
                                             showBlinded, subject);
    }

    Study study;
    Plate *dosing = nullptr;
};

// A record of plate 20 with the choice at position 9, the blinded text at 10
// and the check at 11.
std::unique_ptr<Record> dosingRecord(const QString &choice, const QString &check = QStringLiteral("1"))
{
    auto record = std::make_unique<Record>(14);
    const QStringList values{"1", "1", "0000/0000000", "254", "20", "3", "1001", "AB", choice, "secret", check};
    for (int i = 0; i < values.size(); ++i)
        record->setField(i, values.at(i));
    return record;
}

} // namespace

class TestPageMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void readsEntries();
    void labelsFromTheFixture();
    void placeholders_data();
    void placeholders();
    void fieldReferences_data();
    void fieldReferences();
    void recordWithoutFieldsUsesDescription();
    void labelCutKeepsCharactersWhole();
    void referencedFields();
    void readFileThatCannotOpen();
};

void TestPageMap::readsEntries()
{
    PageStudy fixture;
    PageMap &map = *fixture.study.pageMap();
    QVERIFY(map.readFile(TestData::path(QStringLiteral("model/pagemap.txt"))));
    QCOMPARE(map.headerLine, QStringLiteral("Page Map"));
    QCOMPARE(map.size(), 6);
    QVERIFY(map.at(1)->isVisitLabel);
    QCOMPARE(map.at(1)->plateText, QString());
    QCOMPARE(map.at(1)->visitLabel, QStringLiteral("Screening %S"));
    QCOMPARE(map.at(0)->line, QStringLiteral("1-10|1-99|Visit %S Page %P"));

    map.clear();
    QVERIFY(map.isEmpty());
}

void TestPageMap::labelsFromTheFixture()
{
    PageStudy fixture;
    QVERIFY(fixture.study.pageMap()->readFile(TestData::path(QStringLiteral("model/pagemap.txt"))));

    QCOMPARE(fixture.label(3, 12), QStringLiteral("Visit 12 Page 3"));
    QCOMPARE(fixture.label(11, 12), QStringLiteral("Plate 11"));
    QCOMPARE(fixture.study.pageMap()->getLabelForVisit(2), QStringLiteral("Screening 2"));
    QCOMPARE(fixture.study.pageMap()->getLabelForVisit(6), QString());
    // A visit-label entry never labels a page.
    QCOMPARE(fixture.label(11, 2), QStringLiteral("Plate 11"));
    const auto record = dosingRecord(QStringLiteral("2"));
    QCOMPARE(fixture.label(20, 3, record.get()), QStringLiteral("Subject 1001 Dose Mid"));
    QCOMPARE(fixture.study.pageMap()->getPageLabel(nullptr, 3, QString(), nullptr, false, 1), QString());
}

void TestPageMap::placeholders_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("visit");
    QTest::addColumn<QString>("label");

    QTest::newRow("plate tail") << "%{P.2}" << 7 << 1 << "07";
    QTest::newRow("plate head") << "%{2.P}" << 123 << 1 << "12";
    QTest::newRow("plate tail too wide") << "%{P.4}" << 7 << 1 << "%{P.4}";
    QTest::newRow("plate in braces") << "P%{P}" << 7 << 1 << "P7";
    QTest::newRow("visit tail, width 5") << "%{S.3}" << 22 << 42 << "042";
    QTest::newRow("visit tail too wide") << "%{S.6}" << 22 << 42 << "%{S.6}";
    QTest::newRow("visit head, width 5") << "%{2.S}" << 22 << 42 << "00";
    QTest::newRow("visit digits") << "%{S.4.2}" << 22 << 42 << "42";
    QTest::newRow("visit width from field store") << "%{S.3}|%{S.4}" << 20 << 42 << "042|%{S.4}";
    QTest::newRow("braces at the end") << "Visit %{S}" << 7 << 4 << "Visit 4";
    QTest::newRow("trimmed") << "  %S  " << 7 << 4 << "4";
    QTest::newRow("lone percent") << "50% of %P" << 7 << 4 << "50% of 7";
}

void TestPageMap::placeholders()
{
    QFETCH(QString, pattern);
    QFETCH(int, plate);
    QFETCH(int, visit);
    QFETCH(QString, label);

    PageStudy fixture;
    // "|" separates the columns of an entry, so a second pattern goes in a second entry.
    const QStringList patterns = pattern.split(QLatin1Char('|'));
    QStringList labels;
    for (const QString &one : patterns) {
        fixture.study.pageMap()->clear();
        fixture.readMap(QStringLiteral("%1|1-99|%2\n").arg(plate).arg(one));
        labels.append(fixture.label(plate, visit));
    }
    QCOMPARE(labels.join(QLatin1Char('|')), label);
}

void TestPageMap::fieldReferences_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("recordKind");
    QTest::addColumn<bool>("showBlinded");
    QTest::addColumn<QString>("label");

    enum { NoRecord, Plain, Placeholder, Missed, Short };
    QTest::newRow("choice decoded") << "%9:d" << "2" << int(Plain) << false << "Mid";
    QTest::newRow("choice code without box") << "%9:d" << "7" << int(Plain) << false << "7";
    QTest::newRow("choice not a number") << "%9:d" << "x" << int(Plain) << false << "x";
    QTest::newRow("choice raw") << "%9" << "2" << int(Plain) << false << "2";
    QTest::newRow("check ticked") << "%11:d" << "2" << int(Plain) << false << "Yes";
    QTest::newRow("default for %0") << "a%0:db" << "2" << int(Plain) << false << "a(none)b";
    QTest::newRow("beyond the record") << "%12" << "2" << int(Short) << false << "(none)";
    QTest::newRow("blinded masked without record") << "%10" << "2" << int(NoRecord) << false << "XXX";
    QTest::newRow("blinded masked, never decoded") << "%10:d!" << "2" << int(Plain) << false << "XXX!";
    QTest::newRow("blinded shown") << "%10" << "2" << int(Plain) << true << "secret";
    QTest::newRow("keys without record") << "%5/%6/%7" << "2" << int(NoRecord) << false << "20/3/1001";
    QTest::newRow("field without record") << "[%8]" << "2" << int(NoRecord) << false << "[(none)]";
    QTest::newRow("placeholder record hides keys") << "%4|%8" << "2" << int(Placeholder) << false << "(none)|AB";
    QTest::newRow("missed record keeps keys") << "%4|%9" << "2" << int(Missed) << false << "254|(none)";
}

void TestPageMap::fieldReferences()
{
    QFETCH(QString, pattern);
    QFETCH(QString, choice);
    QFETCH(int, recordKind);
    QFETCH(bool, showBlinded);
    QFETCH(QString, label);

    PageStudy fixture;
    std::unique_ptr<Record> record;
    if (recordKind != 0) {
        record = dosingRecord(choice, QStringLiteral("1"));
        if (recordKind == 2)
            record->isNew = true;
        if (recordKind == 3)
            record->setField(0, QStringLiteral("0"));
        if (recordKind == 4)
            record->values.resize(10);
    }
    QStringList labels;
    for (const QString &one : pattern.split(QLatin1Char('|'))) {
        fixture.study.pageMap()->clear();
        fixture.readMap(QStringLiteral("20|1-9|%1\n").arg(one));
        labels.append(fixture.label(20, 3, record.get(), showBlinded));
    }
    QCOMPARE(labels.join(QLatin1Char('|')), label);
}

void TestPageMap::recordWithoutFieldsUsesDescription()
{
    PageStudy fixture;
    fixture.readMap(QStringLiteral("20|1-9|Dose %9 on %S\n"));
    Record empty;
    QCOMPARE(fixture.label(20, 3, &empty), QStringLiteral("Dosing"));
    QCOMPARE(fixture.label(20, 3), QStringLiteral("Dose (none) on 3"));
}

void TestPageMap::labelCutKeepsCharactersWhole()
{
    PageStudy fixture;
    // A three-byte character across the 255-byte limit is dropped whole.
    fixture.readMap(QStringLiteral("7|1|") + QString(253, QLatin1Char('p')) + QStringLiteral("\u20acend\n")
                    + QStringLiteral("S|2|") + QString(254, QLatin1Char('v')) + QStringLiteral("\u00e9\n"));
    const QString page = fixture.label(7, 1);
    QCOMPARE(page, QString(253, QLatin1Char('p')));
    const QString visit = fixture.study.pageMap()->getLabelForVisit(2);
    QCOMPARE(visit, QString(254, QLatin1Char('v')));
}

void TestPageMap::referencedFields()
{
    PageStudy fixture;
    fixture.readMap(QStringLiteral("20|1-9|Subject %7 Dose %9:d %7 %0\n3|1-9|%3 and %9\n7|1-9|%S only\n"));
    PageMap &map = *fixture.study.pageMap();

    QList<int> fields;
    QVERIFY(map.labelFields(20, 3, fields));
    QCOMPARE(fields, (QList<int>{6, 8}));
    int field = 0;
    QVERIFY(map.getLabelField(20, 3, field));
    QCOMPARE(field, 6);
    QVERIFY(map.getLabelField(3, 3, field));
    QCOMPARE(field, 8);

    fields.clear();
    QVERIFY(!map.labelFields(7, 3, fields));
    QVERIFY(!map.getLabelField(11, 3, field));
}

void TestPageMap::readFileThatCannotOpen()
{
    PageMap map;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^unable to open file '.*absent'$")));
    QVERIFY(!map.readFile(TestData::path(QStringLiteral("model/absent"))));
    QVERIFY(map.isEmpty());
}

QTEST_GUILESS_MAIN(TestPageMap)
#include "tst_pagemap.moc"
