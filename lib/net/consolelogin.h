#pragma once

#include <QCoreApplication>
#include <QString>

// The login values of a console program: from its -S, -U and -C options, from
// the environment (ZTSERVER, ZTUSER, ZTPASSWD) when none of the options was
// given, and a missing password from the saved-password store.
class ConsoleLogin
{
    Q_DECLARE_TR_FUNCTIONS(ConsoleLogin)

public:
    enum Result {
        Complete,
        NoUserInEnvironment, // the caller adds its usage text
        NoServerOrUser,
        NoSavedPassword,
    };

    QString server;
    QString user;
    QString password;

    // optionsGiven: the command line held -S, -U or -C. An empty keyring folder
    // means the user's own store.
    Result resolve(bool optionsGiven, const QString &keyringFolder = QString());
    QString errorString() const { return m_error; }

    // Overwrites an argument of the process's own argument list, so that a
    // password given with -C no longer shows in the process list.
    static void wipeArgument(char *argument);

private:
    QString m_error;
};
