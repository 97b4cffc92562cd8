#include "widgets/useritemdelegate.h"

#include "widgets/itemglyphs.h"
#include "widgets/zttreewidgetitem.h"

#include <QPainter>

UserItemDelegate::UserItemDelegate(QObject *parent)
    : ZTitemDelegate(parent, false)
{
}

void UserItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    ZTitemDelegate::paint(painter, option, index);
    QRect r;
    const auto *item = dynamic_cast<const ZTtreeWidgetItem *>(treeItem(option, index, &r));
    if (!item)
        return;
    painter->save();
    paintUserGlyph(painter, QRect(r.x() + 1, r.y() + 1, 22, 22), item->value().toInt() != 0);
    painter->restore();
}

#include "moc_useritemdelegate.cpp"
