#pragma once

#include <QLineEdit>

class FieldData;
class ZTeditMenu;

// The table-cell editor of Number, String, Date and Time values.
class ZTlineCell : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZTlineCell(QWidget *parent);

    void setFieldData(FieldData *value);

    int colorState = 0;
    FieldData *data = nullptr;
    ZTeditMenu *menu = nullptr;

public Q_SLOTS:
    void slotCustomContextMenuRequested();
    void slotValueChanged();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
