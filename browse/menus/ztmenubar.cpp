#include "menus/ztmenubar.h"

#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFrame>

ZTmenuBar::ZTmenuBar(QWidget *parent)
    : QMenuBar(parent)
{
    setAutoFillBackground(true);
}

void ZTmenuBar::paintEvent(QPaintEvent *event)
{
    QMenuBar::paintEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    if (frame <= 0)
        return;
    QRegion strips(0, 0, width(), frame);
    strips += QRegion(0, 0, frame, height());
    strips += QRegion(width() - frame, 0, frame, height());
    strips += QRegion(0, height() - frame, width(), frame);

    QPainter painter(this);
    painter.setClipRegion(strips);
    QStyleOptionFrame option;
    option.rect = rect();
    option.palette = palette();
    option.state = QStyle::State_None;
    option.lineWidth = 0;
    option.midLineWidth = 0;
    style()->drawPrimitive(QStyle::PE_PanelMenuBar, &option, &painter, this);
}

#include "moc_ztmenubar.cpp"
