#include "net/authorizationreply.h"

#include "base/processstate.h"
#include "net/db.h"

#include <QList>
#include <QStringList>

namespace {

enum Key {
    PassExpiry, RouterUser, SysAdmin, StudyAdmins, Time, LastLoginTime, PasswordRules, ServerVersion,
    VersionStrict, MinVersion, UserEmail, UserFullName, UserName, ContentUrl, MaxMediaSize, EarlyAccess,
    MultiTenant, TwoFactor, Sms, AuthStatus, NoKey
};

// Tested in this order: a line belongs to the first key it begins with.
const char *const keyTexts[] = {
    "PassExpiry:", "isRouterUser:", "IsSysAdmin:", "StudyAdmins:", "Time:", "LastLoginTime:",
    "PasswordRules:", "ServerVersion:", "isVersionStrict:", "minVersionSupported:", "UserEmail:",
    "UserFullName:", "UserName:", "cdnUrl:", "MaxMediaSize:", "earlyAccess:", "isMultiTenant:",
    "isTFASupported:", "isSmsSupported:", "AuthStatus:",
};

Key keyOf(const QString &line, QString *rest)
{
    for (int key = 0; key < NoKey; ++key) {
        const QLatin1String text(keyTexts[key]);
        if (line.startsWith(text)) {
            *rest = line.mid(text.size());
            return Key(key);
        }
    }
    return NoKey;
}

bool isTrue(const QString &value)
{
    return value == QLatin1String("true");
}

} // namespace

void AuthorizationReply::read(const QByteArray &body, bool ssoLogin)
{
    *this = AuthorizationReply();
    outcome = Refused;
    bool sawStatus = false;
    const QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        QString rest;
        const Key key = keyOf(line, &rest);
        const QString simple = rest.simplified();
        const QString trimmed = rest.trimmed();
        switch (key) {
        case PassExpiry: {
            bool ok = false;
            const int days = simple.toInt(&ok, 10);
            passwordExpired = !ok || days < 1;
            break;
        }
        case RouterUser: routerUser = isTrue(simple); break;
        case SysAdmin: sysAdmin = isTrue(simple); break;
        case StudyAdmins: studyAdmins = simple; break;
        case Time: serverTime = simple; break;
        case LastLoginTime: lastLoginTime = simple; break;
        case PasswordRules: passwordRules = simple; break;
        case ServerVersion:
            hasServerVersion = true;
            serverVersion = simple;
            break;
        case VersionStrict: versionStrict = simple; break;
        case MinVersion: minVersionSupported = trimmed; break;
        case UserEmail:
            hasUserEmail = true;
            userEmail = trimmed;
            break;
        case UserFullName: userFullName = trimmed; break;
        case UserName:
            if (ssoLogin)
                userName = trimmed;
            break;
        case ContentUrl: contentUrl = trimmed; break;
        case MaxMediaSize: maxMediaSize = trimmed; break;
        case EarlyAccess: earlyAccess = simple; break;
        case MultiTenant: multiTenant = isTrue(simple); break;
        case TwoFactor: twoFactorSupported = isTrue(simple); break;
        case Sms: smsSupported = isTrue(simple); break;
        case AuthStatus: {
            bool ok = false;
            const uint status = trimmed.toUInt(&ok, 10);
            sawStatus = true;
            if (ok && status == 1) {
                outcome = Accepted;
                break;
            }
            outcome = !ok ? Refused : status == 2 ? CodeWanted : status == 3 ? WrongCode : Refused;
            return;
        }
        case NoKey: break;
        }
    }
    // A reply that never says the login succeeded admits nobody.
    if (!sawStatus)
        outcome = Refused;
}

void AuthorizationReply::applySession(DB *session) const
{
    if (!session)
        return;
    if (!serverTime.isEmpty()) {
        session->setServerTime(serverTime);
        setLocalUtcOffsetText(session->getLocalTimeZone());
    }
    session->setLastLoginTime(lastLoginTime);
    session->setPasswordRules(passwordRules);
    if (hasServerVersion) {
        session->setServerVersion(serverVersion);
        setServerVersion(serverVersion);
    }
    session->setVersionStrict(versionStrict);
    session->setMinVersionSupported(minVersionSupported);
    if (hasUserEmail)
        session->setUserEmail(userEmail);
    session->setUserFullName(userFullName);
    if (!userName.isEmpty()) {
        session->setUserName(userName);
        session->setSsoSignedIn(true);
    }
    session->setContentServerUrl(contentUrl);
    session->setMaxMediaSize(maxMediaSize);
    session->setEarlyAccess(earlyAccess);
}

void AuthorizationReply::applyRights(DB *session, bool withMultiTenant) const
{
    if (!session)
        return;
    session->setRouterUser(routerUser);
    session->setSysAdmin(sysAdmin);
    session->setStudyAdmins(studyAdmins);
    session->setTwoFactorSupported(twoFactorSupported);
    session->setSmsSupported(smsSupported);
    if (withMultiTenant)
        session->setMultiTenant(multiTenant);
}

bool AuthorizationReply::sameMajorMinor(const QString &client, const QString &server)
{
    const QStringList ours = client.split(QLatin1Char('.'));
    const QStringList theirs = server.split(QLatin1Char('.'));
    return ours.value(0) == theirs.value(0) && ours.value(1) == theirs.value(1);
}
