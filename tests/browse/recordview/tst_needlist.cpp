// The visit and plate action list: what an addition refuses and why, which
// entry rules a page, pending entries kept apart until the page is saved, and
// deferred entries that wait for their activation.
#include "recordview/needentry.h"
#include "recordview/needlist.h"

#include <QtTest>

class tst_NeedList : public QObject
{
    Q_OBJECT
private slots:
    void refusedAdditions_data();
    void refusedAdditions();
    void allMatchesEveryPage();
    void newestEntryRules();
    void pendingEntriesWaitForTheSave();
    void deferredEntryWaitsForActivation();
    void changedNeedsCommittedEntries();
};

void tst_NeedList::refusedAdditions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("visits");
    QTest::addColumn<QString>("plates");
    QTest::addColumn<QString>("error");
    QTest::newRow("action 7") << 7 << "1" << "2" << "Invalid action specified: 7";
    QTest::newRow("action -1") << -1 << "1" << "2" << "Invalid action specified: -1";
    QTest::newRow("no visits") << 1 << "" << "2" << "No visits specified.";
    QTest::newRow("bad visits") << 1 << "1-x" << "2" << "Invalid visits specified: '1-x'.";
    QTest::newRow("bad plates") << 1 << "1" << "two" << "Invalid plates specified: 'two'.";
}

void tst_NeedList::refusedAdditions()
{
    QFETCH(int, action);
    QFETCH(QString, visits);
    QFETCH(QString, plates);
    QFETCH(QString, error);
    NeedList list;
    QVERIFY(list.add(1, QStringLiteral("1"), QStringLiteral("2"), false));
    QVERIFY(!list.add(action, visits, plates, false));
    QVERIFY(!list.add(action, visits, plates, true));
    QCOMPARE(list.errorText, error);
    QCOMPARE(list.entries.size(), 1);
    QCOMPARE(list.pendingEntries.size(), 0);
}

void tst_NeedList::allMatchesEveryPage()
{
    NeedList list;
    QVERIFY(list.add(0, QStringLiteral("all"), QStringLiteral("ALL"), false));
    const NeedEntry *entry = list.find(12, 4, false);
    QVERIFY(entry);
    QCOMPARE(entry->visitsText, QStringLiteral("*"));
    QCOMPARE(entry->platesText, QStringLiteral("*"));
    QCOMPARE(list.find(0, 501, false), entry);
}

void tst_NeedList::newestEntryRules()
{
    NeedList list;
    QVERIFY(list.add(1, QStringLiteral("1-3"), QStringLiteral("2"), false));
    QVERIFY(list.add(0, QStringLiteral("2"), QStringLiteral("2,4"), false));
    QCOMPARE(list.find(2, 2, false)->action, 0);
    QCOMPARE(list.find(1, 2, false)->action, 1);
    QVERIFY(!list.find(1, 4, false));
}

void tst_NeedList::pendingEntriesWaitForTheSave()
{
    NeedList list;
    QVERIFY(list.add(1, QStringLiteral("1"), QStringLiteral("2"), false));
    list.setChanged(false);
    QVERIFY(list.add(0, QStringLiteral("1"), QStringLiteral("2"), true));
    QCOMPARE(list.find(1, 2, false)->action, 1);
    QCOMPARE(list.find(1, 2, true)->action, 0);
    QVERIFY(!list.isChanged());

    list.discardPending();
    QCOMPARE(list.find(1, 2, true)->action, 1);
    QVERIFY(!list.isChanged());

    QVERIFY(list.add(3, QStringLiteral("1"), QStringLiteral("2"), true));
    list.commitPending();
    QVERIFY(list.pendingEntries.isEmpty());
    QCOMPARE(list.find(1, 2, false)->action, 3);
    QVERIFY(list.isChanged());
}

void tst_NeedList::deferredEntryWaitsForActivation()
{
    NeedList list;
    QVERIFY(list.addPageMark(QStringLiteral("10"), QStringLiteral("3"), false, true));
    QVERIFY(!list.find(10, 3, true));
    list.activate(10, 3);
    QVERIFY(list.find(10, 3, false));
    QCOMPARE(list.find(10, 3, false)->action, 99);
}

void tst_NeedList::changedNeedsCommittedEntries()
{
    NeedList list;
    list.setChanged(true);
    QVERIFY(!list.isChanged());
    QVERIFY(list.add(2, QStringLiteral("1"), QStringLiteral("3"), false));
    QVERIFY(list.isChanged());
    list.clear();
    QVERIFY(!list.isChanged());
    QCOMPARE(list.count(), 0);
}

QTEST_GUILESS_MAIN(tst_NeedList)
#include "tst_needlist.moc"
