#include "fields/scaledrawing.h"

#include <QPainter>
#include <QWidget>

int prepareScalePainter(QPainter &painter, const QWidget *widget, bool vertical)
{
    if (!vertical)
        return widget->width();
    painter.translate(0, widget->height());
    painter.rotate(270);
    return widget->height();
}

void drawScaleLine(QPainter &painter, int length, int markerWidth)
{
    const int start = markerWidth / 2;
    const int end = length - markerWidth / 2;
    painter.drawLine(start, 14, end, 14);
    for (const int x : {start, length / 2, end})
        painter.drawLine(x, 12, x, 13);
}

int valueTextStart(const QRect &marker, int textWidth, int widgetWidth, int rightMargin)
{
    const int centre = marker.x() + marker.width() / 2;
    if (centre + textWidth / 2 < widgetWidth)
        return qMax(0, centre - textWidth / 2);
    return widgetWidth - (textWidth + rightMargin);
}
