#pragma once

#include <QTreeWidget>

class ZTitemDelegate;
class ZTtreeWidgetItem;

// The tree and list widget of the desktop programs. It never changes its own
// current item, selection or expansion in answer to the mouse or the arrow
// keys: it announces the wish (AboutToChange, AboutToExpand, AboutToCollapse)
// and the owning view decides and calls selectItem() or setTreeItemExpanded().
// It draws its own rows (tag colours, the opened entry's highlight, a teal
// frame round the selected row, alternating colours over visible rows) and a
// focus frame round the whole widget. Rows sort only through its operations.
class ZTtreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ZTtreeWidget(QWidget *parent = nullptr, bool topAlignedIcons = false);
    ~ZTtreeWidget() override;

    virtual void setHeaderSortable(bool on);
    virtual bool isHeaderSortable() const;
    virtual void sortItems(int column, Qt::SortOrder order);
    // The column of the last sort; ZTtreeWidgetItem orders by it.
    virtual int sortColumn() const;

    // Makes the item current (null: no current item) and repaints.
    void selectItem(QTreeWidgetItem *item);
    void setItemSelected(QTreeWidgetItem *item, bool on);
    bool isItemExpanded(const QTreeWidgetItem *item) const;
    bool isItemHidden(const QTreeWidgetItem *item) const;
    bool isItemSelected(const QTreeWidgetItem *item) const;
    // The number of ancestors; -1 for no item.
    int itemLevel(const QTreeWidgetItem *item) const;
    void setRowHeight(int pixels);
    Qt::SortOrder sortOrder() const;
    // The item of an index of this tree, for delegates.
    QTreeWidgetItem *itemOfIndex(const QModelIndex &index) const;

signals:
    void AboutToChange(QTreeWidgetItem *item);
    void AboutToExpand(QTreeWidgetItem *item);
    void AboutToCollapse(QTreeWidgetItem *item);
    void ReturnPressed(QTreeWidgetItem *item);
    void DoubleClicked(QTreeWidgetItem *item, int column);
    void PageUpPressed();
    void PageDownPressed();

public slots:
    void sortColumnChanged(int logicalIndex);
    virtual void sortByColumn(int column, Qt::SortOrder order);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    bool filterKey(QKeyEvent *event);
    void announceChange(QTreeWidgetItem *item);

    bool m_headerSortable = true;
    bool m_ascending = true;
    int m_sortColumn = 0;
};

// Tree helpers that do nothing for a null item.
void setTreeItemExpanded(QTreeWidgetItem *item, bool on);
void setTreeItemHidden(QTreeWidgetItem *item, bool on);
void setTreeItemText(QTreeWidgetItem *item, int column, const QString &text, bool alignTop);
// Sorts items not yet in a tree by a column's text, ascending, by UTF-16 code units.
void sortItemList(QList<QTreeWidgetItem *> &items, int column);
// Breaks the text into lines of about width characters: at the last blank in
// the last third of a line, else in the middle of a long word.
QString wrapText(QString text, int width);
