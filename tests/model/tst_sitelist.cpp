#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "permissionfixture.h"
#include "testdata.h"
#include "testlocale.h"

#include <QFile>
#include <QTextStream>
#include <QtTest>

namespace {

QByteArray sitesFile()
{
    QFile file(TestData::path(QStringLiteral("model/sites.txt")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing sites fixture");
    return file.readAll();
}

QList<int> siteNumbers(const SiteList &list)
{
    QList<int> numbers;
    for (const SiteRecord *site : list.sites)
        numbers.append(site->number);
    return numbers;
}

} // namespace

class TestSiteList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void readsSiteLines();
    void attributes_data();
    void attributes();
    void visibleSubjectsAndSites_data();
    void visibleSubjectsAndSites();
    void siteOfSubject();
    void protocolAtDate_data();
    void protocolAtDate();
    void propertyTexts_data();
    void propertyTexts();
};

void TestSiteList::readsSiteLines()
{
    Study study;
    study.loadSites(sitesFile());
    const SiteList &list = *study.siteList();
    QCOMPARE(siteNumbers(list), (QList<int>{10, 20, 30, 40, 50}));
    QVERIFY(list.visibleSiteNumbers.isEmpty());

    const SiteRecord *north = list.getSite(10);
    QVERIFY(north);
    QCOMPARE(north->name, QStringLiteral("North Clinic"));
    QCOMPARE(north->contact, QStringLiteral("Dr Contact"));
    QCOMPARE(north->column8, QStringLiteral("extra"));
    QCOMPARE(north->subjects.toString(), QStringLiteral("1001-1999"));
    QCOMPARE(north->visibleSubjects.toString(), QStringLiteral("1001-1999"));
    QCOMPARE(list.getSite(20)->subjects.toString(), QStringLiteral("1500-1600, 2001-2999"));
    QVERIFY(list.getSite(30)->errorMonitor);
    QVERIFY(list.getSite(30)->subjects.isEmpty());
    QVERIFY(!list.getSite(99));

    // Reading again after clearing replaces the sites.
    study.loadSites("7|c|Only|||||||||1 5\n7|c|Second of seven|||||||||6 9\n");
    QCOMPARE(siteNumbers(list), (QList<int>{7, 7}));
    QCOMPARE(list.getSite(7)->name, QStringLiteral("Only"));
    QVERIFY(list.getSite(7)->hasSubject(5));
    QVERIFY(!list.getSite(7)->hasSubject(6));
}

void TestSiteList::attributes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("enroll");
    QTest::addColumn<bool>("testSite");
    QTest::addColumn<QString>("protocol2");

    QTest::newRow("full") << "country:CA;enroll:40;testSite:1;protocol2:B" << "CA" << 40 << true << "B";
    QTest::newRow("enroll without value") << "enroll:;country:US" << "US" << -1 << false << "";
    QTest::newRow("testSite other than 1") << "testSite:yes" << "" << -1 << false << "";
    QTest::newRow("keys compare exactly") << "Country:CA;ENROLL:5" << "" << -1 << false << "";
    QTest::newRow("later pair wins") << "enroll:5;enroll:6" << "" << 6 << false << "";
    QTest::newRow("value with colon ignored") << "protocol2:v:1;;" << "" << -1 << false << "";
}

void TestSiteList::attributes()
{
    QFETCH(QString, text);
    QFETCH(QString, country);
    QFETCH(int, enroll);
    QFETCH(bool, testSite);
    QFETCH(QString, protocol2);

    SiteRecord site;
    site.testSite = true;
    site.enrollTarget = 99;
    site.parseAttributes(text);
    QCOMPARE(site.country, country);
    QCOMPARE(site.enrollTarget, enroll);
    QCOMPARE(site.testSite, testSite);
    QCOMPARE(site.protocols.size(), 5);
    QCOMPARE(site.protocols.at(1).first, protocol2);
}

void TestSiteList::visibleSubjectsAndSites_data()
{
    QTest::addColumn<QList<PermissionGroup>>("groups");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QList<int>>("siteNumbers");

    // Visible subjects of sites 10, 20, 30, 40, 50.
    QTest::newRow("every subject at every site")
        << QList<PermissionGroup>{{"Monitor", "*", "*", "*", "*"}}
        << QStringList{"1001-1999", "1500-1600, 2001-2999", "", "4001-4099", ""} << QList<int>{10, 20, 30, 40, 50};
    QTest::newRow("own site and every site")
        << QList<PermissionGroup>{{"Nurse", "10", "1500-1700", "*", "*"}, {"Reader", "*", "2500-2600", "*", "*"}}
        << QStringList{"1500-1700", "2500-2600", "", "", ""} << QList<int>{10, 20};
    QTest::newRow("every site, monitors shown")
        << QList<PermissionGroup>{{"Reader", "*", "1001-1100", "*", "*"}}
        << QStringList{"1001-1100", "", "", "", ""} << QList<int>{10, 30, 50};
    QTest::newRow("every subject at one site")
        << QList<PermissionGroup>{{"Nurse", "40", "*", "*", "*"}}
        << QStringList{"", "", "", "4001-4099", ""} << QList<int>{10, 20, 30, 40, 50};
    QTest::newRow("no groups") << QList<PermissionGroup>{} << QStringList{"", "", "", "", ""} << QList<int>{};
}

