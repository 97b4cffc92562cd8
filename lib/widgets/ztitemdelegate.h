#pragma once

#include <QItemDelegate>

class QTreeWidgetItem;

// The cell painter of ZTtreeWidget: rows at least the row height high (18
// pixels unless set) and, when asked, icons aligned to the top of the cell.
class ZTitemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit ZTitemDelegate(QObject *parent = nullptr, bool topAlignedIcons = false);

    void setRowHeight(int pixels) { m_rowHeight = pixels; }
    int rowHeight() const { return m_rowHeight; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // The tree item of an index painted in a ZTtreeWidget, and its rectangle;
    // null when the index is not column 0 of a tree's item.
    QTreeWidgetItem *treeItem(const QStyleOptionViewItem &option, const QModelIndex &index, QRect *rect) const;

private:
    bool m_topAlignedIcons;
    int m_rowHeight = 18;
};
