#pragma once

#include <QPixmap>

class QColor;
class QPainter;
class QRect;
class QRectF;

// The glyphs of the media and zoom tool buttons, small marks and arrows, and
// the tiny pixmaps that item models use as icons, all painted from paths. A
// painting function does nothing without a painter or with an invalid rectangle.

// Tool-button glyphs in the button's rectangle: grey, or light grey when
// disabled; framed draws the button's outline as well.
void paintFirstIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintLastIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintBackwardIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintForwardIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintPlayIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintPauseIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintStopIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintSaveIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintVolumeIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintInfoIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintFullViewIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintZoomInIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintZoomOutIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);
void paintZoomActualIcon(QPainter *painter, const QRect &rect, bool enabled, bool framed);

// Marks placed by the rectangle's height alone, at its left.
void paintChevron(QPainter *painter, const QRectF &rect, const QColor &colour, bool down);
// A filled triangle pointing down, or right.
void paintArrowIcon(QPainter *painter, const QRectF &rect, const QColor &colour, bool down);
// A box with an arrow leaving its top-right corner.
void paintBoxArrowIcon(QPainter *painter, const QRectF &rect, const QColor &colour);
// A coloured disc with a white cross.
void paintClearButton(QPainter *painter, const QRect &rect, const QColor &colour);
void paintPadlock(QPainter *painter, const QRect &rect, const QColor &colour, bool locked);

// 16 x 16 pixmaps: a green check (on white unless transparent), a red cross, a red padlock.
QPixmap checkMarkPixmap(bool transparent);
QPixmap crossMarkPixmap();
QPixmap lockedPixmap();
// Transparent spacers; each side at least 1 pixel.
QPixmap transparentPixmap(int width, int height);
QPixmap transparentPixmap16();
QPixmap transparentPixmap24x16();
