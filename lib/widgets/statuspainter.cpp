#include "widgets/statuspainter.h"

#include "widgets/buttonlabel.h"
#include "widgets/glyphpen.h"
#include "widgets/glyphshapes.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor outlineGrey(143, 143, 143);
const QColor markGrey(169, 169, 169);
const QColor green(0, 204, 0);
const QColor red(255, 0, 0);
const QColor blue(0, 166, 255);
const QColor barOrange(255, 128, 0);
const QColor shapeOrange(255, 153, 0);
const QColor slateExpanded(99, 115, 131);
const QColor slateCollapsed(119, 136, 153);
const QColor lightBlue(229, 241, 251);

QColor translucent(QColor colour, int alpha = 128)
{
    colour.setAlpha(alpha);
    return colour;
}

// The places every glyph is drawn at within its cell: the glyph is at most 22
// pixels high and centred in a taller cell.
struct GlyphFrame
{
    explicit GlyphFrame(const QRect &cell)
        : x(cell.x()), H(qMin(cell.height(), 22)), Y(cell.y() + (cell.height() > 22 ? (cell.height() - 22) / 2 : 0))
    {
    }

    QRectF barOutline() const { return QRectF(x + 9, Y + 3, 4, H - 6); }
    QRectF lowerHalf() const { return QRectF(x + 9, Y + H / 2, 4, H / 2 - 3); }

    QPainterPath plusMark() const
    {
        const int mx = x + 1, my = Y + 3, mh = H - 6;
        QPainterPath path;
        path.moveTo(mx, my + mh - 4);
        path.lineTo(mx + 6, my + mh - 4);
        path.moveTo(mx + 3, my + mh - 7);
        path.lineTo(mx + 3, my + mh - 1);
        return path;
    }

    QPainterPath checkMark() const
    {
        const int mx = x + 1, my = Y + 3;
        QPainterPath path;
        path.moveTo(mx + 1, my + 4);
        path.lineTo(mx + 3, my + 7);
        path.lineTo(mx + 6, my + 1);
        return path;
    }

    int x, H, Y;
};

// A person figure in a square box; raised draws the back figure of a group.
struct PersonFigure
{
    PersonFigure(int px, int py, int ps, bool raised)
    {
        const int m = px + 4, t = py + 3, o = ps - 8, q = ps - 6, k = o - 8;
        head = QRectF(m + 3, raised ? t - 2 : t, o - 6, o - 6);
        shoulders = QRectF(m, raised ? t + k + 1 : t + k + 4, o, q - k - 4);
        path.addEllipse(head);
        addShoulderOutline(path, shoulders);
    }
    QRectF head;
    QRectF shoulders;
    QPainterPath path;
};

struct CodeLook
{
    QColor pen;
    Qt::PenStyle style = Qt::SolidLine;
    QColor fill;          // shape and bar fill; invalid for none
    bool wholeBar = false; // complete fills the whole bar, partial its lower half
    QColor mark;
};

// What a glyph code looks like; orange differs between the bar and the shapes.
CodeLook lookOf(int code, bool blueFlag, bool shapeGlyph)
{
    CodeLook look;
    switch (code) {
    case 0:
        look.pen = outlineGrey;
        look.mark = markGrey;
        break;
    case 1:
    case 3:
        look.pen = blueFlag ? blue : red;
        look.fill = translucent(look.pen);
        look.mark = look.pen;
        break;
    case 2:
        look.pen = green;
        look.fill = translucent(green);
        look.wholeBar = true;
        look.mark = green;
        break;
    case 4:
        look.pen = shapeGlyph ? shapeOrange : barOrange;
        if (shapeGlyph)
            look.fill = translucent(shapeOrange);
        look.mark = look.pen;
        break;
    default:
        look.pen = outlineGrey;
        look.style = Qt::DotLine;
        look.mark = markGrey;
        break;
    }
    return look;
}

void paintBar(QPainter *painter, const GlyphFrame &frame, const CodeLook &look, bool fillBar)
{
    if (fillBar && look.fill.isValid())
        painter->fillRect(look.wholeBar ? frame.barOutline() : frame.lowerHalf(), look.fill);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame.barOutline());
}

void paintMarks(QPainter *painter, const GlyphFrame &frame, const QColor &markColour, bool plus, bool check)
{
    painter->setBrush(Qt::NoBrush);
    if (plus) {
        painter->setPen(glyphPen(markGrey, 1.6));
        painter->drawPath(frame.plusMark());
    }
    if (check) {
        painter->setPen(glyphPen(markColour, 1.6));
        painter->drawPath(frame.checkMark());
    }
}

QColor statusButtonFill(const QAbstractButton *button, int kind, bool emphasise, bool pressed, bool hovered)
{
    const bool focused = button->hasFocus();
    switch (kind) {
    case 2:
        return translucent(green, hovered ? 169 : pressed ? 255 : 128);
    case 4:
        if (pressed)
            return shapeOrange;
        if (focused)
            return translucent(shapeOrange, hovered ? 169 : 128);
        return hovered ? lightBlue : QColor();
    case 3:
        if (pressed)
            return red;
        if (focused || emphasise)
            return translucent(red, hovered ? 169 : 128);
        return hovered ? lightBlue : QColor();
    default:
        return hovered ? lightBlue : QColor();
    }
}

} // namespace

