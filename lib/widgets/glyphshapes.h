#pragma once

#include <QRect>

#include <array>

class QColor;
class QPainter;
class QPainterPath;
class QRectF;
class QWidget;

// Shapes shared by several painted glyphs.

// x, y, width and height of a rectangle, the whole pixels glyphs are placed by.
inline std::array<int, 4> pixelBox(const QRect &rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The shoulders of a person figure in s: up from the bottom-right corner, over
// the upper half of the inscribed ellipse, down to the bottom-left corner and back.
void addShoulderOutline(QPainterPath &path, const QRectF &s);

// The expansion badge of group and report glyphs: a white disc in circle and,
// in the colour, the disc inset by 1 with a white down-pointing triangle.
void paintExpansionBadge(QPainter *painter, const QRectF &circle, const QColor &colour);

// The light face of secondary and tool buttons: a ring, blue while the enabled
// button has the focus, the pointer or the press, round a light plate tinted
// while hovered (else pressed). Returns the plate's path.
QPainterPath paintLightButtonFace(QPainter *painter, const QWidget *button, bool pressed, bool hovered);
