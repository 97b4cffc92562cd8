// Record sets in the record tree on the demo study: a set chosen by criteria is
// walked record by record to its end and back to its beginning, with the prompt
// at the end of each subject's and each site's records and where each choice
// leads, in both directions.
#include "treefixture.h"

#include "records/taskcriteria.h"

#include <QtTest>

// The step the selection dialogs take once the task set holds the chosen records
// (the data-field selection's own dialog is tested apart).
class RecordTreeTestAccess
{
public:
    static void takeRecordSet(RecordTree &tree, int kind) { tree.applyRecordSet(kind, true, true, false); }
};

class tst_RecordTreeSets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void walksTheSetToItsEnd();
    void oneSiteSetEndsWithoutANextSite();
    void walksTheSetBackToItsBeginning();
    void promptChoicesLeadWhereTheySay_data();
    void promptChoicesLeadWhereTheySay();

private:
    // "site/subject/visit/plate" of the page the tree shows.
    QString current() const;
    // Steps with the next (or previous) record until the page comes round again or
    // nothing moves; gives the pages shown in order, the first included.
    QStringList walk(bool forward);

    TreeFixture fixture;
};

namespace {

// Subjects 1001, 1002 (site 1) and 2001, 2002 (site 2), plates 1 and 2.
TaskCriteria demoCriteria()
{
    TaskCriteria criteria;
    criteria.subjects = QStringLiteral("1001-1002,2001-2002");
    criteria.plates = QStringLiteral("1-2");
    return criteria;
}

const QStringList setInTreeOrder = {"1/1001/0/1", "1/1001/1/2", "1/1001/10/2", "1/1002/0/1",
                                    "2/2001/0/1", "2/2001/1/2", "2/2002/0/1"};

} // namespace

void tst_RecordTreeSets::initTestCase()
{
    QString error;
    QVERIFY2(fixture.start(&error), qPrintable(error));
}

void tst_RecordTreeSets::init()
{
    QString error;
    QVERIFY2(fixture.open(fixture.server.userName(), &error), qPrintable(error));
    fixture.view.prompts.clear();
    fixture.view.shown.clear();
    fixture.view.choice = -1;
    fixture.prompts.answers.clear();
    QVERIFY(fixture.task->selectByCriteria(demoCriteria(), QString()));
    QCOMPARE(fixture.task->recordCount(), setInTreeOrder.size());
    fixture.task->setTaskType(EdcTask::TaskByDataFields);
    RecordTreeTestAccess::takeRecordSet(*fixture.tree, 2);
    fixture.tree->openFirstTaskRecord(true);
    QCOMPARE(current(), setInTreeOrder.first());
}

void tst_RecordTreeSets::cleanup()
{
    const QStringList closed = fixture.guard.closed;
    fixture.guard.closed.clear();
    QVERIFY2(closed.isEmpty(), qPrintable(closed.join(QLatin1Char(';'))));
}

QString tst_RecordTreeSets::current() const
{
    const RecordTreeItem *page = fixture.tree->currentPlateItem();
    if (!page)
        return QString();
    const QTreeWidgetItem *subject = page->parent()->parent();
    return QStringLiteral("%1/%2/%3/%4")
            .arg(subject->parent()->text(RecordTree::ColKey).toInt())
            .arg(subject->text(RecordTree::ColKey).toLongLong())
            .arg(page->text(RecordTree::ColVisit).toInt())
            .arg(page->text(RecordTree::ColKey).toInt());
}

QStringList tst_RecordTreeSets::walk(bool forward)
{
    QStringList shown {current()};
    for (int step = 0; step < 3 * setInTreeOrder.size(); ++step) {
        if (forward)
            fixture.tree->nextRecord(true);
        else
            fixture.tree->previousRecord(true);
        const QString now = current();
        if (now == shown.last())
            break;
        shown << now;
        if (shown.count(now) > 1)
            break;
    }
    return shown;
}

