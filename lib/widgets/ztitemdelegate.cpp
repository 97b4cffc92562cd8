#include "widgets/ztitemdelegate.h"

#include "widgets/zttreewidget.h"

ZTitemDelegate::ZTitemDelegate(QObject *parent, bool topAlignedIcons)
    : QItemDelegate(parent), m_topAlignedIcons(topAlignedIcons)
{
}

void ZTitemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    if (m_topAlignedIcons)
        opt.decorationAlignment = Qt::AlignLeft | Qt::AlignTop;
    QItemDelegate::paint(painter, opt, index);
}

QSize ZTitemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    if (size.isValid() && size.height() < m_rowHeight)
        size.setHeight(m_rowHeight);
    return size;
}

QTreeWidgetItem *ZTitemDelegate::treeItem(const QStyleOptionViewItem &option, const QModelIndex &index,
                                          QRect *rect) const
{
    const auto *tree = qobject_cast<const ZTtreeWidget *>(option.widget);
    if (!tree || !index.isValid() || index.column() != 0)
        return nullptr;
    QTreeWidgetItem *item = tree->itemOfIndex(index);
    if (item && rect)
        *rect = tree->visualItemRect(item);
    return item;
}

#include "moc_ztitemdelegate.cpp"
