// The export column layouts of the demo study's plates, the pseudo plates, the modules and
// their instances, and the maps that hold them.
#include "demostudy.h"
#include "export/modfield.h"
#include "export/modreffieldmap.h"
#include "records/pltfield.h"
#include "records/pltfieldmap.h"
#include "export/pltmodrefmap.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/fielddata.h"

#include <QtTest>

namespace {

// "alias/name:type" per column, numbered by list position.
QStringList columns(const PltField &layout)
{
    QStringList out;
    for (int i = 0; i < layout.columnCount(); ++i) {
        const FieldData *c = layout.column(i);
        out << QStringLiteral("%1/%2:%3").arg(c->alias, c->name).arg(c->type);
    }
    return out;
}

QStringList columns(const ModField &layout)
{
    QStringList out;
    for (int i = 0; i < layout.columnCount(); ++i) {
        const FieldData *c = layout.column(i);
        out << QStringLiteral("%1 %2:%3").arg(c->number).arg(c->alias).arg(c->type);
    }
    return out;
}

} // namespace

class tst_ExportLayouts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void studyPlate();
    void pseudoPlates_data();
    void pseudoPlates();
    void unknownPlateIsEmpty();
    void mapKeepsTheFirstLayout();
    void moduleLevel();
    void instancesShareColumnNumbers();
    void instanceMapsKeepTheFirst();

private:
    std::unique_ptr<Study> m_study;
};

void tst_ExportLayouts::initTestCase()
{
    QString error;
    m_study = DemoStudy::load(QStringLiteral("tester"), &error);
    QVERIFY2(m_study, qPrintable(error));
}

void tst_ExportLayouts::studyPlate()
{
    PltFieldMap map(m_study.get());
    map.add(new PltField(1));
    const PltField *layout = map.field(1);
    QVERIFY(layout);
    QCOMPARE(columns(*layout),
             (QStringList{"ZTstatus1/ZTSTATUS:5", "ZTvalid1/ZTVALID:5", "ZTraster1/ZTRASTER:2", "ZTstudy1/ZTSTUDY:1",
                          "ZTplate1/ZTPLATE:1", "VISIT/VISIT:1", "PID/PID:1", "ENRDT/ENRDT:3", "INIT/INIT:2",
                          "BIRTHDT/BIRTHDT:3", "SEX/SEX:5", "CONSENT/CONSENT:6", "ZTscreenstat1/ZTSCREEN:5",
                          "ZTcreate1/ZTCREATE:2", "ZTmodify1/ZTMODIFY:2"}));
    QCOMPARE(layout->column(1)->legal, QStringLiteral("0~7"));
    QCOMPARE(layout->column(13)->storeWidth, 18);
    QVERIFY(layout->column(7)->field);
    QVERIFY(!layout->column(4)->field);
    // Lookups are exact and case-sensitive.
    QCOMPARE(layout->indexOf(QStringLiteral("ZTstatus1"), true), 0);
    QCOMPARE(layout->indexOf(QStringLiteral("ztstatus1"), true), -1);
    QCOMPARE(layout->indexOf(QStringLiteral("ZTSTATUS"), false), 0);
    QCOMPARE(layout->column(15), nullptr);

    // A time field is typed 9; the two AE instances of plate 4 keep their own aliases.
    map.add(new PltField(2));
    QCOMPARE(map.field(2)->column(map.field(2)->indexOf(QStringLiteral("VSTIME"), false))->type, 9);
    map.add(new PltField(4));
    const PltField *ae = map.field(4);
    QVERIFY(ae->indexOf(QStringLiteral("AETERM1"), true) > 0);
    QVERIFY(ae->indexOf(QStringLiteral("AETERM2"), true) > ae->indexOf(QStringLiteral("AETERM1"), true));
    QCOMPARE(ae->column(ae->indexOf(QStringLiteral("AEPAIN1"), true))->type, 4);
}

void tst_ExportLayouts::pseudoPlates_data()
{
    QTest::addColumn<int>("plate");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("sample");

    QTest::newRow("new records") << 0 << 7 << QStringList{"ZTstatus/ZTSTATUS:5", "ZTseq/ZTSEQ:1", "ZTpid/ZTPID:1"};
    QTest::newRow("queries") << 511 << 22
        << QStringList{"ZTstatus511/ZTSTATUS:5", "ZTseq511/ZTSEQ:1", "ZTpid/ZTPID:1", "ZTqc_field/ZTQCFLD:1",
                       "ZTqc_problem/ZTQCPROB:5", "ZTqc_usage/ZTQCUSE:5"};
    QTest::newRow("reasons") << 510 << 12
        << QStringList{"ZTplate510/ZTPLATE:1", "ZTseq510/ZTSEQ:1", "ZTreason_text/ZTRSNTXT:7"};
    QTest::newRow("missed records") << 999 << 11
        << QStringList{"ZTplate/ZTPLATE:1", "ZTseq/ZTSEQ:1", "ZTreason_code/ZTRSNCDE:5", "ZTmodify/ZTMODIFY:2"};
}

