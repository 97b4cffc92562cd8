#include "widgets/glyphshapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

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

QPainterPath paintLightButtonFace(QPainter *painter, const QWidget *button, bool pressed, bool hovered)
{
    const QRectF rect = button->rect();
    const QPalette &palette = button->palette();
    const bool enabled = button->isEnabled();
    QPainterPath outer;
    outer.addRoundedRect(rect, 3, 3);
    QPainterPath inner;
    inner.addRoundedRect(rect.adjusted(1, 1, -1, -1), 2, 2);

    QColor ring = palette.color(QPalette::ButtonText);
    ring.setAlpha(56);
    if (enabled && (button->hasFocus() || hovered || pressed))
        ring = QColor(50, 120, 205);
    QColor plate = palette.color(QPalette::Button);
    plate.setAlpha(252);
    painter->fillPath(outer, ring);
    painter->fillPath(inner, plate);
    if (enabled && hovered)
        painter->fillPath(inner, QColor(226, 237, 248));
    else if (enabled && pressed)
        painter->fillPath(inner, QColor(208, 227, 245));
    return inner;
}