void tst_RecordTreeSets::walksTheSetToItsEnd()
{
    // Every record once, in tree order; at the end of the last site the prompt offers
    // the first site with records, and the walk comes round to the first record.
    QCOMPARE(walk(true), setInTreeOrder + QStringList {setInTreeOrder.first()});
    const QList<EndOfListPrompt> &prompts = fixture.view.prompts;
    QCOMPARE(prompts.size(), 4);
    QCOMPARE(prompts.at(0).message, QStringLiteral("End of task list for this subject."));
    QCOMPARE(prompts.at(0).title, QStringLiteral("ZTbrowse - Subject 1001"));
    QCOMPARE(prompts.at(0).nextText, QStringLiteral("&Next Subject"));
    QCOMPARE(prompts.at(1).message, QStringLiteral("End of task list for this site."));
    QCOMPARE(prompts.at(1).title, QStringLiteral("ZTbrowse - Site 1"));
    QCOMPARE(prompts.at(1).nextText, QStringLiteral("&Next Site (ID=2)"));
    QCOMPARE(prompts.at(2).title, QStringLiteral("ZTbrowse - Subject 2001"));
    QCOMPARE(prompts.at(3).title, QStringLiteral("ZTbrowse - Site 2"));
    QCOMPARE(prompts.at(3).nextText, QStringLiteral("&GoTo Site (ID=1)"));
    QCOMPARE(prompts.at(3).topText, QStringLiteral("Return to &Top\nof Task List"));
    for (const EndOfListPrompt &prompt : prompts) {
        QVERIFY(prompt.nextEnabled);
        QVERIFY(!prompt.backward);
    }
}

void tst_RecordTreeSets::oneSiteSetEndsWithoutANextSite()
{
    // With records at one site only there is no site to go on to: the top of the list.
    fixture.task->clear();
    TaskCriteria criteria = demoCriteria();
    criteria.subjects = QStringLiteral("2001-2002");
    QVERIFY(fixture.task->selectByCriteria(criteria, QString()));
    fixture.task->setTaskType(EdcTask::TaskByDataFields);
    RecordTreeTestAccess::takeRecordSet(*fixture.tree, 2);
    fixture.tree->openFirstTaskRecord(true);
    fixture.view.prompts.clear();
    QCOMPARE(walk(true), setInTreeOrder.mid(4) + QStringList {setInTreeOrder.at(4)});
    QCOMPARE(fixture.view.prompts.size(), 2);
    const EndOfListPrompt last = fixture.view.prompts.last();
    QCOMPARE(last.nextText, QStringLiteral("&Next Site"));
    QVERIFY(!last.nextEnabled);
    QCOMPARE(last.automaticChoice(), 3);
}

void tst_RecordTreeSets::walksTheSetBackToItsBeginning()
{
    // From the first record backwards: the beginning of site 1 offers the last site with
    // task records, and from there the walk goes back through every record.
    QStringList shown = walk(false);
    QCOMPARE(shown.first(), setInTreeOrder.first());
    QCOMPARE(shown.at(1), setInTreeOrder.last());
    QStringList reversed(setInTreeOrder.crbegin(), setInTreeOrder.crend());
    QCOMPARE(shown.mid(1, 3), reversed.mid(0, 3));
    const EndOfListPrompt first = fixture.view.prompts.first();
    QVERIFY(first.backward);
    QCOMPARE(first.message, QStringLiteral("Beginning of task list for this site."));
    QCOMPARE(first.nextText, QStringLiteral("&GoTo Site (ID=2)"));
    QCOMPARE(first.topText, QStringLiteral("Return to &Bottom\nof Task List"));
}

void tst_RecordTreeSets::promptChoicesLeadWhereTheySay_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("after");

    QTest::newRow("cancel stays") << 0 << "1/1001/10/2";
    QTest::newRow("next subject") << 1 << "1/1002/0/1";
    QTest::newRow("top of the subject") << 3 << "1/1001/0/1";
}

void tst_RecordTreeSets::promptChoicesLeadWhereTheySay()
{
    QFETCH(int, choice);
    QFETCH(QString, after);
    RecordTree &tree = *fixture.tree;
    tree.nextRecord(true);
    tree.nextRecord(true);
    QCOMPARE(current(), QStringLiteral("1/1001/10/2"));
    fixture.view.choice = choice;
    QVERIFY(!tree.nextRecord(true));
    QCOMPARE(fixture.view.prompts.size(), 1);
    QCOMPARE(current(), after);
}

QTEST_MAIN(tst_RecordTreeSets)
#include "tst_recordtreesets.moc"
