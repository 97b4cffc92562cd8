// The study chooser: its model, the card grid and the table with their badges,
// sorting, shared selection and the requests to open a study.
#include "login/studylist.h"
#include "login/studymodel.h"
#include "login/studytable.h"
#include "login/studyview.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

class tst_StudyChooser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modelAnswersForBothViews();
    void badgesAndToolTips_data();
    void badgesAndToolTips();
    void sortingFlipsOneDirectionForAllColumns();
    void sortKeepsTheCurrentStudyQuietly();
    void oneStudyIsNotSorted();
    void selectionIsSharedBetweenViews();
    void openRequests();
    void selectStudy();
    void emptyListShowsNoStudy();
    void viewsPaintCards();

private:
    StudyView *view = nullptr;
    StudyModel *model() const { return view->studyModel(); }
    StudyTable *table() const { return view->studyTable(); }
    StudyList *list() const { return view->studyList(); }
};

void tst_StudyChooser::init()
{
    view = new StudyView;
    view->resize(600, 400);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    model()->setStudies({"003|beta|available", "001|Alpha|not available:closed", "002|Zeta|available (restricted):b:a",
                         "010|alpha|available"});
}

void tst_StudyChooser::cleanup()
{
    delete view;
}

void tst_StudyChooser::modelAnswersForBothViews()
{
    QCOMPARE(model()->rowCount(), 4);
    QCOMPARE(model()->columnCount(), 3);
    QVERIFY(model()->isIconMode());
    const QModelIndex first = model()->index(0, 0);
    QCOMPARE(first.data().toString(), QStringLiteral("beta"));
    QCOMPARE(first.data(Qt::DecorationRole).value<QPixmap>().size(), QSize(64, 64));
    QCOMPARE(first.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(!model()->index(4, 0).isValid());
    QVERIFY(!model()->parent(first).isValid());
    QCOMPARE(model()->rowCount(first), 0);
    QVERIFY(model()->flags(model()->index(1, 0)) & Qt::ItemIsSelectable); // whatever its status

    model()->setIconMode(false);
    QCOMPARE(model()->index(3, 0).data().toInt(), 10); // the number without leading zeros
    QCOMPARE(model()->index(3, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(model()->index(1, 2).data().toString(), QStringLiteral("not available:closed"));
    QVERIFY(!model()->index(0, 0).data(Qt::DecorationRole).isValid());
    QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
    QCOMPARE(model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Status"));
    QCOMPARE(model()->headerData(0, Qt::Vertical).toString(), QString());
    QCOMPARE(model()->headerData(0, Qt::Vertical, Qt::DecorationRole).value<QPixmap>().size(), QSize(22, 22));
}

void tst_StudyChooser::badgesAndToolTips_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("available: name alone") << 0 << "beta";
    QTest::newRow("not available: name and status") << 1 << "Alpha\nnot available:closed";
    QTest::newRow("restricted: name and status") << 2 << "Zeta\navailable (restricted):b:a";
}

void tst_StudyChooser::badgesAndToolTips()
{
    QFETCH(int, row);
    QFETCH(QString, toolTip);
    QCOMPARE(model()->index(row, 0).data(Qt::ToolTipRole).toString(), toolTip);
}

void tst_StudyChooser::sortingFlipsOneDirectionForAllColumns()
{
    const auto names = [this] {
        QStringList out;
        for (int row = 0; row < model()->rowCount(); ++row)
            out << model()->item(row)->name;
        return out;
    };
    QSignalSpy layout(model(), &QAbstractItemModel::layoutChanged);
    QVERIFY(table()->sortsDescending());
    view->slotSortId();
    QCOMPARE(names(), QStringList({"alpha", "beta", "Zeta", "Alpha"}));
    view->slotSortName(); // ascending now, by UTF-16 code units
    QCOMPARE(names(), QStringList({"Alpha", "Zeta", "alpha", "beta"}));
    view->slotSortStatus();
    QCOMPARE(model()->item(0)->status, QStringLiteral("not available:closed"));
    QCOMPARE(layout.count(), 3);
    // A new list keeps the direction.
    model()->setStudies({"2|b|available", "1|a|available"});
    view->slotSortId();
    QCOMPARE(names(), QStringList({"a", "b"}));
}

void tst_StudyChooser::sortKeepsTheCurrentStudyQuietly()
{
    table()->selectRow(2); // Zeta
    QSignalSpy selected(table(), &StudyTable::StudySelected);
    view->slotSortName();
    QCOMPARE(table()->currentItem()->name, QStringLiteral("Zeta"));
    QCOMPARE(selected.count(), 0);
}

void tst_StudyChooser::oneStudyIsNotSorted()
{
    model()->setStudies({"5|only|available"});
    QSignalSpy layout(model(), &QAbstractItemModel::layoutChanged);
    const bool before = table()->sortsDescending();
    view->slotSortId();
    QCOMPARE(layout.count(), 0);
    QCOMPARE(table()->sortsDescending(), !before);
}

void tst_StudyChooser::selectionIsSharedBetweenViews()
{
    list()->setCurrentIndex(model()->index(3, 0));
    view->slotShowListView(true);
    QVERIFY(table()->isVisible());
    QVERIFY(!list()->isVisible());
    QVERIFY(!model()->isIconMode());
    QCOMPARE(table()->currentItem()->number, 10);
    table()->selectRow(1);
    view->slotShowIconView(true);
    QVERIFY(list()->isVisible());
    QCOMPARE(list()->currentIndex().row(), 1);
    QVERIFY(view->iconButton()->isChecked());
    QVERIFY(!view->listButton()->isChecked());
}

void tst_StudyChooser::openRequests()
{
    QSignalSpy fromList(list(), &StudyList::OpenStudy);
    QSignalSpy fromTable(table(), &StudyTable::OpenStudy);
    QSignalSpy selected(table(), &StudyTable::StudySelected);
    list()->setCurrentIndex(model()->index(1, 0));
    list()->setFocus();
    // Return both activates the item and is seen on its release; the login window
    // ignores a second request for the study it is opening.
    QTest::keyClick(list(), Qt::Key_Return);
    QVERIFY(fromList.count() >= 1);
    for (const QList<QVariant> &request : fromList)
        QCOMPARE(request.first().value<StudyItem *>()->name, QStringLiteral("Alpha"));
    QVERIFY(selected.count() >= 1);
    view->slotShowListView(true);
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Enter);
    QVERIFY(fromTable.count() >= 1);
    for (const QList<QVariant> &request : fromTable)
        QCOMPARE(request.first().value<StudyItem *>()->name, QStringLiteral("Alpha"));
}

void tst_StudyChooser::selectStudy()
{
    table()->selectRow(2);
    table()->selectStudy(3); // in the first row: no change
    QCOMPARE(table()->currentItem()->number, 2);
    table()->selectStudy(99);
    QCOMPARE(table()->currentItem()->number, 2);
    table()->selectStudy(10);
    QCOMPARE(table()->currentItem()->number, 10);
}

void tst_StudyChooser::emptyListShowsNoStudy()
{
    model()->setStudies({});
    QCOMPARE(table()->studyCount(), 0);
    QCOMPARE(table()->currentItem(), nullptr);
    view->slotShowListView(true);
    QVERIFY(table()->horizontalHeader()->isHidden());
    QVERIFY(table()->verticalHeader()->isHidden());
    const QImage picture = table()->grab().toImage();
    QVERIFY(!picture.isNull());
    model()->setStudies({"1|a|available"});
    QVERIFY(!table()->horizontalHeader()->isHidden());
}

void tst_StudyChooser::viewsPaintCards()
{
    // The cards differ by badge: an available, a closed and a restricted study do not look alike.
    model()->setStudies({"1|a|available"});
    const QImage available = list()->grab().toImage();
    model()->setStudies({"1|a|not available:closed"});
    const QImage closed = list()->grab().toImage();
    model()->setStudies({"1|a|available (restricted):x:y"});
    const QImage restricted = list()->grab().toImage();
    QVERIFY(available != closed);
    QVERIFY(closed != restricted);
    QVERIFY(available != restricted);
}

QTEST_MAIN(tst_StudyChooser)
#include "tst_studychooser.moc"
