#include "media/ztimage.h"

#include "model/formboxfinder.h"

ZTImage::ZTImage(const QImage &image)
    : QImage(image.depth() == 1 ? image.convertToFormat(QImage::Format_Mono) : image)
{
}

QRect ZTImage::findBox(const QPoint &seed) const
{
    return FormBoxFinder(*this).findBox(seed);
}

QRect ZTImage::fitFieldBox(const QRect &field) const
{
    return FormBoxFinder(*this).fitFieldBox(field);
}

QRect ZTImage::fitFieldLine(const QRect &field) const
{
    return FormBoxFinder(*this).fitFieldLine(field);
}
