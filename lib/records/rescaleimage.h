#pragma once

class QImage;

// Scales a 300 dots-per-inch page image to the given resolutions.
void rescaleImage(QImage &image, double xDotsPerInch, double yDotsPerInch);
