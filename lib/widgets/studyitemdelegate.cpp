#include "widgets/studyitemdelegate.h"

#include "net/localdb.h"
#include "widgets/itemglyphs.h"
#include "widgets/zttreewidgetitem.h"

#include <QPainter>

StudyItemDelegate::StudyItemDelegate(QObject *parent)
    : ZTitemDelegate(parent, false)
{
}

void StudyItemDelegate::setCache(LocalDB *cache)
{
    m_cache = cache;
}

void StudyItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    ZTitemDelegate::paint(painter, option, index);
    QRect r;
    QTreeWidgetItem *item = treeItem(option, index, &r);
    if (!item)
        return;
    const int study = item->text(0).toInt();
    const auto *ztItem = dynamic_cast<const ZTtreeWidgetItem *>(item);
    const int state = ztItem ? ztItem->value().toInt() : 0;
    QPixmap logo;
    if (m_cache) {
        const QPixmap cached = m_cache->logoPixmap(study);
        if (!cached.isNull())
            logo = cached;
    }
    painter->save();
    paintStudyCardSmall(painter, QRect(r.x() + 5, r.y() + 3, 16, 17), state, logo);
    painter->restore();
}

#include "moc_studyitemdelegate.cpp"
