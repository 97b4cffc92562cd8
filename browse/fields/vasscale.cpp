#include "fields/vasscale.h"

VasScale::VasScale(QWidget *parent)
    : QWidget(parent)
{
}

int VasScale::scaleLength() const
{
    return vertical ? height() : width();
}

bool VasScale::isParked() const
{
    return vertical ? markerRect.left() >= height() : markerRect.top() >= height();
}

void VasScale::clear()
{
    if (markerRect.top() < height())
        markerRect.moveTop(height());
    if (!valueText.isEmpty()) {
        valueText.clear();
        Q_EMIT ValueChanged();
    }
    repaint();
}

void VasScale::clearVertical()
{
    if (valueText.isEmpty())
        return;
    markerRect.moveLeft(height());
    valueText.clear();
    Q_EMIT ValueChanged();
    repaint();
}

void VasScale::clearValue()
{
    if (vertical)
        clearVertical();
    else
        clear();
}

void VasScale::moveMarkerTo(const QPoint &position)
{
    const int half = marker.width() / 2;
    if (vertical)
        setMarkerPositionVertical(height() - half - position.y());
    else
        setMarkerPosition(position.x() - half);
}

bool VasScale::movesMarker(const QPoint &position) const
{
    QRect onWidget = markerRect;
    if (vertical)
        onWidget = QRect(0, height() - markerRect.x() - marker.width(), markerRect.height(), markerRect.width());
    return isParked() || !onWidget.contains(position);
}

int VasScale::arrowDirection(int key) const
{
    if (key == (vertical ? Qt::Key_Up : Qt::Key_Right))
        return 1;
    if (key == (vertical ? Qt::Key_Down : Qt::Key_Left))
        return -1;
    return 0;
}

void VasScale::stepMarker(bool forward)
{
    const int range = scaleLength() - marker.width();
    int place = markerRect.x();
    if (valueText.isEmpty()) {
        markerRect.moveTop(0);
        markerRect.setHeight(marker.height());
        place = range / 2;
    }
    setMarkerPosition(forward ? qMin(place + step, range) : qMax(place - step, 0));
}

#include "moc_vasscale.cpp"
