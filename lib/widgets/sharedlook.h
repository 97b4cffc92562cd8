#pragma once

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStyle>

class QWidget;

// The shared look of the windows: placement on a visible screen, the one
// fixed-pitch bold font of the field displays and the one "Fusion" style.

// Moves the widget to the position only where a screen shows all of it.
void moveWidgetOntoScreen(QWidget *widget, const QPoint &position, const QSize &size);
QFont fixedPitchFont();
QPointer<QStyle> fusionStyle();
