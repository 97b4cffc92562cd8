#pragma once

#include <QPixmap>

class QAbstractButton;
class QPainter;
class QPainterPath;
class QRect;

// The small status glyphs in front of tree items and table rows, and the
// status-coloured faces of the final, incomplete and pending buttons. Every
// glyph shows one glyph code: 0 nothing to report (grey), 1 and 3 partial
// (half red, or blue in the bar glyph when asked), 2 complete (green), 4
// pending (orange), any other value missed (dotted grey). Plus and check add a
// mark left of the bar. The painter's pen and render hints are changed and not
// restored: callers wrap each call in save() and restore().
class StatusPainter
{
public:
    StatusPainter() = default;

    void paintStatusGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check, bool blue) const;
    // A new 22 x 22 transparent pixmap with the bar glyph, for printed lists.
    QPixmap statusPixmap(int code, bool plus, bool check, bool blue) const;
    void paintCircleGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check) const;
    void paintSquareGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check) const;
    void paintDiamondGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check) const;
    void paintPersonGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check) const;
    // Two persons; expanded adds a badge with a down-pointing triangle.
    void paintGroupGlyph(QPainter *painter, const QRect &cell, bool expanded) const;

    // The whole face of a row button: kind 2 final (green), 3 incomplete (red),
    // 4 pending (orange), others uncoloured. Emphasise tints the incomplete
    // button also without the focus. Nothing without a button or a painter.
    static void paintStatusButton(QAbstractButton *button, QPainter *painter, int kind, bool emphasise, bool pressed,
                                  bool hovered);

private:
    enum class Shape { Circle, Square, Diamond, Person };
    void paintShapeGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check, Shape shape) const;
};
