#include "fields/requiredmark.h"

#include <QPainter>

void drawRequiredMark(QPainter *painter, int x, int y, int size)
{
    if (!painter)
        return;
    painter->save();
    painter->setPen(QColor(225, 0, 0));
    painter->drawLine(x + size / 2, y, x + size / 2, y + size);
    painter->drawLine(x, y + 1, x + size, y + size - 1);
    painter->drawLine(x, y + size - 1, x + size, y + 1);
    painter->restore();
}

int percentWidth(int width, int percent)
{
    return qMax(20, width * percent / 100);
}
