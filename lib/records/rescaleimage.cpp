#include "records/rescaleimage.h"

#include <QImage>

#include <cmath>

void rescaleImage(QImage &image, double xDotsPerInch, double yDotsPerInch)
{
    const int width = int(xDotsPerInch / 300.0 * image.width());
    const int height = int(image.height() * yDotsPerInch / 300.0);
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDotsPerMeterX(int(std::ceil(xDotsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::ceil(yDotsPerInch / 0.0254)));
}
