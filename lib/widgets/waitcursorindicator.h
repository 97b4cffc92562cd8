#pragma once

#include "base/busyindicator.h"

#include <QPointer>

class QWidget;

// The desktop programs' busy indicator: the application's wait cursor, and the
// active window brought back to the front after a prompt interrupted a wait.
class WaitCursorIndicator : public BusyIndicator
{
public:
    bool isWaitShown() const override;
    void showWait() override;
    void hideWait() override;
    QString activeWindowTitle() const override;
    void rememberActiveWindow() override;
    void raiseRememberedWindow() override;

private:
    QPointer<QWidget> rememberedWindow;
};
