#pragma once

class QPainter;
class QWidget;

// The push-button faces of the login window and its pages, which the owners
// paint from their event filters, and the test for a dark application palette.

// True when the application palette's window colour is dark in all three channels.
bool isDarkPalette();

// The filled blue main-action face. With the mark, the label leaves room on its
// left for a mark the caller paints afterwards.
void paintPrimaryButton(QWidget *button, QPainter *painter, bool withMark, bool pressed, bool hovered);
// The light, framed secondary face.
void paintSecondaryButton(QWidget *button, QPainter *painter, bool pressed, bool hovered);
