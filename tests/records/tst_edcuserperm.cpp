#include "model/sitelist.h"
#include "model/study.h"
#include "permissionfixture.h"

#include <QtTest>

namespace {

EdcUserPerm *permissionsWith(Study *study, const QList<PermissionGroup> &groups)
{
    auto *permissions = new EdcUserPerm(study, QStringLiteral("alice"));
    addPermissionGroups(permissions, groups);
    study->setPermissions(permissions);
    return permissions;
}

// Sites 2 (subjects 1-999) and 3 (subjects 1000-1999).
void loadSites(Study &study)
{
    study.loadSites("2|||||||||||1 999\n3|||||||||||1000 1999\n");
}

} // namespace

class TestEdcUserPerm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subjectsBySite();
    void coverageFlags();
    void findPermission_data();
    void findPermission();
    void firstCoveringGroupDecides();
    void visitsAndPlates();
    void roleNames();
};

void TestEdcUserPerm::subjectsBySite()
{
    Study study;
    EdcUserPerm *permissions = permissionsWith(&study, {{"A", "4", "1-10", "*", "*"},
                                                        {"B", "4", "20-30", "*", "*"}});
    QCOMPARE(permissions->subjectsForSite(4).toString(), QStringLiteral("20-30, 1-10"));

    Study later;
    permissions = permissionsWith(&later, {{"A", "4", "1-10", "*", "*"},
                                           {"B", "4", "20-30", "*", "*"},
                                           {"C", "4-5", "40-50", "*", "*"}});
    QCOMPARE(permissions->subjectsForSite(4).toString(), QStringLiteral("40-50, 20-30, 1-10"));
    QCOMPARE(permissions->subjectsForSite(5).toString(), QStringLiteral("40-50"));
    QVERIFY(permissions->subjectsForSite(6).isEmpty());

    // A later role replaces an earlier "*" entry with its own list.
    Study star;
    permissions = permissionsWith(&star, {{"A", "4", "*", "*", "*"}, {"B", "4", "7-8", "*", "*"}});
    QCOMPARE(permissions->subjectsForSite(4).toString(), QStringLiteral("7-8"));
}

void TestEdcUserPerm::coverageFlags()
{
    Study study;
    EdcUserPerm *permissions = permissionsWith(&study, {{"A", "*", "*", "*", "*"}});
    QVERIFY(permissions->allSubjects);
    QVERIFY(permissions->allSites);

    Study partial;
    permissions = permissionsWith(&partial, {{"A", "*", "5-9", "*", "*"}, {"B", "3", "*", "*", "*"}});
    QVERIFY(!permissions->allSubjects);
    QVERIFY(!permissions->allSites);
    QCOMPARE(permissions->subjectsAtAllSites.toString(), QStringLiteral("5-9"));
}

void TestEdcUserPerm::findPermission_data()
{
    QTest::addColumn<QString>("sites");
    QTest::addColumn<QString>("subjects");
    QTest::addColumn<quint64>("subject");
    QTest::addColumn<bool>("covered");

    QTest::newRow("listed subject, other site") << "2" << "1001" << quint64(1001) << true;
    QTest::newRow("listed subject only") << "2" << "1001" << quint64(1002) << false;
    QTest::newRow("every subject at the site") << "3" << "*" << quint64(1500) << true;
    QTest::newRow("every subject, other site") << "2" << "*" << quint64(1500) << false;
    QTest::newRow("every subject everywhere") << "*" << "*" << quint64(5000) << true;
    QTest::newRow("every subject, no sites") << "" << "*" << quint64(5) << false;
}

void TestEdcUserPerm::findPermission()
{
    QFETCH(QString, sites);
    QFETCH(QString, subjects);
    QFETCH(quint64, subject);
    QFETCH(bool, covered);

    Study study;
    loadSites(study);
    EdcUserPerm *permissions = permissionsWith(&study, {{"A", sites, subjects, "*", "*"}});
    QCOMPARE(permissions->hasPermissionRecord(subject, 1, 1), covered);
}

void TestEdcUserPerm::firstCoveringGroupDecides()
{
    Study study;
    loadSites(study);
    EdcUserPerm *permissions = permissionsWith(&study, {{"Nurse", "2", "*", "1-5", "1-3"},
                                                        {"Monitor", "2", "*", "*", "*"}});
    QCOMPARE(permissions->findPermission(10, 2, 2), permissions->permissions.at(0));
    QCOMPARE(permissions->findPermission(10, 2, 9), permissions->permissions.at(1));
    QCOMPARE(permissions->findPermission(10, 9, 2), permissions->permissions.at(1));
    // Plate 0 ignores the plates.
    QCOMPARE(permissions->findPermission(10, 2, 0), permissions->permissions.at(0));
}

void TestEdcUserPerm::visitsAndPlates()
{
    Study study;
    EdcUserPerm *permissions = permissionsWith(&study, {{"A", "*", "*", "1-5", "7"}, {"B", "*", "*", "10", "*"}});
    QVERIFY(permissions->hasVisit(3));
    QVERIFY(permissions->hasVisit(10));
    QVERIFY(!permissions->hasVisit(6));
    QVERIFY(permissions->hasPlate(7));
    QVERIFY(permissions->hasPlate(300));
    QVERIFY(permissions->hasVisitAndPlate(3, 7));
    QVERIFY(!permissions->hasVisitAndPlate(3, 8));
    QVERIFY(permissions->hasVisitAndPlate(10, 8));

    Study none;
    EdcUserPerm *empty = permissionsWith(&none, {});
    QVERIFY(!empty->hasVisit(1));
    QVERIFY(!empty->hasPlate(1));
}

void TestEdcUserPerm::roleNames()
{
    Study study;
    EdcUserPerm *permissions = permissionsWith(&study, {{"Nurse", "1", "*", "*", "*"},
                                                        {"Monitor", "2", "*", "*", "*"},
                                                        {"Nurse", "3", "*", "*", "*"}});
    permissions->roles.at(1)->status = 1;
    QCOMPARE(permissions->roleNames(), (QStringList{"Nurse", "Monitor"}));
    QCOMPARE(permissions->roles.at(1)->displayNameWithInactive(true), QStringLiteral("Monitor (Inactive)"));
}

QTEST_GUILESS_MAIN(TestEdcUserPerm)
#include "tst_edcuserperm.moc"
