#pragma once

#include <QColor>
#include <QPixmap>

// The marker of visual-analogue scales: a downward arrow, 16 by 32 pixels, in
// its outline and fill colours. When the picture cannot be made, the fixed
// white-outline picture is taken on a dark display, else the dark-outline one.
QPixmap vasMarkerPixmap(const QColor &outline, const QColor &fill);
