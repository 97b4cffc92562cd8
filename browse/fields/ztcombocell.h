#pragma once

#include <QComboBox>

class FieldData;

// The table-cell editor of Choice and Check values: one item per code, "code:
// label". A cell that may not be edited snaps back to the item it showed.
class ZTcomboCell : public QComboBox
{
    Q_OBJECT

public:
    explicit ZTcomboCell(QWidget *parent);

    void setEditable(bool on);

    // The item shown from the value.
    int keptIndex = 0;
    bool editable = true;
    int colorState = 0;
    FieldData *data = nullptr;

public Q_SLOTS:
    void slotRevertValue(int new_idx);
    void slotValueChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