void TestSiteList::visibleSubjectsAndSites()
{
    QFETCH(QList<PermissionGroup>, groups);
    QFETCH(QStringList, visible);
    QFETCH(QList<int>, siteNumbers);

    Study study;
    auto *permissions = new EdcUserPerm(&study, QStringLiteral("alice"));
    addPermissionGroups(permissions, groups);
    study.setPermissions(permissions);
    study.loadSites(sitesFile());

    const SiteList &list = *study.siteList();
    QStringList found;
    for (const SiteRecord *site : list.sites)
        found.append(site->visibleSubjects.toString());
    QCOMPARE(found, visible);
    QCOMPARE(list.visibleSiteNumbers, siteNumbers);
}

void TestSiteList::siteOfSubject()
{
    SiteList list;
    QTextStream stream(sitesFile());
    list.read(stream);

    bool found = false;
    QCOMPARE(list.getSiteForSubject(1500, found), 10);
    QVERIFY(found);
    QCOMPARE(list.getSiteForSubject(2500), 20);
    QCOMPARE(list.getSiteForSubject(5000, found), 50);
    QVERIFY(found);

    SiteList withoutMonitor;
    QTextStream plain(QByteArray("1|||||||||||10 20\n2|||||||||||30 40\n"));
    withoutMonitor.read(plain);
    QCOMPARE(withoutMonitor.getSiteForSubject(25, found), 0);
    QVERIFY(!found);
    QCOMPARE(withoutMonitor.getSiteForSubject(35, found), 2);
    QVERIFY(found);

    // A monitor listed first never wins over a site that holds the id.
    SiteList monitorFirst;
    QTextStream early(QByteArray("9|||||||||||ERROR MONITOR\n1|||||||||||10 20\n"));
    monitorFirst.read(early);
    QCOMPARE(monitorFirst.getSiteForSubject(15), 1);
    QCOMPARE(monitorFirst.getSiteForSubject(25), 9);
}

void TestSiteList::protocolAtDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("version");
    QTest::newRow("day before second") << "2021/05/31" << "A";
    QTest::newRow("day of second") << "2021/06/01" << "B";
    QTest::newRow("before first") << "2019/12/31" << "";
    QTest::newRow("invalid date pair skipped") << "2022/01/01" << "B";
    QTest::newRow("today") << "TODAY" << "B";
    QTest::newRow("empty is today") << "" << "B";
}

void TestSiteList::protocolAtDate()
{
    QFETCH(QString, date);
    QFETCH(QString, version);
    SiteList list;
    QTextStream stream(sitesFile());
    list.read(stream);
    QCOMPARE(list.getSite(10)->protocolAt(date), version);
}

void TestSiteList::propertyTexts_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("id") << 10 << 0 << "10";
    QTest::newRow("name") << 10 << 1 << "North Clinic";
    QTest::newRow("contact") << 10 << 2 << "Dr Contact";
    QTest::newRow("phone") << 10 << 5 << "555-0101";
    QTest::newRow("subjects") << 20 << 7 << "1500-1600, 2001-2999";
    QTest::newRow("test site") << 10 << 8 << "Yes";
    QTest::newRow("not a test site") << 40 << 8 << "No";
    QTest::newRow("country") << 10 << 9 << "CA";
    QTest::newRow("begin date") << 40 << 10 << "2020/01/01";
    QTest::newRow("enroll") << 10 << 12 << "40";
    QTest::newRow("no enroll") << 40 << 12 << "-1";
    QTest::newRow("protocol 1") << 10 << 13 << "A";
    QTest::newRow("protocol date 2") << 10 << 16 << "2021/06/01";
    QTest::newRow("protocol 5 unset") << 10 << 21 << "";
    QTest::newRow("reply-to") << 10 << 23 << "north@example.org";
    QTest::newRow("beyond the table") << 10 << 24 << "";
}

void TestSiteList::propertyTexts()
{
    QFETCH(int, site);
    QFETCH(int, index);
    QFETCH(QString, text);
    SiteList list;
    QTextStream stream(sitesFile());
    list.read(stream);
    QCOMPARE(list.getSite(site)->getPropertyText(index), text);
}

QTEST_GUILESS_MAIN(TestSiteList)
#include "tst_sitelist.moc"
