#pragma once

#include <QMenuBar>

// The main window's menu bar: a menu bar that draws the style's menu-bar
// panel frame again over its border strips.
class ZTmenuBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit ZTmenuBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
