#pragma once

class QColor;
class QPainter;
class QPainterPath;
class QRectF;

// Shapes shared by several painted glyphs.

// The shoulders of a person figure in s: up from the bottom-right corner, over
// the upper half of the inscribed ellipse, down to the bottom-left corner and back.
void addShoulderOutline(QPainterPath &path, const QRectF &s);

// The expansion badge of group and report glyphs: a white disc in circle and,
// in the colour, the disc inset by 1 with a white down-pointing triangle.
void paintExpansionBadge(QPainter *painter, const QRectF &circle, const QColor &colour);
