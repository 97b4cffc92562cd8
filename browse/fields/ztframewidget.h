#pragma once

#include <QColor>
#include <QWidget>

class FieldWidget;

// The frame around one box of a choice group from the second box on; it shows
// which box holds the focus.
class ZTframeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZTframeWidget(QWidget *parent);

    int boxIndex = 0;
    QColor frameColor;
    FieldWidget *owner = nullptr;

public Q_SLOTS:
    void slotChangeBackgroundColor(QColor c, bool do_repaint);
    void slotChangeBackgroundColor(QColor c);
    void slotDrawFrame(QColor c);
    void slotEraseFrame();

protected:
    void paintEvent(QPaintEvent *event) override;
};
