#include "widgets/buttonfaces.h"

#include "widgets/glyphpen.h"
#include "widgets/glyphshapes.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

const QColor frameGrey(128, 128, 128);
const QColor frameDark(47, 69, 69);
const QColor disabledGrey(192, 192, 192);
const QColor pressedFill(218, 218, 218);
const QColor faceBlue(135, 175, 252);

// Whole-pixel positions of a widget's rectangle and of its glyph area inset by 7.
struct FaceFrame
{
    explicit FaceFrame(const QWidget *widget)
        : x(widget->rect().x()), y(widget->rect().y()), w(widget->rect().width()), h(widget->rect().height()),
          gx(x + 7), gy(y + 7), gw(w - 14), gh(h - 14)
    {
    }
    int x, y, w, h, gx, gy, gw, gh;
};

enum class BoxGlyph { Plus, Minus, Asterisk, Ellipsis, Play, Undo, Refresh };

void fillPolygon(QPainter *painter, const QPolygon &polygon, const QColor &colour)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(polygon));
    path.closeSubpath();
    painter->fillPath(path, colour);
}

void drawBoxGlyph(QPainter *painter, QWidget *widget, const FaceFrame &f, BoxGlyph glyph, const QColor &colour)
{
    painter->setPen(glyphPen(colour, 2));
    painter->setBrush(Qt::NoBrush);
    switch (glyph) {
    case BoxGlyph::Plus:
        painter->drawLine(f.gx, f.gy + f.gh / 2, f.gx + f.gw, f.gy + f.gh / 2);
        painter->drawLine(f.gx + f.gw / 2, f.gy, f.gx + f.gw / 2, f.gy + f.gh);
        break;
    case BoxGlyph::Minus:
        painter->drawLine(f.gx, f.gy + f.gh / 2, f.gx + f.gw, f.gy + f.gh / 2);
        break;
    case BoxGlyph::Asterisk:
        painter->drawLine(f.gx + f.gw / 2, f.gy, f.gx + f.gw / 2, f.gy + f.gh);
        painter->drawLine(f.gx + 1, f.gy + 2, f.gx + f.gw - 1, f.gy + f.gh - 2);
        painter->drawLine(f.gx + 1, f.gy + f.gh - 2, f.gx + f.gw - 1, f.gy + 2);
        break;
    case BoxGlyph::Ellipsis:
        painter->drawText(widget->rect(), Qt::AlignCenter, QStringLiteral("..."));
        break;
    case BoxGlyph::Play: {
        const int th = f.h - 10;
        fillPolygon(painter, QPolygon({QPoint(f.gx, f.y + 5), QPoint(f.gx + f.gw, f.y + 5 + th / 2), QPoint(f.gx, f.y + 5 + th)}),
                    colour);
        break;
    }
    case BoxGlyph::Undo: {
        QPainterPath curve(QPointF(f.gx + f.gw + 2, f.gy + f.gh));
        curve.quadTo(QPointF(f.gx + f.gw + 2, f.gy + 3), QPointF(f.gx + 2, f.gy + 2));
        painter->drawPath(curve);
        fillPolygon(painter, QPolygon({QPoint(f.gx - 4, f.gy + 2), QPoint(f.gx + 2, f.gy - 2), QPoint(f.gx + 2, f.gy + 6)}),
                    colour);
        break;
    }
    case BoxGlyph::Refresh: {
        const QRect q(f.x + 5, f.y + 7, f.w - 10, f.h - 12);
        QPainterPath arc;
        arc.arcMoveTo(QRectF(q), 180);
        arc.arcTo(QRectF(q), 180, 270);
        painter->drawPath(arc);
        const int qm = q.x() + q.width() / 2;
        fillPolygon(painter, QPolygon({QPoint(qm - 6, q.y()), QPoint(qm, q.y() - 3), QPoint(qm, q.y() + 3)}), colour);
        break;
    }
    }
}

