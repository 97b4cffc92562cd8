#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"
#include "records/ztuserrole.h"

#include <QtTest>

#include <functional>

namespace {

quint32 rightBits(const QString &text)
{
    quint32 bits = 0;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        bits |= 1u << part.trimmed().toUInt();
    return bits;
}

// One permission group in the form the permission reply gives it.
struct Grant
{
    QString subjects = QStringLiteral("1001");
    QString visits = QStringLiteral("*");
    QString plates = QStringLiteral("*");
    QString data;
    QString query;
    QString reason;
    QString modifyLevels = QStringLiteral("*");
    QString writeLevels = QStringLiteral("*");
    quint32 roleId = 1;
    bool showBlinded = true;
    int internalQueries = 2;
};

void grant(EdcUserPerm *permissions, const Grant &g)
{
    auto *role = new ZTrole;
    role->roleId = g.roleId;
    role->name = QStringLiteral("Role %1").arg(g.roleId);
    auto *userRole = new ZTuserRole;
    userRole->sites.parse(QStringLiteral("*"));
    userRole->subjects.parse(g.subjects);
    auto *permission = new ZTrolePerm;
    permission->visits.parse(g.visits);
    permission->plates.parse(g.plates);
    permission->dataRights = rightBits(g.data);
    permission->queryRights = rightBits(g.query);
    permission->reasonRights = rightBits(g.reason);
    permission->getLevels.parse(QStringLiteral("*"));
    permission->modifyLevels.parse(g.modifyLevels);
    permission->writeLevels.parse(g.writeLevels);
    permission->showBlinded = g.showBlinded;
    permission->internalQueries = g.internalQueries;
    permissions->addGroup(role, userRole, permission);
}

// Subject 1001, visit 3, plate 20, at the given status and level.
QString recordLine(int status, int level)
{
    return QStringLiteral("%1|%2|0000/0000000|7|20|3|1001|a|b|0|*|*|").arg(status).arg(level);
}

using Check = std::function<bool(const EdcUserPerm &)>;

} // namespace

Q_DECLARE_METATYPE(Grant)
Q_DECLARE_METATYPE(Check)

// Record, query and reason rights: each decided by the one permission record
// covering the keys, at the levels the record moves between.
class TestRecordRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void singleRights_data();
    void singleRights();
    void readOnlyRefusesEverything();
    void firstCoveringPermissionDecides();
    void saveRecord();
    void changeKeys();
    void cannotChangeRecord();
    void approveRecordNotes();
    void categoryRestrictions();
};

