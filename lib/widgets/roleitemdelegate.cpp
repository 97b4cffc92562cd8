#include "widgets/roleitemdelegate.h"

#include "widgets/toolbaricons.h"
#include "widgets/zttreewidgetitem.h"


RoleItemDelegate::RoleItemDelegate(QObject *parent)
    : ZTitemDelegate(parent, false)
{
}

void RoleItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintWithGlyph(painter, option, index, [](QPainter *p, const QRect &r, const ZTtreeWidgetItem &item) {
        paintPadlock(p, QRect(r.x() + 4, r.y() + 5, 14, 14), QColor(252, 144, 85), item.value().toInt() != 0);
    });
}

#include "moc_roleitemdelegate.cpp"
