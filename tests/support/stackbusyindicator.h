#pragma once

#include "base/busyindicator.h"

#include <QStringList>

// A busy indicator that keeps its cursors on a stack of names, as a window
// system keeps override cursors: the library's waits push and pop "wait", a
// test pushes its own ("cross") to play a caller's cursor. Installed while it lives.
class StackBusyIndicator : public BusyIndicator
{
public:
    StackBusyIndicator() { install(this); }
    ~StackBusyIndicator() override { install(nullptr); }

    bool isWaitShown() const override { return top() == QLatin1String("wait"); }
    void showWait() override { cursors.append(QStringLiteral("wait")); }
    void hideWait() override
    {
        if (!cursors.isEmpty())
            cursors.removeLast();
    }
    QString activeWindowTitle() const override { return windowTitle; }
    void rememberActiveWindow() override { ++remembered; }
    void raiseRememberedWindow() override { ++raised; }

    QString top() const { return cursors.isEmpty() ? QString() : cursors.last(); }
    void push(const QString &cursor) { cursors.append(cursor); }

    QStringList cursors;
    QString windowTitle;
    int remembered = 0;
    int raised = 0;
};
