#pragma once

#include "fields/vasscale.h"

class FieldData;

// The table-cell editor of VAS values: a scale of whole numbers with a solid marker.
class ZTvasCell : public VasScale
{
    Q_OBJECT

public:
    explicit ZTvasCell(QWidget *parent);

    void setValueText(const QString &text);
    void setMarkerPosition(int x) override;

    // The marker must be made again before it is drawn next.
    bool markerStale = false;
    int colorState = 0;
    FieldData *data = nullptr;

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
    void rebuildMarker();
};
