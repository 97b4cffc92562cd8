#pragma once

#include <QtGlobal>

class QAbstractButton;
class QPainter;
class QWidget;

// Faces of the small buttons beside lists and panels, painted over the whole
// widget by the owner's event filter. Each does nothing without a widget or a
// painter. The owner tracks pressed and hovered and repaints on each change.

// Framed faces with a coloured glyph; grey when the widget is disabled.
void paintPlusBox(QWidget *widget, QPainter *painter, bool pressed);
void paintMinusBox(QWidget *widget, QPainter *painter, bool pressed);
void paintAsteriskBox(QWidget *widget, QPainter *painter, bool pressed);
void paintEllipsisBox(QWidget *widget, QPainter *painter, bool pressed);
void paintPlayBox(QWidget *widget, QPainter *painter, bool pressed);
void paintUndoBox(QWidget *widget, QPainter *painter, bool pressed);
void paintRefreshBox(QWidget *widget, QPainter *painter, bool pressed);

// Rounded faces in blue with a white glyph, and chevrons meant for square buttons.
void paintPlusButton(QWidget *widget, QPainter *painter);
void paintMinusButton(QWidget *widget, QPainter *painter);
void paintNextButton(QWidget *widget, QPainter *painter, bool highlighted);
void paintPreviousButton(QWidget *widget, QPainter *painter, bool highlighted);
void paintDownButton(QWidget *widget, QPainter *painter, bool highlighted);
void paintUpButton(QWidget *widget, QPainter *painter, bool highlighted);

// The rounded tool-button face of the record and list views.
void paintRoundedButton(QAbstractButton *button, QPainter *painter, bool pressed, bool hovered);
// The toggle on a splitter handle: a band with a triangle pointing where the
// checked state folds to.
void paintSplitterHandle(QAbstractButton *button, QPainter *painter, bool pressed, bool vertical);
// A frame around the widget, blue while it has the keyboard focus; a width
// below 0.1 draws 4 pixels wide.
void paintFocusFrame(QWidget *widget, QPainter *painter, qreal penWidth);
