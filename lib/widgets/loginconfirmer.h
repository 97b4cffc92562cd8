#pragma once

#include "net/passworddigest.h"

#include <QString>

// What the credential dialog needs of the login window that keeps the
// session; the login window implements it. The login window is handed to the
// dialog as a QObject and found as a LoginConfirmer.
class LoginConfirmer
{
public:
    virtual ~LoginConfirmer();

    // The trimmed user name of the login.
    virtual QString userText() const = 0;
    // The longest password the login window's password field takes.
    virtual int passwordMaxLength() const = 0;
    // The digest of the trimmed login password, for servers that cannot
    // confirm passwords (before 5.3); empty after the session reset.
    virtual PasswordDigest loginPasswordDigest() const = 0;
    // The server's answer to "checkpass": 3 confirmed, 2 refused, 1 the user
    // failed for good, 0 no authorized session or no answer.
    virtual int checkPassword(QString password) = 0;
    // The same for a confirmation through single sign-on.
    virtual int checkSso() = 0;
};
