#pragma once

#include <QImage>
#include <QRect>

// Finds the boxes and scale lines printed on a form page, so that field
// rectangles can be snapped to them. Only reads the page; gives an invalid
// rectangle when nothing is found.
class FormBoxFinder
{
public:
    explicit FormBoxFinder(const QImage &page);

    // The printed box around a seed point inside it.
    QRect findBox(const QPoint &seed) const;
    // The printed box under a field's rectangle, probing a 3 x 3 grid of seeds.
    QRect fitFieldBox(const QRect &field) const;
    // The printed line of a visual-analogue-scale field, one pixel high.
    QRect fitFieldLine(const QRect &field) const;

private:
    int greyAt(int x, int y) const;

    QImage page;
};
