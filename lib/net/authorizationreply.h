#pragma once

#include <QByteArray>
#include <QString>

class DB;

// The reply of "authorize": lines of a key, a colon and a value. Each line belongs
// to the first key it begins with; the "AuthStatus:" line takes effect where it
// stands, so nothing after a refusing line or a request for a code is read.
class AuthorizationReply
{
public:
    enum Outcome {
        Accepted,   // AuthStatus 1
        CodeWanted, // AuthStatus 2: the user is to type the security code
        WrongCode,  // AuthStatus 3
        Refused     // any other status, one that is no number, or none at all
    };

    // ssoLogin: the login came from single sign-on, the only case in which the
    // reply's "UserName:" line names the user.
    void read(const QByteArray &body, bool ssoLogin);

    // Stores what the reply says of the session (server clock, version, user,
    // password rules, content address, media size, flags), not the rights.
    void applySession(DB *session) const;
    // Stores the rights: image router, system and study administration, two factors,
    // text messages and, when asked, the multi-tenant flag.
    void applyRights(DB *session, bool withMultiTenant) const;

    // The client and server versions agree in their major and minor numbers.
    static bool sameMajorMinor(const QString &client, const QString &server);

    Outcome outcome = Refused;
    bool passwordExpired = true; // "PassExpiry:" below 1 or missing
    bool routerUser = false;
    bool sysAdmin = false;
    QString studyAdmins;
    QString serverTime;
    QString lastLoginTime;
    QString passwordRules;
    bool hasServerVersion = false;
    QString serverVersion;
    QString versionStrict;
    QString minVersionSupported;
    bool hasUserEmail = false;
    QString userEmail;
    QString userFullName;
    QString userName; // only from a single sign-on login
    QString contentUrl;
    QString maxMediaSize;
    QString earlyAccess;
    bool multiTenant = false;
    bool twoFactorSupported = false;
    bool smsSupported = false;
};