void paintFramedFace(QWidget *widget, QPainter *painter, bool pressed, BoxGlyph glyph, const QColor &enabledColour,
                     const QColor &pressedColour)
{
    if (!widget || !painter)
        return;
    const bool enabled = widget->isEnabled();
    const QColor frame = !enabled ? disabledGrey : pressed ? frameDark : frameGrey;
    const QColor colour = !enabled ? disabledGrey : pressed ? pressedColour : enabledColour;
    const FaceFrame f(widget);
    const QRectF rect = widget->rect();

    painter->setRenderHint(QPainter::Antialiasing, true);
    if (enabled && pressed)
        painter->fillRect(rect, pressedFill);
    drawBoxGlyph(painter, widget, f, glyph, colour);
    painter->setPen(glyphPen(frame, 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);

    if (glyph == BoxGlyph::Play && widget->hasFocus()) {
        painter->setPen(glyphPen(QColor(179, 216, 253), 2));
        painter->drawRect(QRect(f.x + 2, f.y + 2, f.w - 4, f.h - 4));
    }
}

QPainterPath roundedPath(const QRectF &rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, 1, 1);
    return path;
}

QRectF innerRect(const QWidget *widget)
{
    const QRect r = widget->rect();
    return QRectF(r.x() + 3, r.y() + 3, r.width() - 6, r.height() - 6);
}

