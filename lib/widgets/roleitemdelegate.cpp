#include "widgets/roleitemdelegate.h"

#include "widgets/toolbaricons.h"
#include "widgets/zttreewidgetitem.h"

#include <QPainter>

RoleItemDelegate::RoleItemDelegate(QObject *parent)
    : ZTitemDelegate(parent, false)
{
}

void RoleItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    ZTitemDelegate::paint(painter, option, index);
    QRect r;
    const auto *item = dynamic_cast<const ZTtreeWidgetItem *>(treeItem(option, index, &r));
    if (!item)
        return;
    painter->save();
    paintPadlock(painter, QRect(r.x() + 4, r.y() + 5, 14, 14), QColor(252, 144, 85), item->value().toInt() != 0);
    painter->restore();
}

#include "moc_roleitemdelegate.cpp"
