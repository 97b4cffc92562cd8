#include "model/study.h"
#include "model/visitmap.h"
#include "permissionfixture.h"
#include "records/visitcycle.h"
#include "testdata.h"
#include "testlocale.h"

#include <QTextStream>
#include <QtTest>

namespace {

enum class Access { None, All, Restricted };

// Restricted: visits 1-9 and 20-32, plates 1, 2, 3, 9.
EdcUserPerm *makePermissions(Study *study, Access access)
{
    if (access == Access::None)
        return nullptr;
    auto *permissions = new EdcUserPerm(study, QStringLiteral("alice"));
    if (access == Access::All)
        addPermissionGroups(permissions, {{"Monitor", "*", "*", "*", "*"}});
    else
        addPermissionGroups(permissions, {{"Nurse", "*", "*", "1-9, 20-32", "1-3,9"}});
    return permissions;
}

void readText(VisitMap &map, const QString &text)
{
    QTextStream stream(text.toUtf8());
    map.read(stream);
}

QList<int> cycleVisits(const VisitMap &map, int number)
{
    const VisitCycle *cycle = map.cycles().value(number);
    return cycle ? cycle->visits : QList<int>{-1};
}

} // namespace

class TestVisitMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyTestLocale(); }
    void visitLine_data();
    void visitLine();
    void visitRanges_data();
    void visitRanges();
    void scheduleWithoutCycleLines();
    void cycleLines();
    void referenceToUnknownVisitBecomesS();
    void clearForgetsEverything();
    void labels_data();
    void labels();
    void labelCutKeepsCharactersWhole();
    void lookupListKeepsVisitTextAndLabelApart();
    void plateQuestions();
    void accessiblePlateFollowsSubjectPermissions();
    void expectedTypes_data();
    void expectedTypes();
    void readFileThatCannotOpen();
};

void TestVisitMap::visitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("access");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("visit");
    QTest::addColumn<QList<int>>("required");
    QTest::addColumn<QList<int>>("optional");
    QTest::addColumn<int>("missed");
    QTest::addColumn<QList<int>>("order");

    const QString week = QStringLiteral("5|S|Week %S|0||10|3|1-3|4|9||3|1");
    QTest::newRow("all granted") << week << int(Access::All) << true << 5 << QList<int>{1, 2, 3} << QList<int>{4} << 9
                                 << QList<int>{3, 1, 2, 4};
    QTest::newRow("no permission object") << week << int(Access::None) << true << 5 << QList<int>{} << QList<int>{}
                                          << 0 << QList<int>{};
    QTest::newRow("plates filtered") << week << int(Access::Restricted) << true << 5 << QList<int>{1, 2, 3}
                                     << QList<int>{} << 9 << QList<int>{3, 1, 2};
    QTest::newRow("order of hidden plates only") << "5|S|x|0||0|0|1-2||||4,3" << int(Access::Restricted) << true << 5
                                                 << QList<int>{1, 2} << QList<int>{} << 0 << QList<int>{1, 2};
    QTest::newRow("plate written twice in order") << "5|S|x|0||0|0|1-2||||2,2" << int(Access::All) << true << 5
                                                  << QList<int>{1, 2} << QList<int>{} << 0 << QList<int>{2, 2, 1};
    QTest::newRow("visit not granted") << "15|S|x|0||0|0|1" << int(Access::Restricted) << false << -1
                                       << QList<int>{} << QList<int>{} << 0 << QList<int>{};
    QTest::newRow("too few fields") << "5|S" << int(Access::All) << false << -1 << QList<int>{} << QList<int>{} << 0
                                    << QList<int>{};
    QTest::newRow("reversed range") << "7-5|S|x" << int(Access::All) << false << -1 << QList<int>{} << QList<int>{}
                                    << 0 << QList<int>{};
    QTest::newRow("range too wide to expand") << "1-2000000|S|x" << int(Access::All) << false << -1 << QList<int>{}
                                              << QList<int>{} << 0 << QList<int>{};
    QTest::newRow("bad plate list adds nothing") << "5|S|x|0||0|0|1-x|2" << int(Access::All) << true << 5
                                                 << QList<int>{} << QList<int>{2} << 0 << QList<int>{2};
    QTest::newRow("star plates stay plate numbers") << "5|S|x|0||0|0||*" << int(Access::Restricted) << true << 5
                                                    << QList<int>{} << QList<int>{1, 2, 3, 9} << 0
                                                    << QList<int>{1, 2, 3, 9};
}

