#include "widgets/toolbaricons.h"

#include "widgets/glyphpen.h"
#include "widgets/glyphshapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

// The frame of a tool-button glyph: its colour and the whole-pixel positions
// that every glyph is placed by.
struct IconFrame
{
    IconFrame(const QRect &rect, bool enabled)
        : x(rect.x()), y(rect.y()), w(rect.width()), h(rect.height()), top(y + 7), bottom(y + h - 7),
          mid(y + 7 + (h - 14) / 2), right(x + w), colour(enabled ? QColor(108, 108, 108) : QColor(192, 192, 192))
    {
    }
    int x, y, w, h, top, bottom, mid, right;
    QColor colour;
};

bool canPaint(QPainter *painter, const QRect &rect)
{
    return painter && rect.isValid();
}

void beginIcon(QPainter *painter, const IconFrame &f)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(glyphPen(f.colour, 1));
    painter->setBrush(f.colour);
}

void finishIcon(QPainter *painter, const QRect &rect, const IconFrame &f, bool framed)
{
    if (!framed)
        return;
    painter->setPen(glyphPen(f.colour, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
}

// The steps every tool-button glyph shares: nothing without a painter or a
// valid rectangle, the glyph's pen and fill, and the frame when asked.
template <typename Glyph>
void paintToolIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed, Glyph glyph)
{
    if (!canPaint(painter, rect))
        return;
    const IconFrame f(rect, enabled);
    beginIcon(painter, f);
    glyph(f);
    finishIcon(painter, rect, f, framed);
}

void fillTriangle(QPainter *painter, QPoint a, QPoint b, QPoint c)
{
    painter->drawPolygon(QPolygon({a, b, c}));
}

// A triangle between two columns: its base on one, its tip on the other.
void paintTriangle(QPainter *painter, const IconFrame &f, int baseX, int tipX)
{
    fillTriangle(painter, QPoint(baseX, f.top), QPoint(tipX, f.mid), QPoint(baseX, f.bottom));
}

// The light plate behind the full-view and magnifier glyphs.
void paintPlate(QPainter *painter, const IconFrame &f)
{
    QPainterPath plate;
    plate.addRoundedRect(QRectF(f.x + 1, f.y + 1, f.w - 2, f.h - 2), 1, 1);
    painter->fillPath(plate, QColor(236, 236, 236));
}

enum class Magnifier { ZoomIn, ZoomOut, Actual };

void paintMagnifier(QPainter *painter, const QRect &rect, bool enabled, bool framed, Magnifier kind)
{
    if (!canPaint(painter, rect))
        return;
    const IconFrame f(rect, enabled);
    painter->save();
    painter->scale(0.9, 0.9);
    painter->translate(1, 1);
    beginIcon(painter, f);
    paintPlate(painter, f);
    const int lx = f.x + 4;
    const int ly = f.y + 4;
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRect(lx, ly, 12, 12));
    painter->drawLine(lx + 14, ly + 14, lx + 11, ly + 11);
    switch (kind) {
    case Magnifier::ZoomIn:
        painter->drawLine(lx + 3, ly + 6, lx + 9, ly + 6);
        painter->drawLine(lx + 6, ly + 3, lx + 6, ly + 9);
        break;
    case Magnifier::ZoomOut:
        painter->drawLine(lx + 3, ly + 6, lx + 9, ly + 6);
        break;
    case Magnifier::Actual:
        painter->drawLine(lx + 6, ly + 3, lx + 6, ly + 9);
        painter->drawLine(lx + 6, ly + 3, lx + 5, ly + 4);
        break;
    }
    if (framed)
        painter->drawRoundedRect(rect, 1, 1);
    painter->restore();
}

// The square (d, c, e, e) at the rectangle's top-left, sized by its height.
struct MarkSquare
{
    explicit MarkSquare(const QRectF &rect) : d(int(rect.x())), c(int(rect.y())), e(int(rect.height())) {}
    int d, c, e;
};

QPixmap blankPixmap(int width, int height, const QColor &background)
{
    QPixmap pixmap(qMax(1, width), qMax(1, height));
    pixmap.fill(background);
    return pixmap;
}

QPixmap pixmapWithTwoStrokes(const QColor &colour, QLine first, QLine second, const QColor &background)
{
    QPixmap pixmap = blankPixmap(16, 16, background);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(glyphPen(colour, 1.5));
    painter.drawLine(first);
    painter.drawLine(second);
    return pixmap;
}

} // namespace

void paintFirstIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        paintTriangle(painter, f, f.right - 6, f.right - 10);
        paintTriangle(painter, f, f.right - 11, f.right - 15);
        painter->drawRect(QRect(f.x + 5, f.top, 1, f.h - 14));
    });
}

void paintLastIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        paintTriangle(painter, f, f.x + 6, f.x + 10);
        paintTriangle(painter, f, f.x + 11, f.x + 15);
        painter->drawRect(QRect(f.right - 6, f.top, 1, f.h - 14));
    });
}

void paintBackwardIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        paintTriangle(painter, f, f.right - 7, f.right - 11);
        paintTriangle(painter, f, f.right - 12, f.right - 16);
    });
}

void paintForwardIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        paintTriangle(painter, f, f.x + 7, f.x + 11);
        paintTriangle(painter, f, f.x + 12, f.x + 16);
    });
}

void paintPlayIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        paintTriangle(painter, f, f.x + 7, f.right - 7);
    });
}

void paintPauseIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        painter->drawRect(QRect(f.x + 7, f.top, 3, f.h - 14));
        painter->drawRect(QRect(f.right - 10, f.top, 3, f.h - 14));
    });
}

void paintStopIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        painter->drawRect(QRect(f.x + 7, f.top, f.w - 14, f.h - 14));
    });
}

void paintSaveIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        const int sx = f.x + (f.w - 12) / 2 + 6;
        const int ay = f.y + 5 + (f.h - 10) / 2 + 1;
        painter->drawLine(f.x + 6, f.y + f.h - 5, f.right - 6, f.y + f.h - 5);
        painter->drawLine(sx, f.y + 5, sx, f.bottom);
        painter->drawPolyline(QPolygon({QPoint(f.x + 7, ay), QPoint(sx, f.bottom), QPoint(f.right - 7, ay)}));
    });
}

void paintVolumeIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        painter->setBrush(Qt::NoBrush);
        // The button's width also places the speaker vertically.
        const int vt = f.y + (f.w - 8) / 2;
        painter->drawRect(QRect(f.x + 3, vt, 4, 8));
        painter->drawPolygon(QPolygon({QPoint(f.x + 7, vt), QPoint(f.x + 11, vt - 4), QPoint(f.x + 11, vt + 12),
                                       QPoint(f.x + 7, vt + 8)}));
        painter->drawArc(QRect(f.x + 7, f.y + 7, 8, 8), 60 * 16, -120 * 16);
        painter->drawArc(QRect(f.x + 5, f.y + 3, 14, 16), 60 * 16, -120 * 16);
    });
}

void paintInfoIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRect(f.x + 4, f.y + 4, 14, 14));
        painter->fillRect(QRect(f.x + 10, f.y + 6, 2, 2), f.colour);
        painter->fillRect(QRect(f.x + 10, f.y + 9, 2, 7), f.colour);
    });
}

void paintFullViewIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintToolIcon(painter, rect, enabled, framed, [painter](const IconFrame &f) {
        paintPlate(painter, f);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(f.x + 7, f.y + 7, 8, 8));
        const int bx = f.x + 4;
        const int by = f.y + 4;
        painter->drawPolyline(QPolygon({QPoint(bx, by + 4), QPoint(bx, by), QPoint(bx + 4, by)}));
        painter->drawLine(bx + 1, by + 1, bx + 3, by + 3);
        const int ex = bx + 14;
        const int ey = by + 14;
        painter->drawPolyline(QPolygon({QPoint(ex - 4, ey), QPoint(ex, ey), QPoint(ex, ey - 4)}));
        painter->drawLine(ex - 1, ey - 1, ex - 3, ey - 3);
    });
}

void paintZoomInIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintMagnifier(painter, rect, enabled, framed, Magnifier::ZoomIn);
}

void paintZoomOutIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintMagnifier(painter, rect, enabled, framed, Magnifier::ZoomOut);
}

void paintZoomActualIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed)
{
    paintMagnifier(painter, rect, enabled, framed, Magnifier::Actual);
}

void paintChevron(QPainter *painter, const QRectF &rect, const QColor &colour, bool down)
{
    if (!painter || !rect.isValid())
        return;
    const MarkSquare s(rect);
    const int third = s.e / 3;
    const int twoThirds = (2 * s.e) / 3;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(glyphPen(colour, 1.2));
    painter->setBrush(Qt::NoBrush);
    if (down)
        painter->drawPolyline(QPolygon({QPoint(s.d + third + 1, s.c + third + 4), QPoint(s.d + s.e / 2, s.c + twoThirds - 1),
                                        QPoint(s.d + twoThirds - 1, s.c + third + 4)}));
    else
        painter->drawPolyline(QPolygon({QPoint(s.d + third + 1, s.c + twoThirds - 1), QPoint(s.d + s.e / 2, s.c + third + 4),
                                        QPoint(s.d + twoThirds - 1, s.c + twoThirds - 1)}));
}

