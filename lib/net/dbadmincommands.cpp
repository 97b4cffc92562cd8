// The administration commands of DB: study list and selection, study
// administration, users, roles and permissions, passwords, broadcast text,
// country codes and mail.
#include "net/db.h"

#include "net/jsoncommand.h"
#include "net/requestpath.h"

using RequestPath::command;
using RequestPath::flag;
using RequestPath::number;
using RequestPath::optionalText;
using RequestPath::text;

namespace {

QByteArray line(const QString &text)
{
    return text.toUtf8() + "\r\n";
}

} // namespace

// ---- study list and selection ------------------------------------------------

int DB::getStudyList(QObject *receiver, bool admin, bool noSetup, bool compress)
{
    return get(receiver, command("getstudylist") + flag("nosetup", noSetup) + flag("admin", admin)
                       + flag("compress", compress));
}

int DB::getToolStudyList(QObject *receiver, bool noSetup)
{
    return get(receiver, command("getstudylist") + QStringLiteral("&checktoolperms")
                       + flag("nosetup", noSetup));
}

int DB::getAllStudies(QObject *receiver)
{
    return get(receiver, command("getstudylist") + QStringLiteral("&all"));
}

int DB::setStudy(QObject *receiver, quint32 study, bool keepExisting)
{
    return get(receiver, command("setstudy") + number("study", study) + flag("keepexisting", keepExisting));
}

int DB::releaseStudy(QObject *receiver)
{
    return get(receiver, command("releasestudy"));
}

int DB::getStudyUsers(QObject *receiver)
{
    return get(receiver, command("studyusers"));
}

int DB::getPlateInfo(QObject *receiver, quint32 study, quint32 plate)
{
    return get(receiver, command("getplateinfo") + number("study", study) + number("plate", plate));
}

// ---- study administration ----------------------------------------------------

int DB::addStudy(QObject *receiver, const QByteArray &body)
{
    return post(receiver, command("addstudy"), body);
}

int DB::deleteStudy(QObject *receiver, quint32 study, bool deleteData, bool deleteDataSetup)
{
    QString path = command("deletestudy") + number("study", study);
    if (deleteData)
        path += QStringLiteral("&deletedata");
    else if (deleteDataSetup)
        path += QStringLiteral("&deletedatasetup");
    return get(receiver, path);
}

int DB::enableStudy(QObject *receiver, quint32 study, const QString &key)
{
    return get(receiver, command("enablestudy") + number("study", study) + text("key", key));
}

int DB::disableStudy(QObject *receiver, const QString &key)
{
    return get(receiver, command("disablestudy") + text("key", key));
}

int DB::restrictStudy(QObject *receiver, quint32 study, int op, const QByteArray &msg)
{
    const char *word = "restrict";
    switch (op) {
    case 2: word = "getstatus"; break;
    case 3: word = "setRO"; break;
    case 4: word = "setRW"; break;
    case 5: word = "getreadmode"; break;
    default: break;
    }
    return get(receiver, command("restrictstudy") + number("study", study) + text("op", QLatin1String(word))
                       + text("msg", QString::fromUtf8(msg)));
}

int DB::lockStudy(QObject *receiver, quint32 study)
{
    return get(receiver, command("lockstudy") + number("study", study));
}

int DB::unlockStudy(QObject *receiver)
{
    return get(receiver, command("unlockstudy"));
}

int DB::lockData(QObject *receiver, quint32 type)
{
    return get(receiver, command("lockdata") + number("type", type));
}

int DB::unlockData(QObject *receiver, quint32 type)
{
    return get(receiver, command("unlockdata") + number("type", type));
}

int DB::lockStudyData(QObject *receiver, quint32 type)
{
    return get(receiver, command("lockstudydata") + number("type", type));
}

int DB::unlockStudyData(QObject *receiver, quint32 type)
{
    return get(receiver, command("unlockstudydata") + number("type", type));
}

int DB::getStudyDb(QObject *receiver, quint32 study)
{
    return get(receiver, command("getstudydb") + number("study", study));
}

int DB::putStudyDb(QObject *receiver, const QByteArray &body)
{
    return post(receiver, command("putstudydb"), body);
}

// ---- users, roles and permissions --------------------------------------------

int DB::getUser(QObject *receiver, const QString &userName, bool includeType)
{
    return get(receiver, command("getuser") + text("username", userName) + flag("includetype", includeType));
}

int DB::listUsers(QObject *receiver, bool compress, bool includeType)
{
    return get(receiver, command("listusers") + flag("includetype", includeType) + flag("compress", compress));
}

int DB::listUsersByEmail(QObject *receiver, const QString &email)
{
    return get(receiver, command("listusersbyemail") + text("email", email));
}

int DB::saveUser(QObject *receiver, const QString &userText, bool setTfa, int tfaFlag, bool setSso,
                 bool ssoFlag)
{
    QString path = command("saveuser");
    if (connected && twoFactorSupported && setTfa)
        path += number("tfa_flag", tfaFlag);
    if (setSso)
        path += number("sso_flag", ssoFlag ? 1 : 0);
    return post(receiver, path, line(userText));
}

