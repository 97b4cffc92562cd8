// The record tree built from the demo study on the local study server: sites,
// subjects fetched with "ptlist" in number order with their status, an opened
// subject's visits and pages from the visit map and "reclist", a record list
// that names an unknown plate, and items that leave the tree while their reply
// is on the way.
#include "treefixture.h"

#include "records/record.h"
#include "scriptedreply.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class tst_RecordTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sitesStandInNumberOrder();
    void siteExpansionListsSubjectsInNumberOrder();
    void subjectListInAnyOrderStandsInNumberOrder();
    void subjectExpansionBuildsVisitsAndPages();
    void recordListLineOfUnknownPlateIsPassedOver();
    void pagesWithRecordsOfARangeVisitAreShown();
    void itemsLeavingDuringAWaitAreNeverReached_data();
    void itemsLeavingDuringAWaitAreNeverReached();

private:
    TreeFixture fixture;
};

namespace {

QStringList texts(const QTreeWidgetItem *parent, int column)
{
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out << parent->child(i)->text(column);
    return out;
}

} // namespace

void tst_RecordTree::initTestCase()
{
    QString error;
    QVERIFY2(fixture.start(&error), qPrintable(error));
}

void tst_RecordTree::init()
{
    QString error;
    QVERIFY2(fixture.open(fixture.server.userName(), &error), qPrintable(error));
    fixture.server.clearRequests();
}

void tst_RecordTree::cleanup()
{
    QVERIFY2(fixture.guard.closed.isEmpty(), qPrintable(fixture.guard.closed.join(QLatin1Char(';'))));
}

void tst_RecordTree::sitesStandInNumberOrder()
{
    RecordTree &tree = *fixture.tree;
    QCOMPARE(tree.topLevelItemCount(), 4);
    QStringList keys;
    QStringList labels;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        keys << tree.topLevelItem(i)->text(RecordTree::ColKey);
        labels << tree.topLevelItem(i)->text(RecordTree::ColLabel);
    }
    QCOMPARE(keys, (QStringList{"0000000001", "0000000002", "0000000003", "0000000099"}));
    QCOMPARE(labels.first(), QStringLiteral("Site 1 - Northside Clinic"));
    QCOMPARE(labels.last(), QStringLiteral("Site 99 - Error Monitor (Error Monitor)"));
    tree.setPreferences(RecordTree::SiteNumbersOnly);
    QCOMPARE(tree.topLevelItem(3)->text(RecordTree::ColLabel), QStringLiteral("Site 99 (Error Monitor)"));
    tree.setPreferences(RecordTree::SiteLabelsOnly);
    QCOMPARE(tree.topLevelItem(0)->text(RecordTree::ColLabel), QStringLiteral("Northside Clinic"));
}

void tst_RecordTree::siteExpansionListsSubjectsInNumberOrder()
{
    RecordTree &tree = *fixture.tree;
    RecordTreeItem *site = fixture.site(1);
    tree.slotAboutToExpand(site);
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(fixture.requestPaths("ptlist"), QStringList{"/ZAzid?cmd=ptlist&site=1"});
    QVERIFY(site->isExpanded());
    QCOMPARE(tree.siteItem(), site);
    const QStringList keys = texts(site, RecordTree::ColKey);
    QVERIFY(keys.size() > 100);
    QStringList sorted = keys;
    sorted.sort();
    QCOMPARE(keys, sorted);
    QVERIFY(keys.first() == QStringLiteral("0000000000000001001"));
    // After the highest listed subject the site offers three free ids (pidCount 3).
    QCOMPARE(keys.mid(keys.size() - 3), (QStringList{"0000000000000001221", "0000000000000001222",
                                                     "0000000000000001223"}));
    auto status = [&](qint64 id) { return fixture.subject(1, id)->text(RecordTree::ColStatus); };
    QCOMPARE(status(1001), QStringLiteral("3")); // an incomplete page
    QCOMPARE(status(1002), QStringLiteral("2")); // final pages only
    QCOMPARE(status(1221), QString());           // a free id
    QCOMPARE(fixture.subject(1, 1221)->tag(), 1); // shown grey
    QCOMPARE(fixture.subject(1, 1002)->tag(), 0);

    // Expanding another site collapses the first.
    tree.slotAboutToExpand(fixture.site(2));
    QVERIFY(!site->isExpanded());
    QCOMPARE(tree.siteItem(), fixture.site(2));
}