void TestRecordRights::singleRights_data()
{
    QTest::addColumn<Grant>("grant");
    QTest::addColumn<Check>("check");
    QTest::addColumn<bool>("allowed");

    Grant g;
    g.query = "11";
    QTest::newRow("query 11 gives reply by edit check")
        << g << Check([](const EdcUserPerm &p) { return p.hasQueryRight5(1001, 3, 20, 1, 1); }) << true;
    QTest::newRow("query 11 does not approve")
        << g << Check([](const EdcUserPerm &p) { return p.canApproveQuery(1001, 3, 20, 1, 1); }) << false;
    g.query = "10";
    QTest::newRow("query 10 gives no reply")
        << g << Check([](const EdcUserPerm &p) { return p.hasQueryRight5(1001, 3, 20, 1, 1); }) << false;
    QTest::newRow("query 10 does not approve")
        << g << Check([](const EdcUserPerm &p) { return p.canApproveQuery(1001, 3, 20, 1, 1); }) << false;

    g = Grant();
    g.data = "2";
    QTest::newRow("data 2 modifies reasons")
        << g << Check([](const EdcUserPerm &p) { return p.canModifyReason(1001, 3, 20, 1, 1); }) << true;
    QTest::newRow("data 2 imports reasons")
        << g << Check([](const EdcUserPerm &p) { return p.canImportReason(1001, 3, 20, 1); }) << true;
    QTest::newRow("data 2 is no create")
        << g << Check([](const EdcUserPerm &p) { return p.canCreateRecord(1001, 3, 20, 1); }) << false;
    g.data = "7";
    QTest::newRow("data 7 modifies at level")
        << g << Check([](const EdcUserPerm &p) { return p.canModifyRecordAtLevel(1001, 3, 20, 4); }) << true;
    QTest::newRow("data 7 is the edit-check modify")
        << g << Check([](const EdcUserPerm &p) { return p.canModifyRecord(1001, 3, 20, 1, 2); }) << true;
    QTest::newRow("data 7 is no page access")
        << g << Check([](const EdcUserPerm &p) { return p.canAccessPage(1001, 3, 20, 1, 2); }) << false;

    g = Grant();
    g.data = "2";
    g.modifyLevels = "2";
    g.writeLevels = "1-3";
    QTest::newRow("modify from 2 to 3")
        << g << Check([](const EdcUserPerm &p) { return p.canAccessPage(1001, 3, 20, 2, 3); }) << true;
    QTest::newRow("modify from 1 refused")
        << g << Check([](const EdcUserPerm &p) { return p.canAccessPage(1001, 3, 20, 1, 3); }) << false;
    QTest::newRow("write at 4 refused")
        << g << Check([](const EdcUserPerm &p) { return p.canAccessPage(1001, 3, 20, 2, 4); }) << false;

    g = Grant();
    g.data = "4,5";
    g.visits = "1-5";
    g.plates = "20";
    QTest::newRow("missed right on covered keys")
        << g << Check([](const EdcUserPerm &p) { return p.allowsVisitAndPlate(1001, 3, 20); }) << true;
    QTest::newRow("missed right for any plate")
        << g << Check([](const EdcUserPerm &p) { return p.allowsVisitAndPlate(1001, 3, 0); }) << true;
    QTest::newRow("password required")
        << g << Check([](const EdcUserPerm &p) { return p.requiresPassword(1001, 3, 20); }) << true;
    QTest::newRow("uncovered subject has no rights")
        << g << Check([](const EdcUserPerm &p) { return p.requiresPassword(1002, 3, 20); }) << false;

    g = Grant();
    g.reason = "9";
    QTest::newRow("reason 9 approves by edit check")
        << g << Check([](const EdcUserPerm &p) { return p.canApproveReasonAny(1001, 3, 20, 1, 1); }) << true;
    QTest::newRow("reason 9 is no manual approval")
        << g << Check([](const EdcUserPerm &p) { return p.canApproveReason(1001, 3, 20, 1, 1); }) << false;
    g.reason = "6";
    QTest::newRow("reason 6")
        << g << Check([](const EdcUserPerm &p) { return p.hasReasonRight6(1001, 3, 20, 1); }) << true;
    g = Grant();
    g.query = "9";
    QTest::newRow("query 9 deletes by edit check")
        << g << Check([](const EdcUserPerm &p) { return p.canDeleteQueryByEditCheck(1001, 3, 20, 1, 1); }) << true;
    QTest::newRow("query 9 imports nothing")
        << g << Check([](const EdcUserPerm &p) { return p.canImportQuery(1001, 3, 20, 1); }) << false;
}

void TestRecordRights::singleRights()
{
    QFETCH(Grant, grant);
    QFETCH(Check, check);
    QFETCH(bool, allowed);
    Study study;
    EdcUserPerm permissions(&study, QStringLiteral("alice"));
    permissions.readOnly = false;
    ::grant(&permissions, grant);
    QCOMPARE(check(permissions), allowed);
}

void TestRecordRights::readOnlyRefusesEverything()
{
    Study study;
    EdcUserPerm permissions(&study, QStringLiteral("alice"));
    Grant all;
    all.data = "1,2,3,4,5,6,7,8,9,10";
    all.query = "1,2,3,4,5,7,8,9,10,11";
    all.reason = "1,2,3,4,6,7,8,9";
    grant(&permissions, all);
    permissions.readOnly = true;
    QVERIFY(!permissions.canCreateRecord(1001, 3, 20, 1));
    QVERIFY(!permissions.canModifyReason(1001, 3, 20, 1, 1));
    QVERIFY(!permissions.requiresPassword(1001, 3, 20));
    Record record(recordLine(1, 1));
    bool byUser = true;
    bool byEditCheck = true;
    QVERIFY(!permissions.canSaveRecord(&record, 1, 1, byUser, byEditCheck));
    QVERIFY(permissions.cannotChangeRecord(&record, 1, 1));
    // The lookup still answers, so users can read what their roles allow.
    QVERIFY(permissions.hasPermissionRecord(1001, 3, 20));
    permissions.readOnly = false;
    QVERIFY(permissions.canCreateRecord(1001, 3, 20, 1));
    // The twins skip the read-only test.
    permissions.readOnly = true;
    QVERIFY(permissions.canCreateRecord(permissions.findPermission(1001, 3, 20), 1));
}

