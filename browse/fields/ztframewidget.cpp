#include "fields/ztframewidget.h"

#include "fields/fieldwidget.h"
#include "model/field.h"
#include "records/displaycolors.h"

#include <QPainter>

ZTframeWidget::ZTframeWidget(QWidget *parent)
    : QWidget(parent), frameColor(displayColors().schemeBackground())
{
    setFocusPolicy(Qt::NoFocus);
}

void ZTframeWidget::slotChangeBackgroundColor(QColor c, bool do_repaint)
{
    QPalette shade = palette();
    shade.setColor(QPalette::Window, c);
    shade.setColor(QPalette::Base, c);
    setPalette(shade);
    frameColor = c;
    if (do_repaint)
        repaint();
    else
        update();
}

void ZTframeWidget::slotChangeBackgroundColor(QColor c)
{
    slotChangeBackgroundColor(c, false);
}

void ZTframeWidget::slotDrawFrame(QColor c)
{
    if (c == frameColor)
        return;
    frameColor = c;
    update();
}

void ZTframeWidget::slotEraseFrame()
{
    const DisplayColors &colors = displayColors();
    QColor colour = colors.fillColorFor(owner && owner->field ? owner->field->getFillColor() : QColor());
    if (owner && owner->flagged)
        colour = colors.grayFor(true);
    if (colour == frameColor)
        return;
    frameColor = colour;
    update();
}

void ZTframeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (!owner || !owner->webLayout) {
        const QColor fill = owner && owner->field ? owner->field->getFillColor() : QColor();
        painter.fillRect(inner, displayColors().fillColorFor(fill));
    }
    painter.setPen(frameColor);
    painter.drawRect(outer);
    painter.drawRect(inner);
}

#include "moc_ztframewidget.cpp"
