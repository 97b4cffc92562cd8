#include "fields/ztfocusstyle.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFocusRect>

void ZTfocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (element == PE_FrameFocusRect && option && painter && option->version >= 1
        && qstyleoption_cast<const QStyleOptionFocusRect *>(option)) {
        const QPen kept = painter->pen();
        painter->setPen(option->palette.color(QPalette::Text));
        painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
        painter->setPen(kept);
        return;
    }
    QCommonStyle::drawPrimitive(element, option, painter, widget);
}

int ZTfocusStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_MessageBoxIconSize || metric == PM_ButtonIconSize)
        return 0;
    return QCommonStyle::pixelMetric(metric, option, widget);
}

ZTfocusStyle *ZTfocusStyle::shared()
{
    static QPointer<ZTfocusStyle> style;
    if (!style)
        style = new ZTfocusStyle;
    if (!style->parent() && QCoreApplication::instance())
        style->setParent(QCoreApplication::instance());
    return style;
}

#include "moc_ztfocusstyle.cpp"