void TestRecordRights::firstCoveringPermissionDecides()
{
    Study study;
    EdcUserPerm permissions(&study, QStringLiteral("alice"));
    permissions.readOnly = false;
    Grant narrow;
    narrow.visits = "1-5";
    narrow.query = "1";
    Grant wide;
    wide.data = "1,2,3";
    wide.query = "1,2,3";
    wide.roleId = 2;
    grant(&permissions, narrow);
    grant(&permissions, wide);
    QVERIFY(!permissions.canCreateRecord(1001, 3, 20, 1));
    QVERIFY(permissions.canCreateQuery(1001, 3, 20, 1));
    QVERIFY(permissions.canCreateRecord(1001, 7, 20, 1));
}

void TestRecordRights::saveRecord()
{
    Study study;
    EdcUserPerm permissions(&study, QStringLiteral("alice"));
    permissions.readOnly = false;
    Grant g;
    g.data = "1,2,7";
    g.modifyLevels = "2";
    g.writeLevels = "2";
    grant(&permissions, g);

    bool byUser = false;
    bool byEditCheck = false;
    Record atTwo(recordLine(1, 2));
    QVERIFY(permissions.canSaveRecord(&atTwo, 1, 5, byUser, byEditCheck));
    QVERIFY(byUser && byEditCheck);
    QVERIFY(!permissions.canSaveRecord(&atTwo, 0, 3, byUser, byEditCheck));
    QVERIFY(!byUser && !byEditCheck);

    Grant all;
    all.data = "1,2,3,7";
    EdcUserPerm everything(&study, QStringLiteral("alice"));
    everything.readOnly = false;
    grant(&everything, all);
    Record pending(recordLine(3, 1));
    QVERIFY(!everything.canSaveRecord(&pending, 0, 0, byUser, byEditCheck));
    QVERIFY(everything.canSaveRecord(&pending, 0, 2, byUser, byEditCheck));

    Record fresh(recordLine(3, 0));
    fresh.isNew = true;
    QVERIFY(!permissions.canSaveRecord(&fresh, 0, 0, byUser, byEditCheck));
    QVERIFY(permissions.canSaveRecord(&fresh, 0, 2, byUser, byEditCheck));
    QVERIFY(byUser && !byEditCheck);

    Record missed(recordLine(0, 1));
    QVERIFY(!everything.canSaveRecord(&missed, 1, 1, byUser, byEditCheck));
    Record none;
    QVERIFY(!everything.canSaveRecord(&none, 1, 1, byUser, byEditCheck));
    QVERIFY(!everything.canSaveRecord(nullptr, 1, 1, byUser, byEditCheck));
}

void TestRecordRights::changeKeys()
{
    Study study;
    EdcUserPerm permissions(&study, QStringLiteral("alice"));
    permissions.readOnly = false;
    Grant g;
    g.data = "3";
    grant(&permissions, g);

    Record record(recordLine(1, 1));
    auto *overdue = new QC_record(7);
    overdue->setCategory(22);
    record.addQuery(overdue);
    QVERIFY(permissions.canChangeKeys(&record, 1, 1));

    auto *problem = new QC_record(8);
    problem->setCategory(1);
    record.addQuery(problem);
    QVERIFY(!permissions.canChangeKeys(&record, 1, 1));
    permissions.findPermission(1001, 3, 20)->queryRights = rightBits(QStringLiteral("9"));
    QVERIFY(permissions.canChangeKeys(&record, 1, 1));

    record.addReason(new RSN_record(7));
    QVERIFY(!permissions.canChangeKeys(&record, 1, 1));
    permissions.findPermission(1001, 3, 20)->reasonRights = rightBits(QStringLiteral("8"));
    QVERIFY(permissions.canChangeKeys(&record, 1, 1));

    Record missed(recordLine(0, 1));
    QVERIFY(!permissions.canChangeKeys(&missed, 1, 1));
}

void TestRecordRights::cannotChangeRecord()
{
    Study study;
    EdcUserPerm permissions(&study, QStringLiteral("alice"));
    permissions.readOnly = false;
    Grant g;
    g.data = "3";
    g.modifyLevels = "4";
    grant(&permissions, g);

    Record missed(recordLine(0, 1));
    QVERIFY(permissions.cannotChangeRecord(&missed, 1, 1));
    auto *entry = new LOST_record;
    entry->level = 4;
    missed.setLostRecord(entry);
    QVERIFY(!permissions.cannotChangeRecord(&missed, 1, 1));
    entry->level = 2;
    QVERIFY(permissions.cannotChangeRecord(&missed, 1, 1));

    Record atFour(recordLine(1, 4));
    QVERIFY(!permissions.cannotChangeRecord(&atFour, 1, 1));
    Record atTwo(recordLine(1, 2));
    QVERIFY(permissions.cannotChangeRecord(&atTwo, 1, 1));
}

