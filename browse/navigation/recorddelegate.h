#pragma once

#include "widgets/statuspainter.h"
#include "widgets/ztitemdelegate.h"

// Paints a record tree row and, at its left, the status glyph of the item: the
// group glyph for a site, the person glyph for a subject, and for visits and
// pages a circle (optional), square (required) or diamond (unexpected), marked
// for open and done task records.
class RecordDelegate : public ZTitemDelegate, private StatusPainter
{
    Q_OBJECT

public:
    explicit RecordDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