void TestVisitMap::visitLine()
{
    QFETCH(QString, line);
    QFETCH(int, access);
    QFETCH(bool, valid);
    QFETCH(int, visit);
    QFETCH(QList<int>, required);
    QFETCH(QList<int>, optional);
    QFETCH(int, missed);
    QFETCH(QList<int>, order);

    Study study;
    std::unique_ptr<EdcUserPerm> permissions(makePermissions(&study, Access(access)));
    VisitRecord record(permissions.get(), line);
    QCOMPARE(record.valid, valid);
    if (!valid)
        return;
    QCOMPARE(record.visitNumber, visit);
    QCOMPARE(record.requiredPlates, required);
    QCOMPARE(record.optionalPlates, optional);
    QCOMPARE(record.missedPlate, missed);
    QCOMPARE(record.orderPlates, order);
}

void TestVisitMap::visitRanges_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("access");
    QTest::addColumn<QList<int>>("visits");
    QTest::addColumn<bool>("visitList");
    QTest::addColumn<bool>("tilde");
    QTest::addColumn<int>("after11");

    QTest::newRow("tilde range") << "10~12" << int(Access::All) << QList<int>{10, 11, 12} << false << true << 11;
    QTest::newRow("dash range") << "10-12" << int(Access::All) << QList<int>{10, 11, 12} << true << false << 12;
    QTest::newRow("listed") << "10,11,12" << int(Access::All) << QList<int>{10, 11, 12} << true << false << 12;
    QTest::newRow("blanks") << "12 11 10" << int(Access::All) << QList<int>{12, 11, 10} << true << false << 10;
    QTest::newRow("one visit left of a list") << "8-12" << int(Access::Restricted) << QList<int>{8, 9} << true
                                              << false << 11;
    QTest::newRow("one visit left of tilde") << "9~12" << int(Access::Restricted) << QList<int>{9} << false << true
                                             << 11;
    QTest::newRow("single visit") << "11" << int(Access::All) << QList<int>{11} << false << false << 11;
}

void TestVisitMap::visitRanges()
{
    QFETCH(QString, field);
    QFETCH(int, access);
    QFETCH(QList<int>, visits);
    QFETCH(bool, visitList);
    QFETCH(bool, tilde);
    QFETCH(int, after11);

    Study study;
    std::unique_ptr<EdcUserPerm> permissions(makePermissions(&study, Access(access)));
    VisitMap map;
    map.setPermissions(permissions.get());
    readText(map, field + QStringLiteral("|S|Visit %S\n"));
    QCOMPARE(map.size(), 1);
    const VisitRecord *record = map.first();
    QCOMPARE(record->visits, visits);
    QCOMPARE(record->visitNumber, visits.first());
    QCOMPARE(record->hasVisitList, visitList);
    QCOMPARE(record->hasTildeRange, tilde);
    QCOMPARE(map.hasTildeRanges(), tilde);
    QCOMPARE(map.firstVisits(), QList<int>{visits.first()});
    QCOMPARE(map.allVisits(), (visitList || tilde) ? visits : QList<int>{visits.first()});
    QCOMPARE(map.nextListedVisit(11), after11);
}

void TestVisitMap::scheduleWithoutCycleLines()
{
    Study study;
    study.setPermissions(makePermissions(&study, Access::All));
    VisitMap &map = *study.visitMap();
    QVERIFY(map.readFile(TestData::path(QStringLiteral("model/visitmap-schedule.txt"))));

    QCOMPARE(map.size(), 6);
    QVERIFY(!map.hasCycleLines());
    QCOMPARE(map.cycles().keys(), (QList<int>{0, 1, 2}));
    QCOMPARE(cycleVisits(map, 0), (QList<int>{1, 2}));
    QCOMPARE(cycleVisits(map, 1), (QList<int>{10, 20, 30}));
    QCOMPARE(cycleVisits(map, 2), (QList<int>{99}));
    QCOMPARE(map.cycles().value(0)->label, QStringLiteral("Screening Cycle"));
    QCOMPARE(map.cycles().value(0)->type, QStringLiteral("S"));
    QCOMPARE(map.cycles().value(1)->reference, QStringLiteral("10"));
    QCOMPARE(map.cycles().value(2)->type, QStringLiteral("E"));
    QCOMPARE(map.getVisit(21)->cycleNumber, 1);
    QCOMPARE(map.getVisit(99)->cycleNumber, 2);
    QCOMPARE(map.allVisits(), (QList<int>{1, 2, 10, 20, 21, 22, 30, 31, 32, 99}));
    QCOMPARE(map.getVisit(21)->combineRange, true);
    QCOMPARE(map.getVisit(31)->combineRange, false);
    QCOMPARE(map.getVisit(20)->dueDays, 14);
    QCOMPARE(map.getVisit(20)->overdueDays, 3);
    QCOMPARE(map.getVisit(20)->refPlate, 3);
}

