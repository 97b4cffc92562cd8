// Everything the main window does with its login window. Until the client's
// login window exists, the main window runs without one: a study reaches it
// through slotStudyReady only.
#include "shell/zazid.h"

EdcLogin *ZAzid::loginWindow() const
{
    return nullptr;
}

void ZAzid::setWebUsage(WebUsage *, const QStringList &)
{
}

void ZAzid::makeLoginWindow(const QString &, const QString &)
{
}

void ZAzid::showLoginWindow()
{
}

void ZAzid::hideLoginWindow()
{
}

void ZAzid::deleteLoginWindow()
{
}

void ZAzid::returnLoginWindowToStudyList(bool)
{
}

void ZAzid::setLoginWindowTitle(const QString &)
{
}

bool ZAzid::loginWindowSignedIn() const
{
    return false;
}

bool ZAzid::loginWindowHasPassword() const
{
    return false;
}

bool ZAzid::loginWindowHidden() const
{
    return false;
}

bool ZAzid::isLoginWindow(const QWidget *) const
{
    return false;
}

QString ZAzid::loginUserText() const
{
    return QString();
}

QString ZAzid::loginPasswordText() const
{
    return QString();
}

void ZAzid::connectLoginHelp()
{
}

void ZAzid::setTabFormLogin()
{
}

void ZAzid::endLoginSession()
{
}

void ZAzid::slotChangePassword()
{
}

void ZAzid::slotChangeContactInfo()
{
}

void ZAzid::slotClearCache()
{
}

void ZAzid::slotHelpContents()
{
}

void ZAzid::slotOpenZTrouter()
{
}