int DB::lockUser(QObject *receiver, const QString &userName)
{
    return get(receiver, command("lockuser") + text("username", userName));
}

int DB::unlockUser(QObject *receiver)
{
    return get(receiver, command("unlockuser"));
}

int DB::updateContactInfo(QObject *receiver, const QString &userName, const QByteArray &body)
{
    return post(receiver, command("updatecontactinfo") + text("username", userName), body);
}

int DB::listRoles(QObject *receiver, quint32 study, bool compress)
{
    return get(receiver, command("listroles") + number("study", study) + flag("compress", compress));
}

int DB::getRole(QObject *receiver, quint32 role)
{
    return get(receiver, command("getrole") + number("role", role));
}

int DB::nextRole(QObject *receiver)
{
    return get(receiver, command("nextrole"));
}

int DB::listRolePermissions(QObject *receiver, quint32 role)
{
    return get(receiver, command("listroleperms") + number("role", role));
}

int DB::listRoleUsers(QObject *receiver, quint32 role, bool compress)
{
    return get(receiver, command("listroleusers") + number("role", role) + flag("compress", compress));
}

int DB::listUserRoles(QObject *receiver, const QString &userName)
{
    return get(receiver, command("listuserroles") + text("username", userName));
}

int DB::saveRole(QObject *receiver, const QString &roleText)
{
    return post(receiver, command("saverole"), line(roleText));
}

int DB::saveRolePermissions(QObject *receiver, const QString &permText)
{
    return post(receiver, command("saveroleperm"), line(permText));
}

int DB::saveUserRole(QObject *receiver, const QString &text)
{
    return post(receiver, command("saveuserrole"), line(text));
}

int DB::lockRole(QObject *receiver, quint32 role)
{
    return get(receiver, command("lockrole") + number("role", role));
}

int DB::unlockRole(QObject *receiver)
{
    return get(receiver, command("unlockrole"));
}

int DB::listQcCategoryRestrictions(QObject *receiver, const QString &studies, const QString &roles,
                                   bool compress)
{
    return get(receiver, command("listqccatrestricts") + optionalText("studies", studies)
                       + optionalText("roles", roles) + flag("compress", compress));
}

int DB::saveQcCategoryRestrictions(QObject *receiver, quint32 study, quint32 role, const QByteArray &body)
{
    return post(receiver, command("saveqccatrestricts") + number("study", study) + number("role", role), body);
}

int DB::getPermissionLog(QObject *receiver, const QByteArray &body, int limit, int start)
{
    QString path = command("permlog") + QStringLiteral("&compress");
    if (limit > 0)
        path += number("limit", limit);
    if (start > 0)
        path += number("start", start);
    return post(receiver, path, body);
}

int DB::countPermissionLog(QObject *receiver, const QByteArray &body)
{
    return post(receiver, command("permlog") + QStringLiteral("&countonly"), body);
}

int DB::getEproAdmin(QObject *receiver, const QString &userName, const QString &studies, bool compress)
{
    return get(receiver, command("geteproadmin") + optionalText("username", userName)
                       + optionalText("studies", studies) + flag("compress", compress));
}

int DB::putEproAdmin(QObject *receiver, const QByteArray &body, bool compressed)
{
    return post(receiver, command("puteproadmin") + flag("compressed", compressed), body);
}

// ---- passwords, broadcast text, country codes, mail --------------------------

int DB::changePassword(QObject *receiver, const QString &userName, const QString &password, int validity)
{
    QString path = command("chpass") + text("username", userName)
            + text("password", RequestPath::passwordForm(password)) + QStringLiteral("&encoded");
    if (validity >= 0)
        path += number("validity", validity);
    return get(receiver, path);
}

int DB::checkPassword(QObject *receiver, const QString &password)
{
    return get(receiver, command("checkpass") + text("password", RequestPath::passwordForm(password))
                       + QStringLiteral("&encoded"));
}

int DB::resetPassword(QObject *receiver, const QString &userName, const QString &email)
{
    return get(receiver, command("resetpass") + text("username", userName) + text("email", email));
}

int DB::getBroadcast(QObject *receiver, const QString &type, bool json)
{
    return get(receiver, command("getbroadcast") + text("type", type) + flag("json", json));
}

int DB::putBroadcast(QObject *receiver, const QString &type, const QByteArray &body)
{
    return post(receiver, command("putbroadcast") + text("type", type) + QStringLiteral("&compressed"),
                qCompress(body));
}

int DB::getCountryCodes(QObject *receiver, bool compress)
{
    return get(receiver, command("getcountrycodes") + flag("compress", compress));
}

int DB::sendMail(QObject *receiver, const QString &sendTo, const QString &replyTo,
                 const QString &subject, const QString &message)
{
    return post(receiver, command("mail") + QStringLiteral("&isjson"),
                JsonCommand::buildMail(sendTo, replyTo, subject, message));
}
