#include "widgets/useritemdelegate.h"

#include "widgets/itemglyphs.h"
#include "widgets/zttreewidgetitem.h"


UserItemDelegate::UserItemDelegate(QObject *parent)
    : ZTitemDelegate(parent, false)
{
}

void UserItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintWithGlyph(painter, option, index, [](QPainter *p, const QRect &r, const ZTtreeWidgetItem &item) {
        paintUserGlyph(p, QRect(r.x() + 1, r.y() + 1, 22, 22), item.value().toInt() != 0);
    });
}

#include "moc_useritemdelegate.cpp"
