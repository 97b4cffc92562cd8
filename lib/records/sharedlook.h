#pragma once

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStyle>

class QImage;
class QWidget;

// The shared look of the windows: placement on a visible screen, the one
// fixed-pitch bold font of the field displays, the one "Fusion" style, and
// page images at another resolution.

// Moves the widget to the position only where a screen shows all of it.
void moveWidgetOntoScreen(QWidget *widget, const QPoint &position, const QSize &size);
QFont fixedPitchFont();
QPointer<QStyle> fusionStyle();
// Scales a 300 dots-per-inch page image to the given resolutions.
void rescaleImage(QImage &image, double xDotsPerInch, double yDotsPerInch);
