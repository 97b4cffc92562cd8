// Plate column layouts: the meta columns around a plate's fields and the
// layouts of the pseudo plates.
#include "../model/modelbuilder.h"
#include "records/fielddata.h"
#include "records/pltfield.h"
#include "records/pltfieldmap.h"

#include <QtTest>

namespace {

QStringList aliases(const PltField *layout)
{
    QStringList names;
    for (int i = 0; i < layout->columnCount(); ++i)
        names.append(layout->column(i)->alias);
    return names;
}

} // namespace

class tst_PltField : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void studyPlate();
    void sequenceCodedPlate();
    void pseudoPlates_data();
    void pseudoPlates();
    void columnTypes();
    void lookupsAndTheMap();

private:
    std::unique_ptr<Study> study;
    Plate *plate = nullptr;
};

// Plate 7 with VISIT, PID and AGE (a number with a colon in its format) and a time.
void tst_PltField::init()
{
    study = std::make_unique<Study>();
    Field *number = ModelBuilder::style(study.get(), "Number", Field::Number);
    Field *time = ModelBuilder::style(study.get(), "Time", Field::Time);
    Module *module = ModelBuilder::module(study.get(), "KEYS");
    ModelBuilder::moduleField(module, number, "VISIT");
    ModelBuilder::moduleField(module, number, "PID");
    ModelBuilder::moduleField(module, number, "AGE")->setFormat("nn:nn");
    ModelBuilder::moduleField(module, time, "SEEN");
    plate = new Plate(study.get());
    plate->setNumber(7);
    ModelBuilder::place(plate, module, 6);
}

void tst_PltField::studyPlate()
{
    PltFieldMap map(study.get());
    const PltField *layout = map.fieldOrAdd(7);
    QCOMPARE(aliases(layout), (QStringList{"ZTstatus7", "ZTvalid7", "ZTraster7", "ZTstudy7", "ZTplate7", "VISIT",
                                           "PID", "AGE", "SEEN", "ZTscreenstat7", "ZTcreate7", "ZTmodify7"}));
    QCOMPARE(layout->column(0)->name, QStringLiteral("ZTSTATUS"));
    QCOMPARE(layout->column(0)->description, QStringLiteral("Record Status"));
    QCOMPARE(layout->column(1)->legal, QStringLiteral("0~7"));
    QCOMPARE(layout->column(6)->number, 6);
    QVERIFY(layout->column(6)->field);
    QCOMPARE(layout->column(6)->plate, plate);
    QVERIFY(!layout->column(0)->field);
    QCOMPARE(layout->column(11)->storeWidth, 18);
    QVERIFY(!layout->column(12));
    QVERIFY(!layout->column(-1));
}

void tst_PltField::sequenceCodedPlate()
{
    plate->setSequenceCoded(true);
    PltFieldMap map(study.get());
    const PltField *layout = map.fieldOrAdd(7);
    QCOMPARE(layout->column(5)->alias, QStringLiteral("ZTseq7"));
    QCOMPARE(layout->column(6)->alias, QStringLiteral("VISIT"));
    QCOMPARE(layout->columnCount(), 13);
}

void tst_PltField::pseudoPlates_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("first"); // aliases 0, 5 and 6
    QTest::addColumn<int>("count");
    QTest::newRow("queries") << 511 << QStringList{"ZTstatus511", "ZTseq511", "ZTpid"} << 22;
    QTest::newRow("reasons") << 510 << QStringList{"ZTstatus510", "ZTseq510", "ZTpid"} << 12;
    QTest::newRow("missed records") << 999 << QStringList{"ZTstatus", "ZTseq", "ZTpid"} << 11;
    QTest::newRow("new records") << 0 << QStringList{"ZTstatus", "ZTseq", "ZTpid"} << 7;
}

void tst_PltField::pseudoPlates()
{
    QFETCH(int, number);
    QFETCH(QStringList, first);
    QFETCH(int, count);
    PltFieldMap map(study.get());
    const PltField *layout = map.fieldOrAdd(number);
    QCOMPARE(layout->columnCount(), count);
    QCOMPARE((QStringList{layout->column(0)->alias, layout->column(5)->alias, layout->column(6)->alias}), first);
    if (number == 511) {
        QCOMPARE(layout->column(14)->alias, QStringLiteral("ZTqc_problem"));
        QCOMPARE(layout->column(14)->legal, QStringLiteral("1~6,21~23"));
        QCOMPARE(layout->column(9)->format, QStringLiteral("yymmdd"));
    }
    if (number == 999) {
        QCOMPARE(layout->column(7)->rect, QRect(0, 0, 10, 10));
        QCOMPARE(layout->column(7)->legal, QStringLiteral("1~10"));
    }
}

void tst_PltField::columnTypes()
{
    PltFieldMap map(study.get());
    const PltField *layout = map.fieldOrAdd(7);
    QCOMPARE(layout->column(5)->type, int(FieldData::NumberType));
    QCOMPARE(layout->column(7)->type, int(FieldData::StringType)); // a number with a colon
    QCOMPARE(layout->column(8)->type, int(FieldData::TimeType));
    QCOMPARE(layout->column(0)->type, int(FieldData::ChoiceType));
}

void tst_PltField::lookupsAndTheMap()
{
    PltFieldMap map(study.get());
    QVERIFY(!map.field(7));
    auto *first = new PltField(7);
    map.add(first);
    QCOMPARE(map.field(7), first);
    PltField second(7);
    map.add(&second);
    QCOMPARE(map.field(7), first);
    QCOMPARE(second.columnCount(), 0);
    QCOMPARE(first->indexOf("ZTstatus7", true), 0);
    QCOMPARE(first->indexOf("ztstatus7", true), -1);
    QCOMPARE(first->indexOf("ZTSTATUS", false), 0);
    QCOMPARE(first->indexOf("AGE", false), 7);
    QCOMPARE(map.fieldOrAdd(42)->columnCount(), 0); // neither a study plate nor a pseudo plate
    map.deleteAll();
    QVERIFY(map.isEmpty());
}

QTEST_GUILESS_MAIN(tst_PltField)
#include "tst_pltfield.moc"
