#pragma once

#include "widgets/ztitemdelegate.h"

#include <QPointer>

class LocalDB;

// The study tree's cells, with the small study card (its logo from the local
// cache, or the plain card) and the study's availability badge.
class StudyItemDelegate : public ZTitemDelegate
{
    Q_OBJECT

public:
    explicit StudyItemDelegate(QObject *parent = nullptr);

    // The cache of study logos; not owned.
    void setCache(LocalDB *cache);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<LocalDB> m_cache;
};