void TestRecordRights::approveRecordNotes()
{
    Study study;
    auto *plate = new Plate(&study);
    plate->setNumber(20);
    EdcUserPerm permissions(&study, QStringLiteral("alice"));
    permissions.readOnly = false;
    Grant g;
    g.query = "4";
    g.internalQueries = 1;
    grant(&permissions, g);

    Record record(recordLine(1, 1));
    bool approvable = false;
    bool awaiting = false;
    auto *internalOpen = new QC_record(7);
    internalOpen->status = 1;
    internalOpen->usage = 2;
    record.addQuery(internalOpen);
    QVERIFY(!permissions.canApproveRecordNotes(&record, 1, 1, approvable, awaiting));
    QVERIFY(!approvable);

    auto *resolved = new QC_record(8);
    resolved->status = 5;
    record.addQuery(resolved);
    QVERIFY(permissions.canApproveRecordNotes(&record, 1, 1, approvable, awaiting));
    QVERIFY(approvable && !awaiting);

    auto *pending = new QC_record(9);
    pending->status = 0;
    record.addQuery(pending);
    QVERIFY(permissions.canApproveRecordNotes(&record, 1, 1, approvable, awaiting));
    QVERIFY(approvable && awaiting);

    record.isNew = true;
    QVERIFY(!permissions.canApproveRecordNotes(&record, 1, 1, approvable, awaiting));
    QVERIFY(!approvable && !awaiting);
}

void TestRecordRights::categoryRestrictions()
{
    Study study;
    EdcUserPerm permissions(&study, QStringLiteral("alice"));
    permissions.readOnly = false;
    Grant g;
    g.roleId = 5;
    grant(&permissions, g);
    permissions.readQueryCategoryRestrictions("0|5|*|20|2|1-3|4|5|6|7\n"
                                              " 0|5|1-9|20|2|30|31|32|33|34 \n"
                                              "0|5|*|*|1|1|1|1|1|1\n"
                                              "0|9|*|*|2|1|1|1|1|1\n"
                                              "0|5|*|*|2|1|1|1\n");
    QCOMPARE(permissions.restrictions.size(), 2);

    // The later line decides where both apply.
    QueryCategoryPermissions p = permissions.categoryPermissions(1001, 3, 20, 30);
    QVERIFY(!p.mayCreate && p.mayModify && p.mayDelete && p.mayApprove && p.mayReply);
    p = permissions.categoryPermissions(1001, 3, 20, 33);
    QVERIFY(p.mayCreate && !p.mayApprove);
    p = permissions.categoryPermissions(1001, 3, 20, 1);
    QVERIFY(p.mayCreate && p.mayModify && p.mayDelete && p.mayApprove && p.mayReply);
    // Only the earlier line covers visit 12.
    p = permissions.categoryPermissions(1001, 12, 20, 2);
    QVERIFY(!p.mayCreate && p.mayModify && p.mayReply);
    QCOMPARE(permissions.noCreateCategories(1001, 12, 20), (QList<int>{1, 2, 3}));
    QCOMPARE(permissions.noReplyCategories(1001, 3, 20), QList<int>{34});
    QVERIFY(permissions.noDeleteCategories(1001, 3, 21).isEmpty());

    p = permissions.categoryPermissions(1001, 3, 20, 0);
    QVERIFY(!p.mayCreate && !p.mayReply);
    p = permissions.categoryPermissions(1001, 3, 20, 100);
    QVERIFY(!p.mayCreate && !p.mayReply);
    p = permissions.categoryPermissions(2002, 3, 20, 30);
    QVERIFY(p.mayCreate && p.mayModify && p.mayDelete && p.mayApprove && p.mayReply);
    QVERIFY(!permissions.categoryPermissionsFor(nullptr, 30).mayCreate);

    permissions.readOnly = true;
    QVERIFY(permissions.categoryPermissions(1001, 3, 20, 1).mayCreate);
}

QTEST_GUILESS_MAIN(TestRecordRights)
#include "tst_recordrights.moc"
