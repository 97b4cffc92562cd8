#pragma once

#include <QTableView>

class LutData;
class LutModel;

// The view of one lookup table in the lookup dialog.
class LutTable : public QTableView
{
    Q_OBJECT

public:
    explicit LutTable(QWidget *parent = nullptr);

    // Binds the view to the table (again): the model follows, rows are
    // resized and row 0 selected.
    void setLutData(LutData *table);
    LutData *lutData() const;
    LutModel *lutModel() const { return m_model; }
    // Shows every entry of the table again.
    void clearFilter();
    // The visible rows changed under the model.
    void refreshRows();

Q_SIGNALS:
    void CurrentRowChanged();

public Q_SLOTS:
    virtual void resizeColumnToContents(int column);
    virtual void resizeColumnsToContents();
    virtual void resizeRowToContents(int row);
    virtual void resizeRowsToContents();
    virtual void selectRow(int row);
    void slotCurrentRowChanged();

private:
    LutModel *m_model = nullptr;
};
