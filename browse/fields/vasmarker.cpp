#include "fields/vasmarker.h"

#include "records/displaycolors.h"

#include <QByteArray>
#include <QList>

namespace {

// The arrow's rows; the lower half of the picture is transparent.
const char *const kArrowRows[] = {
    "................", "....########....", "....#......#....", "....#.++++.#....", "....#.++++.#....",
    "....#.++++.#....", "....#.++++.#....", "....#.++++.#....", "..###.++++.###..", "..##.++++++.##..",
    "...##.++++.##...", "....##.++.##....", ".....##..##.....", "......####......", ".......##.......",
};

QPixmap pictureOf(const QByteArray &outline, const QByteArray &fill)
{
    QList<QByteArray> lines;
    lines << "16 32 3 1" << "# c " + outline << "+ c " + fill << ". c None";
    for (const char *row : kArrowRows)
        lines << row;
    while (lines.size() < 4 + 32)
        lines << "................";
    QList<const char *> xpm;
    for (const QByteArray &line : std::as_const(lines))
        xpm << line.constData();
    return QPixmap(xpm.constData());
}

QByteArray nameOf(const QColor &colour)
{
    return colour.name(QColor::HexRgb).toLatin1();
}

} // namespace

QPixmap vasMarkerPixmap(const QColor &outline, const QColor &fill)
{
    QPixmap picture = pictureOf(nameOf(outline), nameOf(fill));
    if (!picture.isNull())
        return picture;
    return displayColors().isDark() ? pictureOf("#ffffff", "#000000") : pictureOf("#000000", "#ffffff");
}
