#pragma once

#include <QPointer>
#include <QProxyStyle>

// The application's style: the platform's look for everything but spin
// boxes, which keep the Fusion look, arrows and hit areas everywhere.
class SpinBoxFusionStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit SpinBoxFusionStyle(QStyle *base = nullptr);
    ~SpinBoxFusionStyle() override;

    // The Fusion style shared by the process, made on first use.
    static QStyle *sharedFusionStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option, const QPoint &point,
                                     const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;

private:
    QStyle *fusionFor(ComplexControl control) const;

    QPointer<QStyle> m_fusion;
};
