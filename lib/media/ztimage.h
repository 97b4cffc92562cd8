#pragma once

#include <QImage>
#include <QMetaType>
#include <QRect>

// One page of a form as an image. The finders locate the boxes and scale lines
// printed on a form page (see FormBoxFinder, which the study model uses too).
class ZTImage : public QImage
{
public:
    ZTImage() = default;
    explicit ZTImage(const QImage &image);

    // The printed box around a seed point inside it.
    QRect findBox(const QPoint &seed) const;
    // The printed box under a field's rectangle, probing a 3 x 3 grid of seeds.
    QRect fitFieldBox(const QRect &field) const;
    // The printed line of a visual-analogue-scale field, one pixel high.
    QRect fitFieldLine(const QRect &field) const;
};

Q_DECLARE_METATYPE(ZTImage)