void paintSignButton(QWidget *widget, QPainter *painter, bool plus)
{
    if (!widget || !painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF inner = innerRect(widget);
    const int ix = int(inner.x());
    const int iy = int(inner.y());
    const int iw = int(inner.width());
    const int ih = int(inner.height());
    painter->fillPath(roundedPath(inner), widget->isEnabled() ? faceBlue : disabledGrey);
    painter->setPen(glyphPen(Qt::white, 1.5));
    painter->drawLine(ix + 4, iy + ih / 2, ix + iw - 4, iy + ih / 2);
    if (plus)
        painter->drawLine(ix + iw / 2, iy + 4, ix + iw / 2, iy + ih - 4);
    painter->setPen(glyphPen(frameGrey, 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(roundedPath(widget->rect()));
}

// The chevron face; the point lies at the right (next) or at the left (previous).
void paintChevronButton(QWidget *widget, QPainter *painter, bool highlighted, bool pointRight)
{
    if (!widget || !painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF inner = innerRect(widget);
    const int ix = int(inner.x());
    const int iy = int(inner.y());
    const int iw = int(inner.width());
    const int ih = int(inner.height());
    if (highlighted) {
        painter->fillPath(roundedPath(inner), widget->isEnabled() ? faceBlue : disabledGrey);
        painter->setPen(glyphPen(Qt::white, 1.5));
    } else {
        painter->setPen(glyphPen(frameGrey, 1.5));
    }
    const int open = ix + (pointRight ? 3 * iw / 8 : 5 * iw / 8);
    const int point = ix + (pointRight ? 5 * iw / 8 : 3 * iw / 8);
    painter->drawLine(open, iy + ih / 4, point, iy + ih / 2);
    painter->drawLine(open, iy + 3 * ih / 4, point, iy + ih / 2);
    if (highlighted) {
        painter->setPen(glyphPen(frameGrey, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(roundedPath(widget->rect()));
    }
}

void paintTurnedChevronButton(QWidget *widget, QPainter *painter, bool highlighted, bool pointRight)
{
    if (!widget || !painter)
        return;
    painter->save();
    painter->rotate(90);
    painter->translate(0, -widget->height());
    paintChevronButton(widget, painter, highlighted, pointRight);
    painter->restore();
}

} // namespace

void paintPlusBox(QWidget *widget, QPainter *painter, bool pressed)
{
    paintFramedFace(widget, painter, pressed, BoxGlyph::Plus, QColor(0, 179, 0), QColor(0, 204, 0));
}

void paintMinusBox(QWidget *widget, QPainter *painter, bool pressed)
{
    paintFramedFace(widget, painter, pressed, BoxGlyph::Minus, QColor(255, 0, 0), QColor(255, 77, 77));
}

void paintAsteriskBox(QWidget *widget, QPainter *painter, bool pressed)
{
    paintFramedFace(widget, painter, pressed, BoxGlyph::Asterisk, QColor(51, 133, 255), QColor(102, 163, 255));
}

void paintEllipsisBox(QWidget *widget, QPainter *painter, bool pressed)
{
    paintFramedFace(widget, painter, pressed, BoxGlyph::Ellipsis, QColor(104, 128, 164), QColor(112, 135, 169));
}

void paintPlayBox(QWidget *widget, QPainter *painter, bool pressed)
{
    paintFramedFace(widget, painter, pressed, BoxGlyph::Play, QColor(47, 69, 69), QColor(52, 76, 76));
}

void paintUndoBox(QWidget *widget, QPainter *painter, bool pressed)
{
    paintFramedFace(widget, painter, pressed, BoxGlyph::Undo, QColor(255, 153, 0), QColor(255, 163, 26));
}

void paintRefreshBox(QWidget *widget, QPainter *painter, bool pressed)
{
    paintFramedFace(widget, painter, pressed, BoxGlyph::Refresh, QColor(104, 128, 164), QColor(112, 135, 169));
}

void paintPlusButton(QWidget *widget, QPainter *painter)
{
    paintSignButton(widget, painter, true);
}

void paintMinusButton(QWidget *widget, QPainter *painter)
{
    paintSignButton(widget, painter, false);
}

void paintNextButton(QWidget *widget, QPainter *painter, bool highlighted)
{
    paintChevronButton(widget, painter, highlighted, true);
}

void paintPreviousButton(QWidget *widget, QPainter *painter, bool highlighted)
{
    paintChevronButton(widget, painter, highlighted, false);
}

void paintDownButton(QWidget *widget, QPainter *painter, bool highlighted)
{
    paintTurnedChevronButton(widget, painter, highlighted, true);
}

void paintUpButton(QWidget *widget, QPainter *painter, bool highlighted)
{
    paintTurnedChevronButton(widget, painter, highlighted, false);
}

void paintRoundedButton(QAbstractButton *button, QPainter *painter, bool pressed, bool hovered)
{
    if (!button || !painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF rect = button->rect();
    const bool enabled = button->isEnabled();
    const QPalette &palette = button->palette();
    const QPainterPath inner = paintLightButtonFace(painter, button, pressed, hovered);
    if (button->isChecked())
        painter->fillPath(inner, QColor(208, 227, 245));

    QStyleOptionToolButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (auto *toolButton = qobject_cast<QToolButton *>(button))
        option.toolButtonStyle = toolButton->toolButtonStyle();
    QPalette labelPalette = palette;
    if (!enabled)
        labelPalette.setColor(QPalette::ButtonText, QColor(127, 127, 127));
    else if (button->isChecked() || hovered || pressed)
        labelPalette.setColor(QPalette::ButtonText, Qt::black);
    option.palette = labelPalette;
    button->style()->drawControl(QStyle::CE_ToolButtonLabel, &option, painter, button);

    if (button->hasFocus()) {
        painter->setPen(glyphPen(labelPalette.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(rect.adjusted(3, 3, -3, -3), 2, 2);
    }
}

void paintSplitterHandle(QAbstractButton *button, QPainter *painter, bool pressed, bool vertical)
{
    if (!button || !painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRect r = button->rect();
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    const bool checked = button->isChecked();
    QPolygon triangle;
    if (vertical) {
        painter->fillRect(QRect(x, y + h / 2 - 60, w, 120), pressed ? QColor(180, 212, 254) : QColor(205, 226, 254));
        const int baseTop = y + h / 2 - (w - 4) / 2 + 1;
        const int tipY = y + h / 2 + 1;
        const int tipX = checked ? x + 2 : x + w - 2;
        const int baseX = checked ? x + w - 2 : x + 2;
        triangle = QPolygon({QPoint(baseX, baseTop), QPoint(tipX, tipY), QPoint(baseX, baseTop + w - 4)});
    } else {
        painter->fillRect(QRect(x + w / 2 - 60, y, 120, h), pressed ? QColor(154, 197, 253) : QColor(205, 226, 254));
        const int cx = x + w / 2;
        const int tipY = checked ? y + 2 : y + h - 2;
        const int baseY = checked ? y + h - 2 : y + 2;
        triangle = QPolygon({QPoint(cx - h + 6, baseY), QPoint(cx, tipY), QPoint(cx + h - 6, baseY)});
    }
    fillPolygon(painter, triangle, QColor(96, 96, 96));
}

void paintFocusFrame(QWidget *widget, QPainter *painter, qreal penWidth)
{
    if (!widget || !painter)
        return;
    painter->setBrush(Qt::NoBrush);
    const QRect r = widget->rect();
    if (widget->hasFocus()) {
        painter->setPen(glyphPen(QColor(143, 183, 233), penWidth < 0.1 ? 4 : penWidth));
        painter->drawRect(r);
    } else {
        painter->setPen(glyphPen(QColor(179, 179, 179), 0.5));
        painter->drawRect(QRect(r.x(), r.y(), r.width() - 1, r.height() - 1));
    }
}