void tst_RecordTree::subjectExpansionBuildsVisitsAndPages()
{
    RecordTree &tree = *fixture.tree;
    tree.slotAboutToExpand(fixture.site(1));
    fixture.server.clearRequests();
    RecordTreeItem *subject = fixture.subject(1, 1001);
    QSignalSpy opened(&tree, &RecordTree::PatientBinderOpened);
    tree.slotAboutToExpand(subject);
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(fixture.commands(), (QStringList{"lock&id=1001", "reclist&id=1001&deref"}));
    QCOMPARE(tree.subjectItem(), subject);
    QCOMPARE(tree.lockedTreeItem(), subject);
    QVERIFY(tree.isLockHeld());
    QCOMPARE(opened.count(), 1);

    // Visits in the visit map's order; the "~" range line shows its used weeks.
    QCOMPARE(texts(subject, RecordTree::ColKey).mid(0, 3),
             (QStringList{"0000000000", "0000000001", "0000000010"}));
    RecordTreeItem *screening = TreeFixture::visitOf(subject, 0);
    RecordTreeItem *baseline = TreeFixture::visitOf(subject, 1);
    RecordTreeItem *week = TreeFixture::visitOf(subject, 10);
    QVERIFY(screening && baseline && week);
    QCOMPARE(screening->text(RecordTree::ColNeed), QStringLiteral("1"));
    QCOMPARE(baseline->text(RecordTree::ColLabel), QStringLiteral("1 : Baseline"));
    // Plates of the baseline visit: its plate order 2, 3, 4, 6; 2 required, the others optional.
    QCOMPARE(texts(baseline, RecordTree::ColKey),
             (QStringList{"0000000002", "0000000003", "0000000004", "0000000006"}));
    QCOMPARE(texts(baseline, RecordTree::ColNeed), (QStringList{"1", "0", "0", "0"}));
    QCOMPARE(texts(baseline, RecordTree::ColStatus), (QStringList{"2", "0", "0", "0"}));
    QCOMPARE(TreeFixture::plateOf(week, 2)->text(RecordTree::ColStatus), QStringLiteral("3"));
    QCOMPARE(week->text(RecordTree::ColStatus), QStringLiteral("3"));
    QCOMPARE(baseline->text(RecordTree::ColStatus), QStringLiteral("2"));
    QCOMPARE(subject->text(RecordTree::ColStatus), QStringLiteral("3"));
    // Running numbers: a page's position in the binder, the subject's page count.
    QCOMPARE(TreeFixture::plateOf(baseline, 2)->text(RecordTree::ColIndex), QStringLiteral("2"));
    int pages = 0;
    for (int i = 0; i < subject->childCount(); ++i) {
        if (!subject->child(i)->isHidden())
            pages += subject->child(i)->childCount();
    }
    QVERIFY(pages > 0);
    QCOMPARE(subject->text(RecordTree::ColIndex), QString::number(pages));
    // The page map's label with its visit number; the record list's values fill the page's record.
    RecordTreeItem *enrollment = TreeFixture::plateOf(screening, 1);
    QCOMPARE(enrollment->text(RecordTree::ColPlateLabel), QStringLiteral("Enrollment of 0"));
    QVERIFY(enrollment->record);
    QCOMPARE(enrollment->record->field(7), QStringLiteral("2026/03/02"));
    QCOMPARE(enrollment->record->field(8), QStringLiteral("ABC"));

    // Collapsing releases the lock and deletes the visits.
    fixture.server.clearRequests();
    tree.slotAboutToCollapse(subject);
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(fixture.commands(), QStringList{"unlock&id=1001"});
    QCOMPARE(subject->childCount(), 0);
    QVERIFY(!tree.isLockHeld());
    QCOMPARE(tree.subjectItem(), nullptr);
}

// New subjects go in beside those the tree holds, each once, in number order, whatever
// order the server lists them in; a subject listed twice takes its last line's status.
void tst_RecordTree::subjectListInAnyOrderStandsInNumberOrder()
{
    RecordTree &tree = *fixture.tree;
    RecordTreeItem *site = fixture.site(2);
    fixture.server.scriptOnce("ptlist", ScriptedReply::nimbrel("patientlist", "2004|1\n2001|1\n"));
    tree.slotAboutToExpand(site);
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(texts(site, RecordTree::ColLabel), (QStringList{"2001", "2004", "2005", "2006", "2007"}));
    tree.slotAboutToExpand(fixture.site(1));
    fixture.server.scriptOnce("ptlist", ScriptedReply::nimbrel("patientlist", "2003|2\n2002|0\n2004|3\n2003|1\n"));
    tree.slotAboutToExpand(site);
    QCOMPARE(texts(site, RecordTree::ColLabel),
             (QStringList{"2001", "2002", "2003", "2004", "2005", "2006", "2007"}));
    auto status = [&](qint64 id) { return fixture.subject(2, id)->text(RecordTree::ColStatus); };
    QCOMPARE(status(2002), QStringLiteral("5"));
    QCOMPARE(status(2003), QStringLiteral("2"));
    QCOMPARE(status(2004), QStringLiteral("4"));
    for (int i = 0; i < site->childCount(); ++i)
        QVERIFY(!site->child(i)->isHidden());
}

