#include "shell/spinboxfusionstyle.h"

#include <QStyleFactory>

SpinBoxFusionStyle::SpinBoxFusionStyle(QStyle *base)
    : QProxyStyle(base), m_fusion(sharedFusionStyle())
{
}

SpinBoxFusionStyle::~SpinBoxFusionStyle() = default;

QStyle *SpinBoxFusionStyle::sharedFusionStyle()
{
    static QPointer<QStyle> fusion;
    if (!fusion)
        fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    return fusion;
}

QStyle *SpinBoxFusionStyle::fusionFor(ComplexControl control) const
{
    return control == CC_SpinBox ? m_fusion.data() : nullptr;
}

void SpinBoxFusionStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                            QPainter *painter, const QWidget *widget) const
{
    if (QStyle *fusion = fusionFor(control))
        fusion->drawComplexControl(control, option, painter, widget);
    else
        QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QStyle::SubControl SpinBoxFusionStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                                             const QPoint &point, const QWidget *widget) const
{
    if (QStyle *fusion = fusionFor(control))
        return fusion->hitTestComplexControl(control, option, point, widget);
    return QProxyStyle::hitTestComplexControl(control, option, point, widget);
}

QRect SpinBoxFusionStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                         SubControl subControl, const QWidget *widget) const
{
    if (QStyle *fusion = fusionFor(control))
        return fusion->subControlRect(control, option, subControl, widget);
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

#include "moc_spinboxfusionstyle.cpp"
