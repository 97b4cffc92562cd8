#include "widgets/itemglyphs.h"

#include "widgets/glyphpen.h"
#include "widgets/glyphshapes.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

bool canPaint(QPainter *painter, const QRectF &rect)
{
    return painter && rect.isValid();
}

// The painter's font made bold (700) or normal and some points smaller.
QFont smallerFont(const QFont &base, qreal points, bool bold)
{
    QFont font = base;
    if (font.pointSizeF() > points)
        font.setPointSizeF(font.pointSizeF() - points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath ellipse(const QRectF &rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

QPainterPath polygonPath(const QPolygonF &polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// The picture drawn at the card's corner, scaled to the card's width or height
// by its own proportions.
void paintCardPicture(QPainter *painter, const QRect &rect, const QPixmap &picture, qreal outlineRadius)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const int w = rect.width();
    const int h = rect.height();
    const qreal ratio = qreal(picture.width()) / qreal(picture.height());
    QSize size(w, h);
    if (picture.width() != picture.height())
        size = ratio > 1 ? QSize(w, int(h / ratio)) : QSize(int(w * ratio), h);
    painter->drawPixmap(QRect(rect.topLeft(), size), picture);
    painter->setPen(glyphPen(QColor(237, 237, 237), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(roundedRect(rect, outlineRadius));
}

// The availability badge: a red disc with a cross, or an orange one with a bar.
void paintAvailabilityBadge(QPainter *painter, const QRectF &circle, int availability, const QPen &pen, int crossInset,
                            int barInset)
{
    if (availability != 2 && availability != 3)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    painter->setBrush(availability == 2 ? QColor(250, 0, 0) : QColor(255, 153, 0));
    painter->drawEllipse(circle);
    if (availability == 2) {
        painter->drawLine(QPointF(circle.left() + crossInset, circle.top() + crossInset),
                          QPointF(circle.right() - crossInset, circle.bottom() - crossInset));
        painter->drawLine(QPointF(circle.left() + crossInset, circle.bottom() - crossInset),
                          QPointF(circle.right() - crossInset, circle.top() + crossInset));
    } else {
        const qreal middle = circle.center().y();
        painter->drawLine(QPointF(circle.left() + barInset, middle), QPointF(circle.right() - barInset, middle));
    }
}

QPainterPath platesWithSlots(const QRectF &plate, qreal plateRadius, const QList<QRectF> &slotRects, qreal slotRadius)
{
    QPainterPath path = roundedRect(plate, plateRadius);
    for (const QRectF &slot : slotRects)
        path = path.subtracted(roundedRect(slot, slotRadius));
    return path;
}

void paintMarkBox(QPainter *painter, int x, int y)
{
    paintFourSquareMark(painter, QRect(x, y, 22, 22));
}

} // namespace

void paintInfoBadge(QPainter *painter, const QRect &rect, const QColor &colour)
{
    if (!canPaint(painter, rect))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(ellipse(rect), colour);
    painter->fillPath(ellipse(QRectF(rect).adjusted(1, 1, -1, -1)), QColor(218, 218, 218));
    painter->setPen(glyphPen(colour, 1));
    painter->setFont(smallerFont(painter->font(), 2, true));
    painter->drawText(rect, Qt::AlignCenter, QStringLiteral("i"));
    painter->restore();
}

void paintLetterBadge(QPainter *painter, const QRectF &rect, const QColor &colour, const QString &text, bool framed)
{
    if (!canPaint(painter, rect))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(ellipse(QRectF(int(rect.x()) + 3, int(rect.y()) + 3, int(rect.width()) - 6,
                                     int(rect.height()) - 6)),
                      colour);
    painter->setFont(smallerFont(painter->font(), 1, true));
    painter->drawText(rect, Qt::AlignCenter, text);
    if (framed) {
        painter->setPen(glyphPen(QColor(128, 128, 128), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(roundedRect(rect, 1));
    }
    painter->restore();
}

void paintTextBadge(QPainter *painter, const QRectF &rect, const QColor &plateColour, const QColor &innerColour,
                    const QString &text, const QColor &textColour)
{
    if (!canPaint(painter, rect))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath outer = roundedRect(rect, 1);
    if (plateColour.isValid())
        painter->fillPath(outer, plateColour);
    painter->fillPath(roundedRect(QRectF(int(rect.x()) + 2, int(rect.y()) + 3, int(rect.width()) - 4,
                                         int(rect.height()) - 6),
                                  1),
                      innerColour);
    const bool letter = text.size() == 1 && !text.at(0).isDigit();
    painter->setFont(smallerFont(painter->font(), 1, letter));
    painter->setPen(glyphPen(textColour, 1));
    painter->drawText(rect, Qt::AlignCenter, text);
    painter->setPen(glyphPen(QColor(128, 128, 128), 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outer);
    painter->restore();
}

void paintTransitionLabel(QPainter *painter, const QRectF &rect, const QColor &arrowColour, const QString &text)
{
    if (!canPaint(painter, rect) || !arrowColour.isValid())
        return;
    const QString arrow = QStringLiteral("->");
    if (!text.contains(arrow)) {
        painter->drawText(rect, Qt::AlignCenter, text);
        return;
    }
    const QString left = text.section(arrow, 0, 0);
    const QString right = text.section(arrow, 1);
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal h = rect.height();
    const qreal d = left.startsWith(QLatin1Char('[')) ? x : x + 4;
    const int half = int(rect.width()) / 2;

    painter->drawText(QRectF(d, y, half - 9, h), Qt::AlignRight | Qt::AlignVCenter, left);
    const qreal ax = d + half;
    const qreal ay = y + int(h / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(QRectF(ax - 8, ay, 8, 2), arrowColour);
    painter->fillPath(polygonPath(QPolygonF({QPointF(ax, ay - 2), QPointF(ax + 8, ay + 1), QPointF(ax, ay + 4)})),
                      arrowColour);
    painter->restore();
    painter->drawText(QRectF(d + half + 9, y, half - 9, h), Qt::AlignLeft | Qt::AlignVCenter, right);
}

void paintStudyCard(QPainter *painter, const QRect &rect, int availability, const QString &title,
                    const QPixmap &picture)
{
    if (!canPaint(painter, rect))
        return;
    const int x = rect.x();
    const int y = rect.y();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (picture.isNull()) {
        const QRectF middleSlot(x + 12, y + 26, 40, 12);
        painter->fillPath(platesWithSlots(rect, 12, {QRectF(x + 12, y + 10, 40, 12), middleSlot,
                                                     QRectF(x + 12, y + 42, 40, 12)},
                                          2),
                          QColor(115, 201, 239));
        if (!title.isEmpty())
            painter->drawText(middleSlot, Qt::AlignCenter, title);
    } else {
        paintCardPicture(painter, rect, picture, 3);
    }
    QPen pen(QBrush(QColor(250, 250, 250)), 3, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
    paintAvailabilityBadge(painter, QRectF(x + 42, y + 42, 20, 20), availability, pen, 6, 5);
}

void paintStudyCardSmall(QPainter *painter, const QRect &rect, int availability, const QPixmap &picture)
{
    if (!canPaint(painter, rect))
        return;
    const auto [x, y, w, h] = pixelBox(rect);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (picture.isNull()) {
        painter->fillPath(platesWithSlots(rect, 3,
                                          {QRectF(x + 3, y + 2, w - 6, 3), QRectF(x + 3, y + 7, w - 6, 3),
                                           QRectF(x + 3, y + 12, w - 6, 3)},
                                          1),
                          QColor(115, 201, 239));
    } else {
        paintCardPicture(painter, rect, picture, 1);
    }
    paintAvailabilityBadge(painter, QRectF(x + w / 2 - 2, y + h - w / 2 - 2, w / 2 + 2, w / 2 + 2), availability,
                           glyphPen(Qt::white, 1), 3, 2);
}

void paintUserGlyph(QPainter *painter, const QRect &rect, bool set)
{
    if (!canPaint(painter, rect))
        return;
    const auto [x, y, w, h] = pixelBox(rect);
    QPainterPath figure;
    figure.addEllipse(QRectF(x + 7, y + 3, w - 14, w - 14));
    addShoulderOutline(figure, QRectF(x + 4, y + 3 + (w - 16) + 4, w - 8, h - 6 - (w - 16) - 4));
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = set ? QColor(0, 204, 0) : QColor(148, 148, 148);
    if (set)
        painter->fillPath(figure, QColor(0, 204, 0, 128));
    painter->setPen(glyphPen(colour, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(figure);
}

void paintReportGlyph(QPainter *painter, const QRect &rect, bool expanded)
{
    if (!painter)
        return;
    const int x = rect.x();
    const int y = rect.y();
    const QPainterPath page = polygonPath(QPolygonF({QPointF(x + 1, y + 1), QPointF(x + 13, y + 1), QPointF(x + 17, y + 5),
                                                     QPointF(x + 17, y + 21), QPointF(x + 1, y + 21)}));
    const QPainterPath fold = polygonPath(QPolygonF({QPointF(x + 13, y + 1), QPointF(x + 17, y + 5), QPointF(x + 13, y + 5)}));
    const QColor ink = expanded ? QColor(47, 79, 79) : QColor(119, 136, 153);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(glyphPen(ink, 1));
    painter->setBrush(Qt::NoBrush);
    painter->fillPath(page, expanded ? QColor(218, 218, 218) : QColor(242, 242, 242));
    painter->drawPath(page);
    painter->fillPath(fold, expanded ? QColor(238, 238, 238) : QColor(252, 252, 252));
    painter->drawPath(fold);

    const QRectF bluePie(x + 3, y + 4, 8, 8);
    QPainterPath blueSector(bluePie.center());
    blueSector.arcTo(bluePie, 90, 270);
    blueSector.closeSubpath();
    painter->fillPath(blueSector, QColor(0, 166, 255));
    const QRectF redPie(x + 4, y + 3, 8, 8);
    QPainterPath redSector(redPie.center());
    redSector.arcTo(redPie, 0, 90);
    redSector.closeSubpath();
    painter->fillPath(redSector, QColor(255, 0, 0));

    const QColor barGreen(0, 179, 0);
    painter->fillRect(QRect(x + 3, y + 15, 2, 4), barGreen);
    painter->fillRect(QRect(x + 6, y + 14, 2, 5), barGreen);
    painter->fillRect(QRect(x + 9, y + 13, 2, 6), barGreen);
    painter->fillRect(QRect(x + 12, y + 11, 2, 8), barGreen);

    if (expanded) {
        const int b = qMin(rect.height(), 12);
        paintExpansionBadge(painter, QRectF(x + 10, y + 10, b, b), QColor(47, 79, 79));
    }
}

void paintFourSquareMark(QPainter *painter, const QRect &rect)
{
    if (!canPaint(painter, rect))
        return;
    const int x = rect.x() + (rect.width() - 16) / 2;
    const int y = rect.y() + (rect.height() - 16) / 2;
    painter->fillRect(QRect(x + 1, y + 1, 7, 7), QColor(242, 80, 34));
    painter->fillRect(QRect(x + 9, y + 1, 7, 7), QColor(127, 186, 0));
    painter->fillRect(QRect(x + 1, y + 9, 7, 7), QColor(0, 164, 239));
    painter->fillRect(QRect(x + 9, y + 9, 7, 7), QColor(255, 185, 0));
}

void paintLabelMark(QPainter *painter, QLabel *label)
{
    if (!painter || !label)
        return;
    const int t = QFontMetrics(label->font()).horizontalAdvance(label->text());
    const QRect r = label->rect();
    paintMarkBox(painter, (r.width() - t - 6) / 2 - 22, (r.height() - 22) / 2);
}

void paintButtonMark(QPainter *painter, QAbstractButton *button)
{
    if (!painter || !button)
        return;
    const int t = QFontMetrics(button->font()).horizontalAdvance(button->text());
    const QRect r = button->rect();
    paintMarkBox(painter, r.x() + (r.width() - t) / 2 - 16, r.y() + (r.height() - 22) / 2);
}

void paintGearIcon(QPainter *painter, const QRectF &rect, const QColor &colourA, const QColor &colourB, bool active,
                   int offsetX, int offsetY)
{
    if (!canPaint(painter, rect))
        return;
    const int off = int((20 - rect.height()) * 0.5);
    const qreal gx = rect.x() - off;
    const qreal gy = rect.y() - off;

    QPainterPath cog;
    cog.addRect(QRectF(gx + 8, gy, 4, 20));
    cog = cog.united([&] {
        QPainterPath bar;
        bar.addRect(QRectF(gx, gy + 8, 20, 4));
        return bar;
    }());
    cog = cog.united(polygonPath(QPolygonF({QPointF(gx + 1, gy + 4), QPointF(gx + 4, gy + 1), QPointF(gx + 19, gy + 16),
                                            QPointF(gx + 16, gy + 19)})));
    cog = cog.united(polygonPath(QPolygonF({QPointF(gx + 1, gy + 16), QPointF(gx + 4, gy + 19), QPointF(gx + 19, gy + 4),
                                            QPointF(gx + 16, gy + 1)})));
    cog = cog.united(ellipse(QRectF(gx + 2, gy + 2, 16, 16)));
    const QPainterPath outer = ellipse(QRectF(gx, gy, 20, 20));
    const QPainterPath hub = ellipse(QRectF(gx + 5, gy + 5, 10, 10));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->scale(0.7, 0.7);
    painter->translate(offsetX + 67, offsetY + 6);
    const QColor penColour = active ? colourB : colourA;
    const QColor fillColour = active ? colourA : colourB;
    painter->setPen(glyphPen(penColour, 1));
    painter->setBrush(Qt::NoBrush);
    if (active) {
        painter->fillPath(outer, penColour);
        painter->fillPath(cog, fillColour);
        painter->fillPath(hub, penColour);
        painter->drawPath(outer);
    } else {
        painter->fillPath(cog, fillColour);
        painter->drawPath(hub);
    }
    painter->restore();
}

void paintPinIcon(QPainter *painter, const QRect &rect, const QColor &plateColour, const QColor &pinColour,
                  bool pinned)
{
    if (!canPaint(painter, rect))
        return;
    const int x = rect.x();
    const int y = rect.y();
    const int cx = x + rect.width() / 2;
    QPainterPath pin;
    pin.addRect(QRectF(x + 7, y + 3, 8, 3));
    pin = pin.united([&] {
        QPainterPath collar;
        collar.addRect(QRectF(x + 5, y + 10, 12, 3));
        return collar;
    }());
    pin = pin.united(polygonPath(QPolygonF({QPointF(cx - 3, y + 5), QPointF(cx + 3, y + 5), QPointF(cx + 3, y + 8),
                                            QPointF(cx + 5, y + 10), QPointF(cx - 5, y + 10), QPointF(cx - 3, y + 8)})));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->scale(0.9, 0.9);
    painter->translate(1, 1);
    painter->setPen(glyphPen(pinColour, 1));
    painter->setBrush(Qt::NoBrush);
    const QPainterPath plate = roundedRect(rect, 1);
    painter->fillPath(plate, plateColour);
    painter->drawPath(plate);
    painter->rotate(45);
    painter->translate(5, -10);
    if (pinned)
        painter->fillPath(pin, pinColour);
    else
        painter->drawPath(pin);
    painter->drawLine(cx, y + rect.height() - 3, cx, y + 13);
    painter->restore();
}
