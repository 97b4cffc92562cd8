#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

// What the scale editors of VAS values share: a scale along the widget's
// length and a marker picture whose place shows the value. A marker parked
// below the scale (right of it when the scale runs upwards) means no value.
class VasScale : public QWidget
{
    Q_OBJECT

public:
    explicit VasScale(QWidget *parent);

    // Puts the marker at x along the scale and takes the value it points at.
    virtual void setMarkerPosition(int x) = 0;
    void setMarkerPositionVertical(int x) { setMarkerPosition(x); }
    // Parks the marker: no value.
    void clear();
    void clearVertical();
    bool isParked() const;

    QRect markerRect;
    QPixmap marker;
    QString valueText;
    int minimum = 0;
    int maximum = 100;
    int step = 1;
    bool editable = true;
    bool vertical = false;

Q_SIGNALS:
    void ValueChanged();

protected:
    int scaleLength() const;
    // Parks the marker the way the scale runs.
    void clearValue();
    // The marker's centre goes to the point.
    void moveMarkerTo(const QPoint &position);
    // A press at the point moves the marker unless it hits the marker itself.
    bool movesMarker(const QPoint &position) const;
    // 1 for an arrow key pointing up the scale, -1 down it, 0 for any other key.
    int arrowDirection(int key) const;
    // One arrow-key step along the scale, from its middle when there is no value.
    void stepMarker(bool forward);
};
