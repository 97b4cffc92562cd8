// The query category box and count view on a study's category map: counts
// for codes the map lacks, rows shown and hidden with their counts, sorting,
// checked codes as ranges, and the box's disabled items.
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "recordview/probdatalist.h"
#include "recordview/qcprobbox.h"
#include "recordview/qcprobview.h"

#include <QtTest>

class tst_QcProbView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void countsForCodesTheMapLacks();
    void rowsWithoutQueriesHideAndReturn();
    void sortingByColumns();
    void checkedCodesAsRanges_data();
    void checkedCodesAsRanges();
    void doubleClickAsksForTheQueriesOfACount();
    void boxLeavesOutSystemCodesAndSkipsDisabledItems();

private:
    QList<int> shownCodes(const QcProbView &view) const
    {
        QList<int> codes;
        for (int row = 0; row < view.visibleRowCount(); ++row)
            codes << view.categoryAt(row)->code;
        return codes;
    }

    Study study;
};

void tst_QcProbView::initTestCase()
{
    study.setQueryCategoryMap("1|Missing|1|1\n2|Illegal|1|2\n5|Late|1|3\n21|Missing Page|0|4\n");
}

void tst_QcProbView::countsForCodesTheMapLacks()
{
    QcProbView view;
    view.setStudy(&study);
    QCOMPARE(view.visibleRowCount(), int(study.qcProblemMap()->getCodes(true).size()));
    view.setCounts({{5, QStringLiteral("2|1|0")}, {99, QStringLiteral("0|3|0")}});
    QCOMPARE(view.categoryAt(0)->code, 99);
    QCOMPARE(view.labelAt(0), QStringLiteral("Query Category Code 99"));
    QCOMPARE(view.categoryAt(0)->outstanding, 3);
    const int row5 = shownCodes(view).indexOf(5);
    QCOMPARE(view.categoryAt(row5)->pending, 0);
    QCOMPARE(view.categoryAt(row5)->outstanding, 1);
    QCOMPARE(view.categoryAt(row5)->resolved, 2);
    QCOMPARE(view.countAt(row5), 3);
    // Without counts a code the map lacks loses its row.
    view.setCounts({{5, QStringLiteral("x|1|0")}});
    QVERIFY(!shownCodes(view).contains(99));
    QCOMPARE(view.categoryAt(shownCodes(view).indexOf(5))->resolved, 0);
}

void tst_QcProbView::rowsWithoutQueriesHideAndReturn()
{
    QcProbView view;
    view.setStudy(&study);
    QSignalSpy toggled(&view, &QcProbView::AllQcToggled);
    view.setShowAll(false);
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(view.visibleRowCount(), 0);
    view.setCounts({{2, QStringLiteral("0|0|4")}});
    QCOMPARE(shownCodes(view), QList<int>({2}));
    view.setShowAll(true);
    QVERIFY(view.visibleRowCount() > 1);
}

void tst_QcProbView::sortingByColumns()
{
    QcProbView view;
    view.setStudy(&study);
    view.setCounts({{1, QStringLiteral("1|0|0")}, {2, QStringLiteral("3|0|0")}, {5, QStringLiteral("2|0|0")}});
    view.slotSortByColumn(ProbDataList::ColCount);
    QCOMPARE(shownCodes(view).mid(view.visibleRowCount() - 3), QList<int>({1, 5, 2}));
    view.slotSortByColumn(ProbDataList::ColCount);
    QCOMPARE(shownCodes(view).mid(0, 3), QList<int>({2, 5, 1}));
    // Another column keeps the reversed order.
    view.slotSortByColumn(ProbDataList::ColCode);
    QList<int> descending = study.qcProblemMap()->getCodes(true);
    std::sort(descending.begin(), descending.end(), std::greater<int>());
    QCOMPARE(shownCodes(view), descending);
}

void tst_QcProbView::checkedCodesAsRanges_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("text");
    QTest::newRow("runs and single codes") << QList<int>({1, 2, 3, 5, 9, 10}) << QStringLiteral("1~3,5,9~10");
    QTest::newRow("unsorted with repeats") << QList<int>({4, 1, 2, 2, 3, 7}) << QStringLiteral("1~4,7");
    QTest::newRow("none") << QList<int>() << QString();
}

void tst_QcProbView::checkedCodesAsRanges()
{
    QFETCH(QList<int>, codes);
    QFETCH(QString, text);
    QCOMPARE(QcProbView::codesText(codes), text);
}

void tst_QcProbView::doubleClickAsksForTheQueriesOfACount()
{
    QcProbView view;
    view.setStudy(&study);
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy selected(&view, &QcProbView::ProbCodeSelected);
    const QModelIndex outstanding = view.model()->index(1, ProbDataList::ColOutstanding);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(outstanding).center());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().at(0).toInt(), view.categoryAt(1)->code);
    QCOMPARE(selected.first().at(1).toString(), QStringLiteral("1,2,6"));
    // A press on a row checks it.
    QSignalSpy changed(&view, &QcProbView::ProbCodeSelectionChanged);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(2, 3)).center());
    QCOMPARE(view.checkedCodes(), QList<int>({view.categoryAt(2)->code}));
    QVERIFY(!changed.isEmpty());
}

void tst_QcProbView::boxLeavesOutSystemCodesAndSkipsDisabledItems()
{
    QcProbBox box;
    box.setProblemMap(study.qcProblemMap());
    QVERIFY(box.codes().contains(5));
    QVERIFY(!box.codes().contains(21));
    QCOMPARE(box.codes(), study.qcProblemMap()->getCodes(false));
    box.setCodes({1, 2, 77});
    QCOMPARE(box.itemText(2), QStringLiteral("Query Category Code 77"));
    box.setAvailableCodes({1, 77});
    QCOMPARE(box.currentCode(), 1);
    box.setCurrentIndex(1);
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(box.currentCode(), 77);
    box.setCurrentCode(2);
    QCOMPARE(box.currentCode(), 2);
}

QTEST_MAIN(tst_QcProbView)
#include "tst_qcprobview.moc"
