#include "widgets/loginbuttonfaces.h"

#include "widgets/buttonlabel.h"
#include "widgets/glyphpen.h"
#include "widgets/glyphshapes.h"
#include "widgets/toolbaricons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

const QColor faceBlue(3, 107, 226);

void clearFace(QWidget *button, QPainter *painter)
{
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillRect(button->rect(), Qt::transparent);
    painter->restore();
}

QColor primaryFill(const QWidget *button, bool pressed, bool hovered)
{
    if (!button->isEnabled()) {
        QColor disabled = faceBlue;
        disabled.setAlpha(96);
        return disabled;
    }
    if (hovered) {
        QColor hover = faceBlue;
        hover.setAlpha(252);
        return hover;
    }
    if (pressed)
        return faceBlue;
    return button->hasFocus() ? QColor(0, 93, 166) : QColor(0, 103, 184);
}

} // namespace

bool isDarkPalette()
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    return window.red() < 128 && window.green() < 128 && window.blue() < 128;
}

void paintPrimaryButton(QWidget *button, QPainter *painter, bool withMark, bool pressed, bool hovered)
{
    if (!button || !painter)
        return;
    clearFace(button, painter);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF rect = button->rect();
    QPainterPath face;
    face.addRoundedRect(rect, 3, 3);
    painter->fillPath(face, primaryFill(button, pressed, hovered));

    const QColor text(Qt::white);
    if (withMark)
        paintPushButtonLabel(button, painter, text, QIcon(transparentPixmap24x16()), QSize(24, 24));
    else
        paintPushButtonLabel(button, painter, text);

    if (button->hasFocus()) {
        painter->setPen(glyphPen(text, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(rect.adjusted(2, 2, -2, -2), 3, 3);
    }
}

void paintSecondaryButton(QWidget *button, QPainter *painter, bool pressed, bool hovered)
{
    if (!button || !painter)
        return;
    clearFace(button, painter);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF rect = button->rect();
    const QPalette &palette = button->palette();
    const bool enabled = button->isEnabled();
    paintLightButtonFace(painter, button, pressed, hovered);

    const QColor text = enabled && (hovered || pressed) ? QColor(Qt::black) : palette.color(QPalette::ButtonText);
    paintPushButtonLabel(button, painter, text);

    if (button->hasFocus()) {
        painter->setPen(glyphPen(palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(rect.adjusted(3, 3, -3, -3), 2, 2);
    }
}