void TestVisitMap::cycleLines()
{
    VisitMap map;
    QVERIFY(map.readFile(TestData::path(QStringLiteral("model/visitmap-cycles.txt"))));

    QVERIFY(map.hasCycleLines());
    QCOMPARE(map.cycles().keys(), (QList<int>{0, 1, 2}));
    QCOMPARE(cycleVisits(map, 0), QList<int>{1});
    QCOMPARE(cycleVisits(map, 1), (QList<int>{10, 11, 12}));
    QCOMPARE(cycleVisits(map, 2), QList<int>{90});
    // A repeated cycle line keeps the first definition.
    QCOMPARE(map.cycles().value(1)->label, QStringLiteral("Treatment"));
    QCOMPARE(map.cycles().value(1)->dueDays, 0);
    // The only cycle that is neither screening nor end: "N" reads as "S".
    QCOMPARE(map.cycles().value(1)->reference, QStringLiteral("S"));
    QCOMPARE(map.getVisit(12)->cycleNumber, 1);
}

void TestVisitMap::referenceToUnknownVisitBecomesS()
{
    VisitMap map;
    readText(map, QStringLiteral("1|C|Treatment|O|0|0|77\n10|S|Week\n"));
    QCOMPARE(map.cycles().value(1)->reference, QStringLiteral("S"));

    VisitMap known;
    readText(known, QStringLiteral("1|C|Treatment|O|0|0|10\n10|S|Week\n"));
    QCOMPARE(known.cycles().value(1)->reference, QStringLiteral("10"));
}

void TestVisitMap::clearForgetsEverything()
{
    VisitMap map;
    QVERIFY(map.readFile(TestData::path(QStringLiteral("model/visitmap-cycles.txt"))));
    map.clear();
    QVERIFY(map.isEmpty());
    QVERIFY(map.cycles().isEmpty());
    QVERIFY(!map.hasCycleLines());

    // A changed map read again replaces the old cycle definitions.
    QVERIFY(map.readFile(TestData::path(QStringLiteral("model/visitmap-schedule.txt"))));
    QVERIFY(!map.hasCycleLines());
    QCOMPARE(map.cycles().keys(), (QList<int>{0, 1, 2}));
    QCOMPARE(map.cycles().value(0)->label, QStringLiteral("Screening Cycle"));
    QCOMPARE(cycleVisits(map, 0), (QList<int>{1, 2}));
    QVERIFY(!map.getVisit(90));
    QCOMPARE(map.lookupEntries().size(), 6);
    QCOMPARE(map.firstVisits(), (QList<int>{1, 2, 10, 20, 30, 99}));

    // Without clearing, a second read adds to what the map holds.
    map.readFile(TestData::path(QStringLiteral("model/visitmap-schedule.txt")));
    QCOMPARE(map.size(), 12);
}

void TestVisitMap::labels_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("visit");
    QTest::addColumn<QString>("label");

    // The record holds visits 1 to 120, so the visit width is 3.
    QTest::newRow("%S") << "Week %S" << 7 << "Week 7";
    QTest::newRow("last two digits") << "%{S.2}" << 7 << "07";
    QTest::newRow("first digit") << "%{1.S}" << 7 << "0";
    QTest::newRow("digits from the second") << "%{S.2.2}" << 7 << "07";
    QTest::newRow("all three digits") << "%{S.1.3}" << 7 << "007";
    QTest::newRow("tail wider than width") << "%{S.4}" << 7 << "%{S.4}";
    QTest::newRow("run past width") << "%{S.2.3}" << 7 << "%{S.2.3}";
    QTest::newRow("braces at the end") << "Visit %{S}" << 4 << "Visit 4";
    QTest::newRow("brace at eighth, other form") << "%{xxxxx}" << 4 << "%{xxxxx}";
    QTest::newRow("lone percent") << "100% done %" << 4 << "100% done %";
    QTest::newRow("plate placeholder untouched") << "%P-%S" << 12 << "%P-12";
}

void TestVisitMap::labels()
{
    QFETCH(QString, pattern);
    QFETCH(int, visit);
    QFETCH(QString, label);

    VisitRecord record(nullptr, QStringLiteral("1-120|S|") + pattern);
    QVERIFY(record.valid);
    QCOMPARE(record.getLabel(visit), label);
}

