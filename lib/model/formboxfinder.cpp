#include "model/formboxfinder.h"

#include <cmath>

FormBoxFinder::FormBoxFinder(const QImage &page)
    : page(page)
{
}

int FormBoxFinder::greyAt(int x, int y) const
{
    const QRgb c = page.pixel(x, y);
    return (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) / 32;
}

QRect FormBoxFinder::findBox(const QPoint &seed) const
{
    const int width = page.width();
    const int height = page.height();
    const int sx = seed.x();
    const int sy = seed.y();
    if (page.isNull() || sx < 0 || sy < 0 || sx >= width || sy >= height)
        return QRect();

    const int threshold = greyAt(sx, sy) - 20;
    auto dark = [&](int x, int y) { return greyAt(x, y) < threshold; };

    // Walls on the seed's row; -1 or width when the scan leaves the page.
    auto leftWallFrom = [&](int x) {
        while (x >= 0 && !dark(x, sy))
            --x;
        return x;
    };
    auto rightWallFrom = [&](int x) {
        while (x < width && !dark(x, sy))
            ++x;
        return x;
    };
    int left = leftWallFrom(sx);
    int right = rightWallFrom(sx);
    if (left < 0 || right >= width)
        return QRect();

    auto rowDark = [&](int y) {
        for (int x = left; x <= right; ++x) {
            if (!dark(x, y))
                return false;
        }
        return true;
    };

    int top = -1;
    int y = sy;
    while (y >= 0) {
        if (!dark(left, y)) {
            left = leftWallFrom(left - 1);
            if (left < 0)
                return QRect();
            y = sy;
            continue;
        }
        if (!dark(right, y)) {
            right = rightWallFrom(right + 1);
            if (right >= width)
                return QRect();
            y = sy;
            continue;
        }
        if (rowDark(y)) {
            top = y;
            break;
        }
        --y;
    }
    if (top <= 0)
        return QRect();

    int bottom = -1;
    for (y = sy; y < height; ++y) {
        if (!dark(left, y) || !dark(right, y))
            return QRect();
        if (rowDark(y)) {
            bottom = y;
            break;
        }
    }
    if (bottom < 0)
        return QRect();

    const int topEdge = top - 1;
    const int boxHeight = bottom - topEdge + 1;
    if (boxHeight < 6 || boxHeight > 99 || right - left < 6)
        return QRect();
    return QRect(left - 1, topEdge, right - left + 2, boxHeight);
}

QRect FormBoxFinder::fitFieldBox(const QRect &field) const
{
    if (!field.isValid())
        return QRect();
    for (int i = 0; i < 9; ++i) {
        const int x = field.left() + field.width() * ((i % 3) + 1) / 4;
        const int y = field.top() + field.height() * ((i / 3) + 1) / 4;
        const QRect box = findBox(QPoint(x, y));
        if (box.isValid())
            return box;
    }
    return QRect();
}

QRect FormBoxFinder::fitFieldLine(const QRect &field) const
{
    if (page.isNull() || !field.isValid() || !page.rect().contains(field.topLeft()))
        return QRect();
    const int tolerance = int(field.width() * 0.1 + 0.5);
    const int width = page.width();
    const int centre = (2 * field.x() + field.width()) / 2;
    auto ink = [&](int x, int y) { return x >= 0 && x < width && greyAt(x, y) < 220; };

    for (int row = field.y() + field.height() + 5; row >= field.y(); --row) {
        if (row < 0 || row >= page.height())
            continue;
        int left = centre;
        int right = centre + 1;
        for (;;) {
            bool moved = false;
            if (ink(left, row)) {
                --left;
                moved = true;
            }
            if (ink(right, row)) {
                ++right;
                moved = true;
            }
            if (!moved || left < 0 || right >= width)
                break;
        }
        const int run = right - left + 1;
        if (std::abs(run - field.width()) <= tolerance)
            return QRect(left, row, run, 1);
    }
    return QRect();
}
