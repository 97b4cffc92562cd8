#include "modalanswerer.h"
#include "widgets/lookform.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

// The lookup picker: entry lines, the order of sorts, the values it gives for
// single and multiple selections, and its keys.
class TestLookForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesAndNumberColumn();
    void sortOrders_data();
    void sortOrders();
    void valuesOfRows();
    void oneValuePerSelectedRow();
    void rangesMayKeepTheDialogOpen();
    void keys_data();
    void keys();
    void columnTitles();
};

namespace {

QTableWidget *table(LookForm &form)
{
    return form.findChild<QTableWidget *>(QStringLiteral("lookList"));
}

QStringList shownOrder(LookForm &form, int column = 0)
{
    QStringList order;
    for (int row = 0; row < table(form)->rowCount(); ++row)
        order.append(table(form)->item(row, column)->text());
    return order;
}

QPushButton *button(LookForm &form, QDialogButtonBox::StandardButton which)
{
    return form.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
}

} // namespace

void TestLookForm::entriesAndNumberColumn()
{
    LookForm form;
    form.setEntries({QStringLiteral("10 - Visit ten - late"), QStringLiteral("2 - Visit two"), QString()});
    QCOMPARE(table(form)->rowCount(), 2);
    QVERIFY(!table(form)->isColumnHidden(0));
    QVERIFY(table(form)->isColumnHidden(2) && table(form)->isColumnHidden(3));
    QCOMPARE(table(form)->item(0, 1)->text(), QStringLiteral("Visit ten - late")); // split at the first " - "
    QCOMPARE(table(form)->item(0, 2)->text(), QStringLiteral("000000000010"));
    QCOMPARE(table(form)->item(1, 3)->text(), QStringLiteral("0000000001"));
    QCOMPARE(table(form)->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The first line decides: without " - " the number column stays hidden.
    LookForm names;
    names.setEntries({QStringLiteral("Pending"), QStringLiteral("3 - Final")});
    QVERIFY(table(names)->isColumnHidden(0));
    table(names)->setCurrentCell(1, 1);
    QCOMPARE(names.currentValue(), QStringLiteral("Final"));

    names.clearEntries();
    QCOMPARE(table(names)->rowCount(), 0);
    names.addEntry(QStringLiteral("4 - Plate four"));
    QCOMPARE(table(names)->item(0, 3)->text(), QStringLiteral("0000000000"));
}

void TestLookForm::sortOrders_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("order");

    // The number column sorts by its padded key as text, by UTF-16 code units.
    QTest::newRow("sorted at setting, ascending") << QList<int>{} << false << QStringList{"2", "10", "1-3"};
    QTest::newRow("first click descends") << QList<int>{0} << false << QStringList{"1-3", "10", "2"};
    QTest::newRow("second click ascends") << QList<int>{0, 0} << false << QStringList{"2", "10", "1-3"};
    QTest::newRow("name column, descending") << QList<int>{1} << false << QStringList{"1-3", "2", "10"};
    QTest::newRow("shift twice: order of adding") << QList<int>{1, 1} << true << QStringList{"10", "1-3", "2"};
}

void TestLookForm::sortOrders()
{
    QFETCH(QList<int>, clicks);
    QFETCH(bool, shift);
    QFETCH(QStringList, order);
    LookForm form;
    form.setEntries({QStringLiteral("10 - a ten"), QStringLiteral("1-3 - c first three"), QStringLiteral("2 - b two")},
                    true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QHeaderView *header = table(form)->horizontalHeader();
    for (const int column : clicks) {
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, middle);
        QTest::qWait(QApplication::doubleClickInterval() + 10); // two clicks, not a double click
    }
    QCOMPARE(shownOrder(form), order);
}

void TestLookForm::valuesOfRows()
{
    LookForm form;
    form.setEntries({QStringLiteral("012 - Visit twelve"), QStringLiteral("0 - Baseline"), QStringLiteral("1~3 - Range")});
    table(form)->setCurrentCell(0, 1);
    QCOMPARE(form.currentValue(), QStringLiteral("012 - Visit twelve"));
    table(form)->selectRow(0);
    QCOMPARE(form.selectedValues(), QStringLiteral("12"));
    table(form)->selectRow(1);
    QCOMPARE(form.selectedValues(), QStringLiteral("0"));
    table(form)->clearSelection();
    QCOMPARE(form.selectedValues(), QString());
}

