#include "widgets/dndtablewidget.h"

#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

// The drag-and-drop table, driven with the drop events a drag would deliver.
class TestDndTableWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragOverOnlyFreeSlots_data();
    void dragOverOnlyFreeSlots();
    void dropFillsFreeSlotsBelow();
    void dropBetweenTablesLeavesAFreeSlot();
    void numberedTableSendsValuesHome();
    void swapChecksItsRows();
    void colouredCurrentCellKeepsItsColour();
};

namespace {

// The drop rules of a table, as a drag from another table would meet them.
class DropTarget : public DndTableWidget
{
public:
    using DndTableWidget::DndTableWidget;
    using DndTableWidget::canDropAt;
    using DndTableWidget::dropFrom;
};

// A table of one slot column: each text a value, an empty text a free slot.
void fillSlots(DndTableWidget &table, const QStringList &cells)
{
    table.setColumnCount(2);
    table.setRowCount(int(cells.size()));
    table.setDndColumn(1);
    for (int row = 0; row < cells.size(); ++row) {
        table.setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        table.setItem(row, 1, new QTableWidgetItem(cells.at(row)));
    }
    table.resize(300, 400);
    table.show();
}

QStringList slotsOf(const DndTableWidget &table)
{
    QStringList cells;
    for (int row = 0; row < table.rowCount(); ++row)
        cells.append(table.item(row, 1)->text());
    return cells;
}

QPoint cellCentre(const DndTableWidget &table, int row, int column)
{
    return table.visualItemRect(table.item(row, column)).center();
}

bool dropAt(DndTableWidget &target, DndTableWidget &source, int row, int column)
{
    return static_cast<DropTarget &>(target).dropFrom(&source, QPointF(cellCentre(target, row, column)));
}

void selectRows(DndTableWidget &table, const QList<int> &rows)
{
    table.clearSelection();
    for (const int row : rows)
        table.item(row, 1)->setSelected(true);
}

} // namespace

void TestDndTableWidget::dragOverOnlyFreeSlots_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("free slot") << 2 << 1 << true;
    QTest::newRow("filled cell") << 0 << 1 << false;
    QTest::newRow("free row, other column") << 2 << 0 << false;
}

void TestDndTableWidget::dragOverOnlyFreeSlots()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, accepted);
    DropTarget table;
    fillSlots(table, {QStringLiteral("a"), QStringLiteral("b"), QString()});
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    DndTableWidget other;
    QCOMPARE(table.canDropAt(&other, QPointF(cellCentre(table, row, column))), accepted);
    QObject notATable;
    QVERIFY(!table.canDropAt(&notATable, QPointF(cellCentre(table, 2, 1))));
    // A drag without a source (from outside the program) is refused.
    QMimeData data;
    QDragMoveEvent move(cellCentre(table, 2, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &move);
    QVERIFY(!move.isAccepted());
}

void TestDndTableWidget::dropFillsFreeSlotsBelow()
{
    DropTarget table;
    fillSlots(table, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(), QStringLiteral("x"),
                      QString()});
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.setCurrentCell(0, 1);
    selectRows(table, {0, 1, 2});
    QCOMPARE(table.dndItems().size(), 3);
    QSignalSpy dropped(&table, &DndTableWidget::DropAccepted);
    // Three values onto the free slot in row 3: they fill 3 and 5; the third finds no slot below.
    QVERIFY(dropAt(table, table, 3, 1));
    QCOMPARE(slotsOf(table), (QStringList{"", "", "c", "a", "x", "b"}));
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.first().at(0).toInt(), 5);
    // Dropping onto a filled cell is refused.
    selectRows(table, {2});
    QVERIFY(!dropAt(table, table, 4, 1));
    QCOMPARE(slotsOf(table), (QStringList{"", "", "c", "a", "x", "b"}));
}

void TestDndTableWidget::dropBetweenTablesLeavesAFreeSlot()
{
    DndTableWidget source;
    fillSlots(source, {QStringLiteral("one"), QStringLiteral("two")});
    DropTarget target;
    fillSlots(target, {QString(), QString(), QString()});
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    target.setCurrentCell(0, 1);
    selectRows(source, {1});
    QVERIFY(dropAt(target, source, 1, 1));
    QCOMPARE(slotsOf(target), (QStringList{"", "two", ""}));
    QCOMPARE(slotsOf(source), (QStringList{"one", ""}));
    QVERIFY(source.selectedItems().isEmpty());
    QCOMPARE(target.currentRow(), 1);
}

void TestDndTableWidget::numberedTableSendsValuesHome()
{
    DndTableWidget source;
    fillSlots(source, {QStringLiteral("3-Weight"), QStringLiteral("x-No number")});
    DropTarget numbered(true);
    fillSlots(numbered, {QString(), QString(), QString(), QString()});
    QVERIFY(QTest::qWaitForWindowExposed(&numbered));
    numbered.setCurrentCell(0, 1);
    selectRows(source, {0});
    // Dropped anywhere, "3-..." returns to row 2; the row it first landed in is free again.
    QVERIFY(dropAt(numbered, source, 3, 1));
    QCOMPARE(slotsOf(numbered), (QStringList{"", "", "3-Weight", ""}));
    // Without a number before "-", the value stays in the first free slot from the top.
    selectRows(source, {1});
    QVERIFY(dropAt(numbered, source, 3, 1));
    QCOMPARE(slotsOf(numbered), (QStringList{"x-No number", "", "3-Weight", ""}));
    // A numbered table refuses drops from itself.
    selectRows(numbered, {0});
    QVERIFY(!dropAt(numbered, numbered, 1, 1));
}

void TestDndTableWidget::swapChecksItsRows()
{
    DndTableWidget table;
    fillSlots(table, {QStringLiteral("a"), QStringLiteral("b")});
    swapTableCells(&table, 0, 1, 1);
    QCOMPARE(slotsOf(table), (QStringList{"b", "a"}));
    swapTableCells(&table, 0, 0, 1);
    swapTableCells(&table, 0, 5, 1);
    swapTableCells(&table, 0, 1, 7);
    swapTableCells(nullptr, 0, 1, 1);
    QCOMPARE(slotsOf(table), (QStringList{"b", "a"}));
}

void TestDndTableWidget::colouredCurrentCellKeepsItsColour()
{
    DndTableWidget table;
    fillSlots(table, {QStringLiteral("value"), QString()});
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.item(0, 1)->setBackground(QColor(0, 128, 0));
    table.selectCell(0, 1);
    const QRect cell = table.visualItemRect(table.item(0, 1));
    const QImage image = table.viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(cell.right() - 4, cell.top() + 3), QColor(0, 128, 0));
}

QTEST_MAIN(TestDndTableWidget)
#include "tst_dndtablewidget.moc"
