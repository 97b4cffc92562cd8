#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class FieldData;

// The table-cell editor of VAS values: a scale of whole numbers with a solid marker.
class ZTvasCell : public QWidget
{
    Q_OBJECT

public:
    explicit ZTvasCell(QWidget *parent);

    void setValueText(const QString &text);
    void setMarkerPosition(int x);
    void setMarkerPositionVertical(int x);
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
    // The marker must be made again before it is drawn next.
    bool markerStale = false;
    int colorState = 0;
    FieldData *data = nullptr;

Q_SIGNALS:
    void ValueChanged();

public Q_SLOTS:
    void slotValueChanged();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool mayBeEdited() const;
    bool handleKey(QKeyEvent *key);
    void moveMarkerTo(const QPoint &position);
    int scaleLength() const;
    void rebuildMarker();
};
