#include "widgets/glyphshapes.h"

#include <QPainter>
#include <QPainterPath>

void addShoulderOutline(QPainterPath &path, const QRectF &s)
{
    path.moveTo(s.right(), s.bottom());
    path.lineTo(s.right(), s.center().y());
    path.arcTo(s, 0, 180);
    path.lineTo(s.left(), s.bottom());
    path.closeSubpath();
}

void paintExpansionBadge(QPainter *painter, const QRectF &circle, const QColor &colour)
{
    QPainterPath disc;
    disc.addEllipse(circle);
    painter->fillPath(disc, Qt::white);

    const QRectF inner = circle.adjusted(1, 1, -1, -1);
    const qreal ix = inner.x(), iy = inner.y(), iw = inner.width(), ih = inner.height();
    QPainterPath mark;
    mark.setFillRule(Qt::OddEvenFill); // the triangle stays white
    mark.addEllipse(inner);
    mark.moveTo(ix + 2, iy + 3);
    mark.lineTo(ix + iw - 2, iy + 3);
    mark.lineTo(ix + int(iw) / 2, iy + ih - 1);
    mark.closeSubpath();
    painter->fillPath(mark, colour);
}
