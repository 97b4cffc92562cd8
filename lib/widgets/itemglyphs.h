#pragma once

#include <QPixmap>

class QAbstractButton;
class QColor;
class QLabel;
class QPainter;
class QRect;
class QRectF;
class QString;

// Small information carriers painted by item delegates and by the event
// filters of the forms that own the widgets: badges, the transition label of
// the status areas, study cards, the user and report glyphs, the identity
// provider's mark, the gear and the pin. Functions taking a rectangle do
// nothing without a painter or with an invalid rectangle.

void paintInfoBadge(QPainter *painter, const QRect &rect, const QColor &colour);
void paintLetterBadge(QPainter *painter, const QRectF &rect, const QColor &colour, const QString &text, bool framed);
// An invalid plate colour leaves the outer plate unfilled; its frame is drawn anyway.
void paintTextBadge(QPainter *painter, const QRectF &rect, const QColor &plateColour, const QColor &innerColour,
                    const QString &text, const QColor &textColour);
// "old -> new": the two parts with an arrow between them; without "->" the
// text centred; with an invalid arrow colour nothing at all.
void paintTransitionLabel(QPainter *painter, const QRectF &rect, const QColor &arrowColour, const QString &text);

// Availability 1: available (no badge); 2: not available (red cross); 3:
// partly available (orange bar).
void paintStudyCard(QPainter *painter, const QRect &rect, int availability, const QString &title,
                    const QPixmap &picture);
void paintStudyCardSmall(QPainter *painter, const QRect &rect, int availability, const QPixmap &picture);

void paintUserGlyph(QPainter *painter, const QRect &rect, bool set);
void paintReportGlyph(QPainter *painter, const QRect &rect, bool expanded);

// The identity provider's four coloured squares, centred in the rectangle, and
// placed just left of a label's or a button's centred text.
void paintFourSquareMark(QPainter *painter, const QRect &rect);
void paintLabelMark(QPainter *painter, QLabel *label);
void paintButtonMark(QPainter *painter, QAbstractButton *button);

// Active: a filled gear in colour B on colour A; inactive: an outlined cog.
void paintGearIcon(QPainter *painter, const QRectF &rect, const QColor &colourA, const QColor &colourB, bool active,
                   int offsetX, int offsetY);
void paintPinIcon(QPainter *painter, const QRect &rect, const QColor &plateColour, const QColor &pinColour,
                  bool pinned);
