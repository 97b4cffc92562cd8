#pragma once

#include "widgets/ztitemdelegate.h"

// The user tree's cells, with the user glyph: green when the item's value is
// set, grey otherwise.
class UserItemDelegate : public ZTitemDelegate
{
    Q_OBJECT

public:
    explicit UserItemDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