void tst_ExportLayouts::pseudoPlates()
{
    QFETCH(int, plate);
    QFETCH(int, count);
    QFETCH(QStringList, sample);
    PltFieldMap map(m_study.get());
    map.add(new PltField(plate));
    const PltField *layout = map.field(plate);
    QCOMPARE(layout->columnCount(), count);
    const QStringList all = columns(*layout);
    for (const QString &column : sample)
        QVERIFY2(all.contains(column), qPrintable(column + QStringLiteral(" in ") + all.join(' ')));
    if (plate == 511) {
        // The study's categories, pre-defined ones included, as ranges.
        QCOMPARE(layout->column(14)->legal, QStringLiteral("1~6,21~23,30~32")); // in sort order
        QCOMPARE(layout->column(9)->format, QStringLiteral("yymmdd"));
        QCOMPARE(layout->column(11)->storeWidth, 500);
    }
}

void tst_ExportLayouts::unknownPlateIsEmpty()
{
    PltFieldMap map(m_study.get());
    map.add(new PltField(77));
    QCOMPARE(map.field(77)->columnCount(), 0);
}

void tst_ExportLayouts::mapKeepsTheFirstLayout()
{
    PltFieldMap map(m_study.get());
    auto *first = new PltField(1);
    map.add(first);
    PltField second(1);
    map.add(&second);
    QCOMPARE(map.field(1), first);
    QCOMPARE(second.columnCount(), 0); // not built
    map.add(nullptr);
    QCOMPARE(map.size(), 1);
}

void tst_ExportLayouts::moduleLevel()
{
    const Module *ae = m_study->getModuleByName(QStringLiteral("AE"));
    QVERIFY(ae);
    ModField layout(m_study.get());
    layout.build(int(ae->getID()));
    QCOMPARE(columns(layout),
             (QStringList{"0 ZTSTATUS:5", "1 ZTVALID:5", "2 ZTRASTER:2", "3 ZTSTUDY:1", "4 ZTPLATE:1", "5 ZTSEQ:1",
                          "6 ZTPID:1", "7 ZTMNAME:2", "8 ZTMID:1", "9 ZTMREF:1", "10 AETERM:2", "11 AESEV:5",
                          "12 AESER:6", "13 AEPAIN:4", "14 AESTDT:3", "15 ZTCREATE:2", "16 ZTMODIFY:2"}));
    QCOMPARE(layout.column(6)->description, QStringLiteral("Subject ID"));
    QVERIFY(layout.column(1)->legal.isEmpty());
    ModField none(m_study.get());
    none.build(99999);
    QCOMPARE(none.columnCount(), 0);
}

void tst_ExportLayouts::instancesShareColumnNumbers()
{
    Module *ae = m_study->getModuleByName(QStringLiteral("AE"));
    Plate *plate = m_study->getPlate(4);
    QVERIFY(ae && plate);
    QList<ModuleRef *> instances;
    for (ModuleRef *reference : plate->moduleRefs()) {
        if (reference->rootModule() == ae)
            instances << reference;
    }
    QCOMPARE(instances.size(), 2);
    PltModRefMap plates(m_study.get());
    auto *onPlate = new ModRefFieldMap(m_study.get());
    for (ModuleRef *instance : instances) {
        auto *layout = new ModField(m_study.get());
        layout->buildInstance(plate, int(ae->getID()), instance);
        onPlate->addInstance(layout->instanceNumber(), layout);
    }
    plates.addPlate(4, onPlate);
    const ModField *second = onPlate->value(2);
    QVERIFY(second);
    QCOMPARE(second->column(1)->legal, QStringLiteral("0~7"));
    QCOMPARE(second->columnByNumber(10)->alias, QStringLiteral("AETERM2"));
    // A visual analogue scale counts as a number in an instance.
    QCOMPARE(second->columnByNumber(13)->type, 1);
    QCOMPARE(second->columnByNumber(16)->name, QStringLiteral("ZTMODIFY"));
    QCOMPARE(plates.column(4, 1, 12)->alias, QStringLiteral("AESER1"));
    QCOMPARE(plates.column(4, 3, 12), nullptr);
    QCOMPARE(plates.column(5, 1, 12), nullptr);
}

void tst_ExportLayouts::instanceMapsKeepTheFirst()
{
    ModRefFieldMap map(m_study.get());
    auto *first = new ModField(m_study.get());
    QCOMPARE(map.addInstance(1, first), first);
    ModField second(m_study.get());
    QCOMPARE(map.addInstance(1, &second), &second);
    QCOMPARE(map.value(1), first);
    QCOMPARE(map.addInstance(2, nullptr), nullptr);
    PltModRefMap plates(m_study.get());
    QCOMPARE(plates.addPlate(1, nullptr), nullptr);
}

QTEST_GUILESS_MAIN(tst_ExportLayouts)
#include "tst_exportlayouts.moc"
