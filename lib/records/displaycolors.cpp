#include "records/displaycolors.h"

#include <QtGlobal>

namespace {

const QColor kNearWhite(252, 252, 252);

int averageOf(const QColor &colour)
{
    return (colour.red() + colour.green() + colour.blue()) / 3;
}

} // namespace

DisplayColors &displayColors()
{
    // A function-local static is built once even when first calls race.
    static DisplayColors *colors = new DisplayColors;
    return *colors;
}

QColor DisplayColors::schemeBackground() const
{
    return isLightScheme() ? kNearWhite : QColor(Qt::black);
}

QColor DisplayColors::schemeText() const
{
    return isLightScheme() ? QColor(Qt::black) : QColor(Qt::white);
}

QColor DisplayColors::boxBackground() const
{
    return isLightScheme() ? kNearWhite : QColor(47, 79, 79);
}

QColor DisplayColors::stateColor(int state) const
{
    if (isDark()) {
        switch (state) {
        case 2:
            return colors[1];
        case 3:
            return colors[2];
        case 4:
            return colors[3];
        case 5:
            return colors[4];
        default:
            return QColor(Qt::white);
        }
    }
    switch (state) {
    case 2:
        return QColor(255, 128, 0);
    case 3:
        return QColor(204, 0, 0);
    case 4:
        return QColor(0, 122, 204);
    case 5:
        return QColor(0, 138, 0);
    default:
        return QColor(Qt::black);
    }
}

QColor DisplayColors::fillColorFor(const QColor &fill) const
{
    if (!fill.isValid())
        return isDark() ? colors[5] : QColor(Qt::black);
    if (scheme == 2)
        return fill;
    const int grey = scheme == 1 ? averageOf(fill) : 255 - averageOf(fill);
    return QColor(grey, grey, grey, fill.alpha());
}

QColor DisplayColors::grayFor(bool opaque) const
{
    QColor colour = colors[6];
    if (scheme == 0) {
        const int grey = qMax(51, 255 - averageOf(colour));
        colour = QColor(grey, grey, grey);
    }
    colour.setAlpha(opaque ? 255 : 77);
    return colour;
}

QColor DisplayColors::pageShade(bool opaque) const
{
    QColor colour = colors[6];
    if (scheme == 0) {
        const double average = (colour.red() + colour.green() + colour.blue()) / 3.0;
        const int grey = qMax(51, int(255.0 - average));
        colour = QColor(grey, grey, grey);
    }
    colour.setAlpha(opaque ? 255 : 77);
    return colour;
}

QPalette DisplayColors::editorPalette(QPalette shade, const QColor &fill, const QColor &text) const
{
    shade.setColor(QPalette::Window, fill);
    shade.setColor(QPalette::Base, fill);
    shade.setColor(QPalette::Text, text);
    shade.setColor(QPalette::Highlight, text);
    shade.setColor(QPalette::HighlightedText, schemeBackground());
    return shade;
}
