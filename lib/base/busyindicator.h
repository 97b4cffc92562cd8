#pragma once

#include <QString>

// Shows that the program waits for the server: a wait cursor and, while a
// question interrupts the wait, the active window's title and focus. Desktop
// programs install the widgets layer's indicator at start-up; console programs
// install none, and nothing is shown.
class BusyIndicator
{
public:
    virtual ~BusyIndicator();

    // True when the wait cursor is the one shown now.
    virtual bool isWaitShown() const = 0;
    virtual void showWait() = 0;
    // Takes back one showWait().
    virtual void hideWait() = 0;
    // The title of the window the user works in, for questions asked during a wait.
    virtual QString activeWindowTitle() const = 0;
    // Remembers the window the user works in, to bring it back after a prompt.
    virtual void rememberActiveWindow() = 0;
    virtual void raiseRememberedWindow() = 0;

    // The installed indicator (not owned), or null.
    static BusyIndicator *installed();
    static void install(BusyIndicator *indicator);
};
