#pragma once

#include <QColor>
#include <QPen>

// The pen of every painted glyph and face: square caps and bevel joins, so
// that short strokes end exactly where their geometry says.
QPen glyphPen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine);
