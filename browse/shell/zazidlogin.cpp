// Everything the main window does with its login window.
#include "shell/zazid.h"

#include "base/processstate.h"
#include "menus/edcmenu.h"
#include "model/study.h"
#include "net/db.h"
#include "shell/edclogin.h"
#include "shell/tabform.h"
#include "widgets/inputform.h"

#include <QApplication>
#include <QScreen>

EdcLogin *ZAzid::loginWindow() const
{
    return login;
}

void ZAzid::setWebUsage(WebUsage *usage, const QStringList &servers)
{
    if (login)
        login->setUsageRegistry(usage, servers);
}

void ZAzid::makeLoginWindow(const QString &userName, const QString &password)
{
    login = new EdcLogin(settingsDb);
    login->setWindowTitle(closedStudyTitle());
    passwordDialog->setLoginForm(login);
    connect(this, &ZAzid::SessionTimeout, login, &LoginForm::slotSessionTimeout);
    connect(login, &LoginForm::StudyReady, this, &ZAzid::slotStudyReady);
    connect(login, &LoginForm::LostConnection, this, &ZAzid::slotLostConnection);
    connect(login, &LoginForm::RouterReady, this, &ZAzid::slotRouterReady);
    connect(login, &LoginForm::RunLongJob, this, &ZAzid::slotSetLongJob);
    // A "NewWindow" start signs in at the server the login window offers first.
    login->nameVal->setText(userName);
    login->passVal->setText(password);
    if (!userName.isEmpty() && !password.isEmpty())
        QMetaObject::invokeMethod(login, &LoginForm::slotLogin, Qt::QueuedConnection);
}

void ZAzid::showLoginWindow()
{
    if (!login)
        return;
    login->show();
    login->activateWindow();
    login->raise();
}

void ZAzid::hideLoginWindow()
{
    if (login)
        login->hide();
}

void ZAzid::deleteLoginWindow()
{
    if (!login)
        return;
    login->close();
    delete login;
}

void ZAzid::returnLoginWindowToStudyList(bool show)
{
    if (!login)
        return;
    if (show) {
        showLoginWindow();
        if (isRoamMode() && QApplication::primaryScreen()) {
            const QRect available = QApplication::primaryScreen()->availableGeometry();
            login->move(available.center() - login->rect().center());
        }
    }
    login->refreshStudyList(show);
}

void ZAzid::setLoginWindowTitle(const QString &title)
{
    if (login)
        login->setWindowTitle(title);
}

bool ZAzid::loginWindowSignedIn() const
{
    return login && login->isLoggedIn();
}

bool ZAzid::loginWindowHasPassword() const
{
    return login && !login->passVal->text().trimmed().isEmpty();
}

bool ZAzid::loginWindowHidden() const
{
    return login && login->isHidden();
}

bool ZAzid::isLoginWindow(const QWidget *window) const
{
    return login && window == login;
}

QString ZAzid::loginUserText() const
{
    return login ? login->nameVal->text() : QString();
}

QString ZAzid::loginPasswordText() const
{
    return login ? login->passVal->text() : QString();
}

void ZAzid::connectLoginHelp()
{
    if (!login || !menus)
        return;
    connect(menus, &EdcMenu::HelpAbout, login, &LoginForm::slotHelpAbout);
    connect(menus, &EdcMenu::HelpCertInfo, login, &LoginForm::slotShowCertificateInfo);
    connect(menus, &EdcMenu::HelpColor, login, &EdcLogin::slotHelpColor);
}

void ZAzid::setTabFormLogin()
{
    if (tabs)
        tabs->setLoginForm(login);
}

void ZAzid::endLoginSession()
{
    if (login)
        login->slotSessionTimeout();
}

void ZAzid::slotChangePassword()
{
    if (login)
        login->changePassword(tr("Specify a new password:"), true);
}

void ZAzid::slotChangeContactInfo()
{
    if (login)
        login->changeContactInfo();
}

void ZAzid::slotClearCache()
{
    if (login)
        login->clearStudyCache(true);
}

void ZAzid::slotHelpContents()
{
    if (login)
        login->slotHelpContents(QString());
}

void ZAzid::slotOpenZTrouter()
{
    if (login)
        login->setOpenRouterAfterList(true);
}