void StatusPainter::paintStatusGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check,
                                     bool blue) const
{
    if (!painter)
        return;
    const GlyphFrame frame(cell);
    const CodeLook look = lookOf(code, blue, false);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(glyphPen(look.pen, 1, look.style));
    paintBar(painter, frame, look, true);
    paintMarks(painter, frame, look.mark, plus, check);
}

QPixmap StatusPainter::statusPixmap(int code, bool plus, bool check, bool blue) const
{
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintStatusGlyph(&painter, pixmap.rect(), code, plus, check, blue);
    return pixmap;
}

void StatusPainter::paintCircleGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check) const
{
    paintShapeGlyph(painter, cell, code, plus, check, Shape::Circle);
}

void StatusPainter::paintSquareGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check) const
{
    paintShapeGlyph(painter, cell, code, plus, check, Shape::Square);
}

void StatusPainter::paintDiamondGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check) const
{
    paintShapeGlyph(painter, cell, code, plus, check, Shape::Diamond);
}

void StatusPainter::paintPersonGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check) const
{
    paintShapeGlyph(painter, cell, code, plus, check, Shape::Person);
}

void StatusPainter::paintShapeGlyph(QPainter *painter, const QRect &cell, int code, bool plus, bool check,
                                    Shape shape) const
{
    if (!painter)
        return;
    const GlyphFrame frame(cell);
    const int x = frame.x, Y = frame.Y, H = frame.H;
    QPainterPath path;
    switch (shape) {
    case Shape::Circle:
        path.addEllipse(QRectF(x + 15, Y + 4, H - 8, H - 8));
        break;
    case Shape::Square:
        path.addRect(QRectF(x + 16, Y + 5, H - 10, H - 10));
        break;
    case Shape::Diamond: {
        const int ix = x + 15, iy = Y + 4, s = H - 8;
        path.moveTo(ix, iy + s / 2);
        path.lineTo(ix + s / 2, iy);
        path.lineTo(ix + s, iy + s / 2);
        path.lineTo(ix + s / 2, iy + s);
        path.closeSubpath();
        break;
    }
    case Shape::Person:
        path = PersonFigure(x + 11, Y, H, false).path;
        break;
    }

    const CodeLook look = lookOf(code, false, true);
    const bool partialOrComplete = code == 1 || code == 2 || code == 3;
    const qreal width = partialOrComplete && shape != Shape::Person ? 0.6 : 1;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(glyphPen(look.pen, width, look.style));
    if (look.fill.isValid())
        painter->fillPath(path, look.fill);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    if (code != 0)
        paintBar(painter, frame, look, partialOrComplete);
    paintMarks(painter, frame, look.mark, plus, check);
}

void StatusPainter::paintGroupGlyph(QPainter *painter, const QRect &cell, bool expanded) const
{
    if (!painter)
        return;
    const GlyphFrame frame(cell);
    const PersonFigure front(frame.x + 1, frame.Y, frame.H, false);
    PersonFigure back(frame.x + 11, frame.Y, frame.H, true);
    // An open arc beside the front shoulder cuts a sliver out of the back figure.
    const QRectF grown = front.shoulders.adjusted(-1, -1, 1, 1);
    back.path.moveTo(grown.right(), grown.bottom() - 4);
    back.path.arcTo(grown, 10, 60);
    back.path.setFillRule(Qt::OddEvenFill);
    QPainterPath frontPath = front.path;
    frontPath.setFillRule(Qt::OddEvenFill);

    const QColor slate = expanded ? slateExpanded : slateCollapsed;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(glyphPen(slate, 1));
    painter->fillPath(back.path, slate);
    painter->fillPath(frontPath, slate);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(frontPath);
    if (expanded) {
        // The badge keeps its place below the cell's top when the figures are centred.
        const int b = qMin(cell.height(), 12);
        paintExpansionBadge(painter, QRectF(cell.x() + 21, cell.y() + 10, b, b), slate);
    }
}

void StatusPainter::paintStatusButton(QAbstractButton *button, QPainter *painter, int kind, bool emphasise,
                                      bool pressed, bool hovered)
{
    if (!button || !painter)
        return;
    const bool enabled = button->isEnabled();
    const QRectF rect = button->rect();
    QPainterPath border;
    border.addRoundedRect(rect, 1, 1);

    painter->setRenderHint(QPainter::Antialiasing, true);
    if (enabled) {
        const QColor fill = statusButtonFill(button, kind, emphasise, pressed, hovered);
        if (fill.isValid())
            painter->fillPath(border, fill);
    }

    const QColor text = !enabled ? QColor(179, 179, 179)
                                 : hovered ? QColor(Qt::black) : button->palette().color(QPalette::ButtonText);
    paintPushButtonLabel(button, painter, text);

    painter->setBrush(Qt::NoBrush);
    if (button->hasFocus()) {
        painter->setPen(glyphPen(QColor(57, 96, 96), 1));
        painter->drawRect(rect.adjusted(2, 2, -2, -2));
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
        painter->drawRect(rect);
    }
    painter->setPen(glyphPen(enabled ? QColor(127, 127, 127) : QColor(208, 208, 208), 1));
    painter->drawPath(border);
}