void TestLookForm::oneValuePerSelectedRow()
{
    LookForm form(nullptr, true);
    form.setEntries({QStringLiteral("1 - One"), QStringLiteral("2 - Two"), QStringLiteral("3 - Three")});
    table(form)->setSelectionBehavior(QAbstractItemView::SelectItems);
    table(form)->clearSelection();
    for (int column = 0; column < 3; ++column)
        table(form)->item(2, column)->setSelected(true);
    table(form)->item(0, 1)->setSelected(true);
    QCOMPARE(form.selectedValues().split(QLatin1Char(',')).size(), 2);
    QSignalSpy values(&form, &LookForm::ValueSelected);
    form.slotApply();
    QCOMPARE(values.count(), 1);
    QVERIFY(values.first().first().toString() == QStringLiteral("3,1")
            || values.first().first().toString() == QStringLiteral("1,3"));
}

void TestLookForm::rangesMayKeepTheDialogOpen()
{
    LookForm form;
    form.closeOnRange = false;
    form.setEntries({QStringLiteral("1-3 - Visits one to three"), QStringLiteral("2 - Visit two")});
    QSignalSpy values(&form, &LookForm::ValueSelected);
    form.show();
    table(form)->setCurrentCell(0, 1);
    form.slotApply();
    QCOMPARE(values.last().first().toString(), QStringLiteral("1-3 - Visits one to three"));
    QVERIFY(form.isVisible());
    table(form)->setCurrentCell(1, 1);
    form.slotApply();
    QCOMPARE(values.last().first().toString(), QStringLiteral("2 - Visit two"));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestLookForm::keys_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("values");

    QTest::newRow("Return on Cancel rejects") << "cancel" << int(Qt::Key_Return) << int(QDialog::Rejected) << 0;
    QTest::newRow("Space on Cancel rejects") << "cancel" << int(Qt::Key_Space) << int(QDialog::Rejected) << 0;
    QTest::newRow("Space on OK applies") << "ok" << int(Qt::Key_Space) << int(QDialog::Accepted) << 1;
    QTest::newRow("Enter on the table applies") << "table" << int(Qt::Key_Enter) << int(QDialog::Accepted) << 1;
}

void TestLookForm::keys()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(int, values);
    LookForm form;
    form.setEntries({QStringLiteral("1 - One")});
    QSignalSpy selected(&form, &LookForm::ValueSelected);
    ModalAnswerer answer([&](QDialog *) {
        QWidget *widget = target == QLatin1String("cancel") ? static_cast<QWidget *>(button(form, QDialogButtonBox::Cancel))
                        : target == QLatin1String("ok")     ? static_cast<QWidget *>(button(form, QDialogButtonBox::Ok))
                                                            : static_cast<QWidget *>(table(form));
        // Space on the table does nothing: the dialog stays.
        QTest::keyClick(table(form), Qt::Key_Space);
        QTest::keyClick(widget, Qt::Key(key));
    });
    QCOMPARE(form.exec(), result);
    QCOMPARE(selected.count(), values);
    if (values)
        QCOMPARE(selected.first().first().toString(), QStringLiteral("1 - One"));
}

void TestLookForm::columnTitles()
{
    LookForm form;
    form.setColumnTitles({QStringLiteral("Plate"), QStringLiteral("Description")});
    QCOMPARE(table(form)->horizontalHeaderItem(0)->text(), QStringLiteral("Plate"));
    QCOMPARE(table(form)->horizontalHeaderItem(1)->text(), QStringLiteral("Description"));
    QCOMPARE(table(form)->horizontalHeaderItem(2)->text(), QStringLiteral("ID string"));
    form.setColumnTitles({"a", "b", "c", "d", "e"});
    QCOMPARE(table(form)->horizontalHeaderItem(3)->text(), QStringLiteral("d"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Lookup Table"));
}

QTEST_MAIN(TestLookForm)
#include "tst_lookform.moc"
