// How a session ends: the idle logout, the logouts asked by an edit check or
// by too many wrong passwords, a lost connection, and the relaunch that follows
// each of them; also a second login window as a new process.
#include "shell/zazid.h"

#include "base/clock.h"
#include "base/processstarter.h"
#include "base/processstate.h"
#include "model/study.h"
#include "net/db.h"
#include "net/zteventloop.h"
#include "recordview/dataform.h"
#include "shell/tabform.h"
#include "widgets/mesgform.h"
#include "widgets/nfdialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

constexpr int kCountdownSeconds = 30;
constexpr qint64 kLoginIdleMs = 60000;
constexpr int kRelaunchRetryMs = 200;

} // namespace

void ZAzid::slotSetLongJob(bool is_start)
{
    longJobRunning = is_start;
    if (!is_start)
        restartIdleTimer();
}

bool ZAzid::waitsForServer() const
{
    // A save runs checks and dialogs before its request goes out; the session
    // waits for all of it, not only for the reply.
    return ZTeventLoop::waitsInProgress() > 0 || (dataPage && dataPage->isSaveInProgress());
}

void ZAzid::slotAutoLogoutChanged(int new_timeout, bool is_session)
{
    idleMinutes = new_timeout;
    if (is_session)
        studySetting.timeout = new_timeout;
    restartIdleTimer();
}

void ZAzid::slotAboutToQuit()
{
    if (studySetting.studyNumber > 0)
        saveSettings();
}

// ---- the idle check ----------------------------------------------------------------

void ZAzid::slotSaveSettingOnTimeOut()
{
    const qint64 idle = idleMilliseconds();
    // A reply still awaited (a record being saved) holds the logout back.
    if (routerOpen || sessionEnding || longJobRunning || waitsForServer())
        return;
    if (tabs && tabs->isVisible()) {
        if (idle <= qint64(idleMinutes) * 60000)
            return;
        if (auto *notice = qobject_cast<NFdialog *>(QApplication::activeWindow()))
            notice->accept();
        if (QWidget *active = QApplication::activeWindow()) {
            if (!countdown(active, kCountdownSeconds))
                return;
        } else if (waitForActiveWindow()) {
            if (idle <= qint64(idleMinutes) * 60000)
                return;
            if (!countdown(QApplication::activeWindow(), kCountdownSeconds))
                return;
        }
        idleLogout();
        return;
    }
    if (!loginWindowSignedIn() && !loginWindowHasPassword())
        return;
    if (idle <= kLoginIdleMs)
        return;
    closeOtherWindows();
    emit SessionTimeout();
}

bool ZAzid::waitForActiveWindow()
{
    QApplication::alert(this, 10000);
    const QDateTime start = Clock::now();
    QEventLoop pass;
    QTimer tick;
    tick.setInterval(100);
    connect(&tick, &QTimer::timeout, &pass, &QEventLoop::quit);
    tick.start();
    while (start.msecsTo(Clock::now()) <= 9999) {
        if (QApplication::activeWindow())
            return true;
        pass.exec();
    }
    return false;
}

void ZAzid::idleLogout()
{
    sessionEnding = true;
    studySetting.logout = 1;
    saveSettings();
    releaseWindowsForLogout();
    relaunch(QStringLiteral("AutoLogout"));
}

// ---- logouts that relaunch -------------------------------------------------------------

void ZAzid::slotEcLogoutSession(int code)
{
    if (sessionEnding || !tabs || ecLogoutStarted)
        return;
    ecLogoutStarted = true;
    studySetting.logout = code;
    saveSettings();
    releaseWindowsForLogout();
    relaunch(code == 4 ? QStringLiteral("ClosedByEC") : code == 2 ? QStringLiteral("LogoutByEC") : QString());
}

void ZAzid::slotPasswordFailure()
{
    MesgForm notice(nullptr);
    notice.setIconType(2);
    notice.setWindowTitle(QStringLiteral("ZTbrowse") + tr(" - ztlogout"));
    notice.setMessage(tr("The current session will be closed due to too many incorrect password attempts."), true);
    notice.setMinimumSize(notice.sizeHint() + QSize(20, 20));
    notice.exec();
    slotEcLogoutSession(2);
}

void ZAzid::slotLostConnection()
{
    DB *db = study ? study->getDB() : nullptr;
    if (db && db->isConnected() && (sessionEnding || routerOpen))
        return;
    if (tabs && tabs->isVisible()) {
        studySetting.logout = 3;
        saveSettings();
    }
    releaseWindowsForLogout();
    relaunch(QStringLiteral("NoConnection"));
}

void ZAzid::slotAutoLogout(const QString &header, const QString &)
{
    if (tabs && !routerOpen)
        return;
    releaseWindowsForLogout();
    relaunch(header.contains(tr("Auto Logout")) ? QStringLiteral("AutoLogout") : QStringLiteral("NoConnection"));
}

void ZAzid::releaseWindowsForLogout()
{
    closeOtherWindows();
    QCoreApplication::processEvents();
    if (tabs)
        tabs->closeMedia();
    deleteDisplayWindows();
}

void ZAzid::relaunch(const QString &reason)
{
    if (m_relaunchStarted)
        return;
    // Ending now would abandon a reply the program waits for (a record being
    // saved); the relaunch waits until every such wait is over.
    if (waitsForServer()) {
        m_pendingRelaunch = reason;
        if (!m_relaunchPending) {
            m_relaunchPending = true;
            QTimer::singleShot(kRelaunchRetryMs, this, [this] {
                m_relaunchPending = false;
                relaunch(m_pendingRelaunch);
            });
        }
        return;
    }
    QStringList arguments = relaunchArguments;
    if (!reason.isEmpty())
        arguments.append(QStringLiteral("-start=") + reason);
    if (!ProcessStarter::current().startDetached(QCoreApplication::applicationFilePath(), arguments, QByteArray())) {
        relaunchFailed();
        return;
    }
    m_relaunchStarted = true;
    deleteLoginWindow();
    if (isVisible())
        hide();
    endEventLoop(2);
}

void ZAzid::relaunchFailed()
{
    // The user stays with this process: back at the login window, told why.
    sessionEnding = false;
    ecLogoutStarted = false;
    if (tabs && tabs->isVisible())
        closeStudy(false);
    endLoginSession();
    showLoginWindow();
    tellUser(QStringLiteral("ZTbrowse") + tr(" - Logout"),
             tr("ZTbrowse could not be started again after the session ended.<br>Please log in again."), 3);
}

void ZAzid::tellUser(const QString &title, const QString &text, int iconType)
{
    m_lastNotice = text;
    auto *notice = new MesgForm(loginWindowHidden() ? static_cast<QWidget *>(this) : nullptr);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setObjectName(QStringLiteral("zazidNotice"));
    notice->setIconType(iconType);
    notice->setWindowTitle(title);
    notice->setMessage(text, true);
    notice->setMinimumSize(notice->sizeHint() + QSize(20, 20));
    notice->open();
}

// ---- a second login window ---------------------------------------------------------

void ZAzid::slotNewLogin()
{
    if (isWebMode())
        return;
    // The user name and password travel over the new process's standard input
    // as typed (UTF-8, not trimmed), never on its command line.
    const QByteArray line = (loginUserText() + QLatin1Char('|') + loginPasswordText()).toUtf8() + '\n';
    if (!ProcessStarter::current().startDetached(QCoreApplication::applicationFilePath(),
                                                 { QStringLiteral("-start=NewWindow") }, line))
        tellUser(QStringLiteral("ZTbrowse") + tr(" - New Study"), tr("Failed to Load New Window."), 2);
}
