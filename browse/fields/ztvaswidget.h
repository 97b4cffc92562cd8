#pragma once

#include "fields/fieldeditormarks.h"
#include "fields/vasscale.h"

#include <QColor>

// The visual-analogue scale of a VAS field. The value and the marker's place
// are two views of one thing: a value places the marker, pressing, dragging or
// stepping the marker gives a value. A marker parked outside the widget means
// no value.
class ZTvasWidget : public VasScale, public FieldEditorMarks
{
    Q_OBJECT

public:
    ZTvasWidget(QWidget *parent, bool blinded);

    bool mayBeEdited() const;
    void setColorState(int state, bool repaintNow);
    // Places the scale; one at least twice as high as wide runs vertically.
    virtual void setScaleGeometry(const QRect &rect);
    void setRange(int left, int right, int precision);
    void setValueText(const QString &text);
    // A value computed from a click on the form image: the marker is drawn solid.
    void setValueFromImage(const QString &text);
    void setMarkerPosition(int x) override;
    // Makes the marker picture again (solid: outline and fill in the text colour).
    void rebuildMarker(bool solid);

    int precision = 0;
    bool reversed = false;
    // The marker is drawn solid until the focus leaves.
    bool markerRecolour = false;

Q_SIGNALS:
    void MoveFocus(int direction);
    void DrawFocus(QColor c);
    void RemoveFocus();
    void DeleteMissingValue();
    void SetLastMissingValue();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool handleMousePress(QMouseEvent *mouse);
    bool handleMouseMove(QMouseEvent *mouse);
    bool handleKey(QKeyEvent *key);
    void placeValue(double x);
    void restoreMarker();
    void paintValueText(QPainter &painter);
};
