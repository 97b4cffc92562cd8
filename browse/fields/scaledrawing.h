#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

// Drawing shared by the scale editors of the page and of table cells.

// Turns the painter for a vertical scale (the scale then runs up the widget)
// and gives the scale's length.
int prepareScalePainter(QPainter &painter, const QWidget *widget, bool vertical);

// The scale line at y 14 with its three ticks, for a marker picture of the width.
void drawScaleLine(QPainter &painter, int length, int markerWidth);

// Where a horizontal scale's value text starts: centred under the marker, or
// right-aligned where it would run past the end.
int valueTextStart(const QRect &marker, int textWidth, int widgetWidth, int rightMargin);
