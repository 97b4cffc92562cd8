#pragma once

#include <QList>
#include <QTableWidget>

// A table whose slot column holds values (items with text) and free slots
// (items with empty text). Filled cells are dragged into free slots, within
// one table or between two; each move leaves a free slot behind. A numbered
// table keeps its values in home rows ("3-..." lives in row 3) and takes drops
// only from other tables.
class DndTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit DndTableWidget(bool numbered = false, QWidget *parent = nullptr);
    ~DndTableWidget() override;

    virtual void clearTable();
    virtual void fitRows();
    virtual void selectCell(int row, int column);
    virtual void selectItem(QTableWidgetItem *item);

    void setDndColumn(int column) { m_dndColumn = column; }
    int dndColumn() const { return m_dndColumn; }
    bool isNumbered() const { return m_numbered; }
    // The selected filled cells of the slot column, in selection order.
    QList<QTableWidgetItem *> dndItems();

signals:
    void DropAccepted(int row, int column);

public slots:
    void slotUpdateDndItems();

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The rules of a drag over and of a drop at a position, for a drag from source.
    bool canDropAt(const QObject *source, const QPointF &position) const;
    bool dropFrom(DndTableWidget *source, const QPointF &position);

private:
    QModelIndex targetOf(const QPointF &position) const;
    bool isFreeSlot(int row) const;
    bool acceptsFrom(const QObject *source) const;

    bool m_numbered;
    int m_dndColumn = 0;
    QList<QTableWidgetItem *> m_dndItems;
};

// Exchanges the items of two different rows in one column inside the table.
void swapTableCells(QTableWidget *table, int rowA, int rowB, int column);