void TestVisitMap::labelCutKeepsCharactersWhole()
{
    // 254 bytes, then a two-byte character across the 255-byte limit.
    const QString pattern = QString(254, QLatin1Char('a')) + QStringLiteral("\u00e9tail");
    VisitRecord record(nullptr, QStringLiteral("3|S|") + pattern);
    const QString label = record.getLabel(3);
    QCOMPARE(label, QString(254, QLatin1Char('a')));
    QVERIFY(!label.contains(QChar::ReplacementCharacter));

    // A character that ends exactly at the limit stays.
    const QString fits = QString(253, QLatin1Char('a')) + QStringLiteral("\u00e9x");
    VisitRecord whole(nullptr, QStringLiteral("3|S|") + fits);
    QCOMPARE(whole.getLabel(3), QString(253, QLatin1Char('a')) + QStringLiteral("\u00e9"));
}

void TestVisitMap::lookupListKeepsVisitTextAndLabelApart()
{
    Study study;
    study.setPermissions(makePermissions(&study, Access::All));
    VisitMap &map = *study.visitMap();
    readText(map, QStringLiteral("1-5|S|Week %S\n6|S| Follow-up - late \n"));

    QCOMPARE(map.getVisitLookupList(), (QStringList{"1-5 - Week %S", "6 -  Follow-up - late"}));
    QCOMPARE(map.getVisitLookupList(QStringLiteral("translate")),
             (QStringList{"1-5 - Week %S", "6 - Follow-up - late"}));
}

void TestVisitMap::plateQuestions()
{
    Study study;
    study.setPermissions(makePermissions(&study, Access::All));
    VisitMap &map = *study.visitMap();
    QVERIFY(map.readFile(TestData::path(QStringLiteral("model/visitmap-schedule.txt"))));

    QVERIFY(map.hasPlate(21, 4));
    QVERIFY(map.hasPlate(21, 6));
    QVERIFY(!map.hasPlate(21, 5));
    QVERIFY(!map.hasPlate(23, 3));
    QVERIFY(!map.hasMissedVisitPlate(1));
    QCOMPARE(map.firstVisitOfPlate(6), 10);
    QCOMPARE(map.firstVisitOfPlate(7), -1);
    QCOMPARE(map.visitLookupListForPlate(2), QStringList{"1 - Screening 1"});
    QCOMPARE(map.visitLookupListForPlate(4),
             (QStringList{"10 - Baseline", "20~22 - Week 20", "30-32 - Month 30"}));
    QCOMPARE(map.getVisitLabel(31), QStringLiteral("Month 31"));
    QCOMPARE(map.getVisitLabel(40), QString());
    QCOMPARE(map.getVisit(1)->allPlates(), (QList<int>{1, 2}));
    QCOMPARE(map.getVisit(20)->labelWithoutPlaceholders(QString()), QStringLiteral("Week"));

    VisitRecord missed(study.permissions(), QStringLiteral("7|O|Unscheduled %P %{S.2} x|0||0|0|1||8"));
    QVERIFY(missed.isSinglePlate(8));
    QVERIFY(!missed.isSinglePlate(0));
    QCOMPARE(missed.allPlates(), (QList<int>{1, 8}));
    QCOMPARE(missed.labelWithoutPlaceholders(QStringLiteral("t")), QStringLiteral("Unscheduled x"));
}

void TestVisitMap::accessiblePlateFollowsSubjectPermissions()
{
    Study study;
    auto *permissions = new EdcUserPerm(&study, QStringLiteral("alice"));
    addPermissionGroups(permissions, {{"Nurse", "2", "1001-1010", "*", "3"}});
    study.setPermissions(permissions);

    VisitRecord record(permissions, QStringLiteral("10|S|x|0||0|0|3"));
    QVERIFY(record.hasAccessiblePlate(1005));
    QVERIFY(!record.hasAccessiblePlate(2000));

    VisitRecord withoutPermissions(nullptr, QStringLiteral("10|S|x|0||0|0|3"));
    QVERIFY(!withoutPermissions.hasAccessiblePlate(1005));
}

void TestVisitMap::expectedTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("expected");
    QTest::newRow("scheduled") << "S" << true;
    QTest::newRow("required by next visit") << "r" << true;
    QTest::newRow("optional") << "O" << false;
    QTest::newRow("abort") << "A" << false;
    QTest::newRow("early termination") << "E" << false;
}

void TestVisitMap::expectedTypes()
{
    QFETCH(QString, type);
    QFETCH(bool, expected);
    VisitRecord record(nullptr, QStringLiteral("1|%1|x").arg(type));
    QCOMPARE(record.isExpectedType(), expected);
}

void TestVisitMap::readFileThatCannotOpen()
{
    VisitMap map;
    readText(map, QStringLiteral("1|S|One\n"));
    QVERIFY(!map.readFile(TestData::path(QStringLiteral("model/no-such-visitmap.txt"))));
    QCOMPARE(map.size(), 1);

    readText(map, QString());
    QCOMPARE(map.size(), 1);
}

QTEST_GUILESS_MAIN(TestVisitMap)
#include "tst_visitmap.moc"
