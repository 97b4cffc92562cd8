// The report data store and the data types of the built-in reports: built empty,
// made again by their meta-objects, emptied by clear.
#include "reports/crfperweek.h"
#include "reports/detimetrend.h"
#include "reports/plateqclist.h"
#include "reports/platestat.h"
#include "reports/qrstatustrend.h"
#include "reports/qrtimetrend.h"
#include "reports/reportdb.h"
#include "reports/siteqclist.h"
#include "reports/sitecrflist.h"
#include "reports/sitestatusmap.h"
#include "reports/subjectmisslist.h"
#include "reports/visitsitelist.h"

#include <QtTest>

class tst_ReportDataTypes : public QObject
{
    Q_OBJECT
private slots:
    void storeIsBuiltEmptyWithItsTables();
    void metaObjectsBuildDefaultInstances_data();
    void metaObjectsBuildDefaultInstances();
    void clearReturnsToTheConstructedState();
};

void tst_ReportDataTypes::storeIsBuiltEmptyWithItsTables()
{
    ReportDB store;
    QVERIFY(!store.isOpen());
    QCOMPARE(store.limit, qint64(1000));
    QCOMPARE(store.number, qint64(0));
    QVERIFY(!store.flag && store.rows.isEmpty() && store.text.isEmpty());
    QCOMPARE(store.tableNames[1], QStringLiteral("ki"));
    QCOMPARE(store.columnLists[1].size(), 15);
    QCOMPARE(store.columnLists[1].last(), QStringLiteral("mdf"));
    QCOMPARE(store.columnLists[2], (QStringList{"ras", "pgs", "arr", "snd"}));
    QCOMPARE(store.columnLists[3].size(), 11);
    for (qint32 value : store.numbers)
        QCOMPARE(value, 0);
}

void tst_ReportDataTypes::metaObjectsBuildDefaultInstances_data()
{
    QTest::addColumn<const QMetaObject *>("type");
    QTest::newRow("ReportDB") << &ReportDB::staticMetaObject;
    QTest::newRow("PlateQcList") << &PlateQcList::staticMetaObject;
    QTest::newRow("SiteQcList") << &SiteQcList::staticMetaObject;
    QTest::newRow("VisitSiteList") << &VisitSiteList::staticMetaObject;
    QTest::newRow("SiteCrfList") << &SiteCrfList::staticMetaObject;
    QTest::newRow("SubjectMissList") << &SubjectMissList::staticMetaObject;
    QTest::newRow("PlateStat") << &PlateStat::staticMetaObject;
    QTest::newRow("CrfPerWeek") << &CrfPerWeek::staticMetaObject;
    QTest::newRow("DETimeTrend") << &DETimeTrend::staticMetaObject;
    QTest::newRow("QRStatusTrend") << &QRStatusTrend::staticMetaObject;
    QTest::newRow("QRTimeTrend") << &QRTimeTrend::staticMetaObject;
    QTest::newRow("SiteStatusMap") << &SiteStatusMap::staticMetaObject;
}

void tst_ReportDataTypes::metaObjectsBuildDefaultInstances()
{
    QFETCH(const QMetaObject *, type);
    std::unique_ptr<QObject> made(type->newInstance());
    QVERIFY(made);
    QCOMPARE(made->metaObject()->className(), QTest::currentDataTag());
    QVERIFY(!made->parent());
}

void tst_ReportDataTypes::clearReturnsToTheConstructedState()
{
    SiteStatusMap map;
    map.number = 7;
    map.firstFlag = false;
    map.sites[1][2] = 3;
    map.clear();
    QCOMPARE(map.number, 0);
    QVERIFY(map.firstFlag && map.secondFlag && map.sites.isEmpty());

    PlateStat stat;
    stat.number = 4;
    stat.records.append({{1, PlateStat::StatRecord{"a", "b", {}, {}}}});
    stat.clear();
    QCOMPARE(stat.number, 0);
    QVERIFY(stat.records.isEmpty());

    QCOMPARE(DETimeTrend().number, 65535);
    QCOMPARE(QRStatusTrend().number, 65535);
    QCOMPARE(QRTimeTrend().number, 65535);
}

QTEST_GUILESS_MAIN(tst_ReportDataTypes)
#include "tst_reportdatatypes.moc"
