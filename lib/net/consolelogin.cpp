#include "net/consolelogin.h"

#include "net/ztkeyring.h"

#include <cstring>

ConsoleLogin::Result ConsoleLogin::resolve(bool optionsGiven, const QString &keyringFolder)
{
    m_error.clear();
    if (!optionsGiven) {
        server = qEnvironmentVariable("ZTSERVER");
        password = qEnvironmentVariable("ZTPASSWD");
        user = qEnvironmentVariable("ZTUSER");
        if (server.isEmpty())
            server = QStringLiteral("localhost");
        if (user.isEmpty()) {
            m_error = tr("unable to read %1 from environment.").arg(QStringLiteral("username"));
            return NoUserInEnvironment;
        }
    }
    if (server.isEmpty() || user.isEmpty()) {
        m_error = tr("server and user name are required.");
        return NoServerOrUser;
    }
    if (!password.isEmpty())
        return Complete;
    ZTkeyring keyring(true, keyringFolder);
    if (!keyring.open() || !keyring.find(server, user, password)) {
        m_error = keyring.errorString();
        password.clear();
        return NoSavedPassword;
    }
    return Complete;
}

void ConsoleLogin::wipeArgument(char *argument)
{
    if (argument)
        std::memset(argument, 'x', std::strlen(argument));
}