void tst_RecordTree::recordListLineOfUnknownPlateIsPassedOver()
{
    RecordTree &tree = *fixture.tree;
    tree.slotAboutToExpand(fixture.site(1));
    fixture.server.scriptOnce("reclist", ScriptedReply::nimbrel("recordlist", "1001|0|1|1|2\n1001|1|450|1|1\n"
                                                                              "1001|1|2|2|1\n1001|10|2|3|1\n"));
    RecordTreeItem *subject = fixture.subject(1, 1001);
    QTest::ignoreMessage(QtDebugMsg, "Error: invalid plate number 450 in the record list of subject 1001, visit 1");
    tree.slotAboutToExpand(subject);
    QVERIFY(tree.isMoveAccepted());
    QCOMPARE(TreeFixture::plateOf(TreeFixture::visitOf(subject, 1), 2)->text(RecordTree::ColStatus),
             QStringLiteral("3"));
    QCOMPARE(TreeFixture::plateOf(TreeFixture::visitOf(subject, 10), 2)->text(RecordTree::ColStatus),
             QStringLiteral("4"));
    QVERIFY(!TreeFixture::plateOf(TreeFixture::visitOf(subject, 1), 450));
}

// Visit 10 starts the "10~12" line of the visit map: its pages wait hidden for data,
// and those that have a record are shown while the empty ones stay hidden.
void tst_RecordTree::pagesWithRecordsOfARangeVisitAreShown()
{
    RecordTree &tree = *fixture.tree;
    tree.slotAboutToExpand(fixture.site(1));
    RecordTreeItem *subject = fixture.subject(1, 1001);
    tree.slotAboutToExpand(subject);
    QVERIFY(tree.isMoveAccepted());
    RecordTreeItem *week = TreeFixture::visitOf(subject, 10);
    QVERIFY(week);
    QVERIFY(!week->isHidden());
    RecordTreeItem *vitals = TreeFixture::plateOf(week, 2);
    QVERIFY(vitals);
    QVERIFY(vitals->text(RecordTree::ColStatus).toInt() >= 2);
    QVERIFY(!vitals->isHidden());
    QVERIFY(!vitals->ruleHidden);
    RecordTreeItem *empty = TreeFixture::plateOf(week, 4);
    QVERIFY(empty);
    QCOMPARE(empty->text(RecordTree::ColStatus), QStringLiteral("0"));
    QVERIFY(empty->isHidden());
}

void tst_RecordTree::itemsLeavingDuringAWaitAreNeverReached_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("a site's subjects") << "ptlist" << QByteArray("patientlist") << QByteArray("1001|1|\n");
    QTest::newRow("a subject's records") << "reclist" << QByteArray("recordlist") << QByteArray("1001|1|2|1|1\n");
    QTest::newRow("a page's record") << "getrecord" << QByteArray("record") << QByteArray("d|1|1|0000/0000000|254|2|1|1001|2026/03/09|09:30|72.5|175|128|82|68|x|1|26/03/09 09:40:00|26/03/09 09:40:00|\n");
}

void tst_RecordTree::itemsLeavingDuringAWaitAreNeverReached()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, body);
    RecordTree &tree = *fixture.tree;
    if (command != "ptlist") {
        tree.slotAboutToExpand(fixture.site(1));
        if (command == "getrecord") {
            tree.slotAboutToExpand(fixture.subject(1, 1001));
            tree.slotAboutToExpand(TreeFixture::visitOf(fixture.subject(1, 1001), 1));
        }
    }
    fixture.server.scriptOnce(command, ScriptedReply::nimbrel(kind, body).delayed(600));
    Study *study = fixture.session->study();
    // The record view opens the study again (all items go) while the reply is on its way.
    QTimer::singleShot(150, &tree, [&] { tree.setStudy(study, fixture.task.get(), QString()); });
    QSignalSpy shown(&tree, &RecordTree::PlateSelected);
    if (command == "ptlist")
        tree.slotAboutToExpand(fixture.site(1));
    else if (command == "reclist")
        tree.slotAboutToExpand(fixture.subject(1, 1001));
    else
        tree.slotAboutToChange(TreeFixture::plateOf(TreeFixture::visitOf(fixture.subject(1, 1001), 1), 2));
    QVERIFY(!tree.isMoveAccepted());
    QCOMPARE(tree.pendingRequestCount(), 0);
    QCOMPARE(tree.siteItem(), nullptr);
    QCOMPARE(tree.subjectItem(), nullptr);
    QCOMPARE(tree.currentPlateItem(), nullptr);
    for (const QList<QVariant> &signal : std::as_const(shown))
        QCOMPARE(signal.first().value<RecordTreeItem *>(), nullptr);
    QCOMPARE(tree.topLevelItemCount(), 4);
    // The subject lock taken before the wait is given back.
    if (command != QLatin1String("ptlist"))
        QTRY_VERIFY(fixture.commands().contains(QStringLiteral("unlock&id=1001")));
    // The tree works on: the fresh site opens.
    tree.slotAboutToExpand(fixture.site(1));
    QVERIFY(tree.isMoveAccepted());
}

QTEST_MAIN(tst_RecordTree)
#include "tst_recordtree.moc"
