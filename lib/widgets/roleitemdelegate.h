#pragma once

#include "widgets/ztitemdelegate.h"

// The role tree's cells, with a padlock: locked when the item's value is set.
class RoleItemDelegate : public ZTitemDelegate
{
    Q_OBJECT

public:
    explicit RoleItemDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
