#include "fields/luttable.h"

#include "fields/lutmodel.h"
#include "model/lutdata.h"

#include <QHeaderView>

namespace {

// Row heights are left to the view for long tables.
const int kRowsSized = 2000;

} // namespace

LutTable::LutTable(QWidget *parent)
    : QTableView(parent), m_model(new LutModel(this))
{
    setModel(m_model);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &LutTable::slotCurrentRowChanged);
}

LutData *LutTable::lutData() const
{
    return m_model->lutData();
}

void LutTable::setLutData(LutData *table)
{
    m_model->setLutData(table);
    resizeRowsToContents();
    if (table && table->rowCount() > 0)
        selectRow(0);
    viewport()->update();
}

void LutTable::refreshRows()
{
    m_model->refresh();
}

void LutTable::clearFilter()
{
    if (LutData *table = lutData())
        table->resetFilter();
    refreshRows();
}

void LutTable::resizeColumnToContents(int column)
{
    const LutData *table = lutData();
    if (!table || table->columnCount() <= 1)
        return;
    if (column == 0)
        setColumnWidth(0, table->acronymWidth() * 6 + 20);
    else
        QTableView::resizeColumnToContents(column);
}

void LutTable::resizeColumnsToContents()
{
    const LutData *table = lutData();
    for (int column = 0; table && column < table->columnCount(); ++column)
        resizeColumnToContents(column);
}

void LutTable::resizeRowToContents(int)
{
}

void LutTable::resizeRowsToContents()
{
    const LutData *table = lutData();
    if (!table || table->rowCount() > kRowsSized)
        return;
    for (int row = 0; row < table->rowCount(); ++row)
        setRowHeight(row, 22);
}

void LutTable::selectRow(int row)
{
    QTableView::selectRow(row);
    Q_EMIT CurrentRowChanged();
}

void LutTable::slotCurrentRowChanged()
{
    const LutData *table = lutData();
    if (table && table->rowCount() > 0)
        Q_EMIT CurrentRowChanged();
}

#include "moc_luttable.cpp"
