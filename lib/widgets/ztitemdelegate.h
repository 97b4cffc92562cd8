#pragma once

#include <QItemDelegate>

#include <functional>

class ZTtreeWidgetItem;

// The cell painter of ZTtreeWidget: rows at least the row height high (18
// pixels unless set) and, when asked, icons aligned to the top of the cell.
class ZTitemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit ZTitemDelegate(QObject *parent = nullptr, bool topAlignedIcons = false);

    void setRowHeight(int pixels) { m_rowHeight = pixels; }
    int rowHeight() const { return m_rowHeight; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    using Glyph = std::function<void(QPainter *painter, const QRect &row, const ZTtreeWidgetItem &item)>;
    // Paints the cell and then, once per item of a ZTtreeWidget, the glyph at
    // the left end of the item's row, with the painter saved around it.
    void paintWithGlyph(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                        const Glyph &glyph) const;

private:
    bool m_topAlignedIcons;
    int m_rowHeight = 18;
};
