#pragma once

#include <QIcon>
#include <QSize>

class QColor;
class QPainter;
class QWidget;

// Draws a push button's text, and its icon or the one given, through the
// style's push-button label element in the given text colour. The painted
// button faces draw their own background and frame and leave the label to this.
void paintPushButtonLabel(QWidget *button, QPainter *painter, const QColor &textColour,
                          const QIcon &icon = QIcon(), const QSize &iconSize = QSize());