void paintArrowIcon(QPainter *painter, const QRectF &rect, const QColor &colour, bool down)
{
    if (!painter || !rect.isValid())
        return;
    const MarkSquare s(rect);
    const int third = s.e / 3;
    const int twoThirds = (2 * s.e) / 3;
    QPainterPath arrow;
    if (down)
        arrow.addPolygon(QPolygonF(QPolygon({QPoint(s.d + third, s.c + third), QPoint(s.d + twoThirds, s.c + third),
                                             QPoint(s.d + s.e / 2, s.c + twoThirds)})));
    else
        arrow.addPolygon(QPolygonF(QPolygon({QPoint(s.d + third, s.c + third), QPoint(s.d + twoThirds, s.c + s.e / 2),
                                             QPoint(s.d + third, s.c + twoThirds)})));
    arrow.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(arrow, colour);
}

void paintBoxArrowIcon(QPainter *painter, const QRectF &rect, const QColor &colour)
{
    if (!painter || !rect.isValid())
        return;
    const int bx = int(rect.x()) + 5;
    const int by = int(rect.y()) + 5;
    const int s = int(rect.width()) - 10;
    const int cx = bx + s / 2;
    const int cy = by + s / 2;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(glyphPen(colour, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(QPolygon({QPoint(cx + 2, by), QPoint(bx + s, by), QPoint(bx + s, cy - 2)}));
    painter->drawPolyline(QPolygon({QPoint(cx - 2, by + 1), QPoint(bx, by + 1), QPoint(bx, by + s),
                                    QPoint(bx + s - 1, by + s), QPoint(bx + s - 1, cy + 2)}));
    painter->drawLine(bx + s, by, cx, cy);
}

void paintClearButton(QPainter *painter, const QRect &rect, const QColor &colour)
{
    if (!canPaint(painter, rect))
        return;
    const auto [x, y, w, h] = pixelBox(rect);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath disc;
    disc.addEllipse(QRectF(x + 2, y + 2, w - 4, h - 4));
    painter->fillPath(disc, colour);
    painter->setPen(glyphPen(Qt::white, 2));
    painter->drawLine(x + 7, y + 7, x + w - 7, y + h - 7);
    painter->drawLine(x + 7, y + h - 7, x + w - 7, y + 7);
}

void paintPadlock(QPainter *painter, const QRect &rect, const QColor &colour, bool locked)
{
    if (!canPaint(painter, rect))
        return;
    const auto [x, y, w, h] = pixelBox(rect);
    QPainterPath shackle;
    shackle.addRoundedRect(QRectF(x + 3, y, w - 6, h - 2), 4, 4);
    QPainterPath body;
    body.addRoundedRect(QRectF(x + 1, y + 6, w - 2, h - 6), 1, 1);
    painter->setBrush(Qt::NoBrush);
    if (locked) {
        painter->setPen(glyphPen(colour, 1.1));
        painter->drawPath(shackle);
        painter->fillPath(body, colour);
    } else {
        painter->setPen(glyphPen(QColor(148, 148, 148), 1.1));
        painter->drawPath(shackle.subtracted(body));
        painter->drawPath(body);
    }
}

QPixmap checkMarkPixmap(bool transparent)
{
    return pixmapWithTwoStrokes(QColor(0, 153, 51), QLine(4, 8, 7, 12), QLine(7, 12, 12, 4),
                                transparent ? QColor(Qt::transparent) : QColor(Qt::white));
}

QPixmap crossMarkPixmap()
{
    return pixmapWithTwoStrokes(QColor(255, 0, 0), QLine(4, 4, 12, 12), QLine(4, 12, 12, 4), Qt::transparent);
}

QPixmap lockedPixmap()
{
    QPixmap pixmap = blankPixmap(16, 16, Qt::transparent);
    QPainter painter(&pixmap);
    paintPadlock(&painter, QRect(1, 1, 14, 14), QColor(204, 0, 0), true);
    return pixmap;
}

QPixmap transparentPixmap(int width, int height)
{
    return blankPixmap(width, height, Qt::transparent);
}

QPixmap transparentPixmap16()
{
    return transparentPixmap(16, 16);
}

QPixmap transparentPixmap24x16()
{
    return transparentPixmap(24, 16);
}
