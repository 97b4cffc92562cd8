#include "widgets/ztitemdelegate.h"

#include "widgets/zttreewidget.h"
#include "widgets/zttreewidgetitem.h"

#include <QPainter>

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

void ZTitemDelegate::paintWithGlyph(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                    const Glyph &glyph) const
{
    ZTitemDelegate::paint(painter, option, index);
    const auto *tree = qobject_cast<const ZTtreeWidget *>(option.widget);
    if (!tree || !index.isValid() || index.column() != 0)
        return;
    const auto *item = dynamic_cast<const ZTtreeWidgetItem *>(tree->itemOfIndex(index));
    if (!item)
        return;
    painter->save();
    glyph(painter, tree->visualItemRect(item), *item);
    painter->restore();
}

#include "moc_ztitemdelegate.cpp"
