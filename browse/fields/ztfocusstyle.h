#pragma once

#include <QCommonStyle>

// The style of the field editors: a plain focus rectangle in the text colour,
// no icons in message boxes and buttons, everything else as the common style.
class ZTfocusStyle : public QCommonStyle
{
    Q_OBJECT

public:
    ZTfocusStyle() = default;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

    // The one instance the editors share.
    static ZTfocusStyle *shared();
};
