#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QSplashScreen;

// The yellow countdown window of the automatic logout. The main window owns
// it; while a countdown runs it stands over the window the user works in, and
// any key or click (seen by the main window's event filter) dismisses it.
class AutoLogoutSplash
{
public:
    explicit AutoLogoutSplash(QWidget *owner);
    ~AutoLogoutSplash();
    AutoLogoutSplash(const AutoLogoutSplash &) = delete;
    AutoLogoutSplash &operator=(const AutoLogoutSplash &) = delete;

    // Hides the splash and gives it back to its owner, raising the window that
    // was active when the countdown began.
    void dismiss();
    // Shows the splash over active and counts down; true when the time ran
    // out, false when the user dismissed it. Time is read from the library's
    // clock, so a test can move it.
    bool countdown(QWidget *active, int seconds);

    bool isSplashVisible() const;
    QSplashScreen *splashScreen() const { return splash; }
    // The text the splash shows now (also its accessible name).
    QString splashMessage() const;

protected:
    QSplashScreen *splash = nullptr;
    QPointer<QWidget> owner;
    QPointer<QWidget> activeWindow;
    Qt::WindowFlags ownerFlags;
    QPixmap pixmap;

private:
    void restore();
    void showMessage(const QString &message, const QColor &colour);
};
