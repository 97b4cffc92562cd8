#include "shell/autologoutsplash.h"

#include "base/clock.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QSplashScreen>
#include <QTimer>

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 120;
constexpr Qt::WindowFlags kSplashFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

} // namespace

AutoLogoutSplash::AutoLogoutSplash(QWidget *ownerWindow)
    : owner(ownerWindow), pixmap(kWidth, kHeight)
{
    pixmap.fill(QColor(255, 255, 0, 255));
    splash = new QSplashScreen(pixmap, kSplashFlags);
    splash->setParent(ownerWindow, kSplashFlags);
    ownerFlags = splash->windowFlags();
    splash->resize(kWidth, kHeight);
    splash->hide();
}

AutoLogoutSplash::~AutoLogoutSplash()
{
    // With an owner the splash is its child and goes with it.
    if (!owner)
        delete splash;
}

bool AutoLogoutSplash::isSplashVisible() const
{
    return splash && splash->isVisible();
}

QString AutoLogoutSplash::splashMessage() const
{
    return splash ? splash->accessibleName() : QString();
}

void AutoLogoutSplash::dismiss()
{
    if (activeWindow && isSplashVisible()) {
        activeWindow->raise();
        activeWindow->activateWindow();
    }
    restore();
}

void AutoLogoutSplash::restore()
{
    if (!splash)
        return;
    splash->hide();
    splash->setParent(owner, ownerFlags);
}

void AutoLogoutSplash::showMessage(const QString &message, const QColor &colour)
{
    QPixmap face(kWidth, kHeight);
    face.fill(colour);
    QPainter painter(&face);
    painter.setPen(Qt::black);
    painter.drawText(face.rect(), Qt::AlignCenter, message);
    painter.end();
    splash->setPixmap(face);
    splash->setAccessibleName(message);
}

bool AutoLogoutSplash::countdown(QWidget *active, int seconds)
{
    activeWindow = QApplication::activeWindow();
    ownerFlags = splash->windowFlags();
    splash->setParent(active, kSplashFlags);
    splash->resize(kWidth, kHeight);
    splash->show();
    splash->raise();
    splash->activateWindow();

    const QDateTime start = Clock::now();
    const qint64 limit = qint64(seconds) * 1000;
    const QString name = QCoreApplication::applicationName();
    // Each pass handles the pending events; a short timer keeps the loop from
    // spinning while nothing happens.
    QEventLoop pass;
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, &pass, &QEventLoop::quit);
    tick.start();
    for (;;) {
        pass.exec();
        if (!isSplashVisible()) {
            restore();
            return false;
        }
        const qint64 elapsed = start.msecsTo(Clock::now());
        if (elapsed > limit) {
            if (activeWindow) {
                activeWindow->raise();
                activeWindow->activateWindow();
            }
            restore();
            return true;
        }
        const int remaining = seconds - int(elapsed / 1000);
        const QString message = elapsed == limit
                ? QCoreApplication::translate("ZAzid", "Good Bye")
                : QCoreApplication::translate("ZAzid", "%1 will auto logout in %2 seconds").arg(name).arg(remaining)
                        + QStringLiteral("\n\n")
                        + QCoreApplication::translate("ZAzid", "Press any key or click anywhere in the window\n"
                                                               "to cancel auto logout.");
        showMessage(message, remaining % 2 == 0 ? QColor(255, 255, 0) : QColor(240, 240, 0));
    }
}
