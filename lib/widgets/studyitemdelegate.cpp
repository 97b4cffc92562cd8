#include "widgets/studyitemdelegate.h"

#include "net/localdb.h"
#include "widgets/itemglyphs.h"
#include "widgets/zttreewidgetitem.h"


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
    paintWithGlyph(painter, option, index, [this](QPainter *p, const QRect &r, const ZTtreeWidgetItem &item) {
        QPixmap logo;
        if (m_cache) {
            const QPixmap cached = m_cache->logoPixmap(item.text(0).toInt());
            if (!cached.isNull())
                logo = cached;
        }
        paintStudyCardSmall(p, QRect(r.x() + 5, r.y() + 3, 16, 17), item.value().toInt(), logo);
    });
}

#include "moc_studyitemdelegate.cpp"
