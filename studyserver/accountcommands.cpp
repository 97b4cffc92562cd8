#include "accountcommands.h"

#include "ssostub.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

// Minimum length 8, digit and letter, 90 days, 3 old passwords, 5 attempts, 5 minutes.
const QByteArray rulesText = "8,1,90,3,5,5,,0";
constexpr int freshPasswordDays = 90;
constexpr int profileFieldLength = 256;

ScriptedReply failure(int status, const QByteArray &reason)
{
    return ScriptedReply::error(status, reason);
}

// The password of a request, undoing the "encoded" form; false when it does not decode.
bool requestPassword(const ReceivedRequest &request, QString *password)
{
    *password = request.parameter(QStringLiteral("password"));
    if (!request.hasParameter(QStringLiteral("encoded")))
        return true;
    const auto decoded = QByteArray::fromBase64Encoding(
        password->toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    *password = QString::fromUtf8(decoded.decoded);
    return true;
}

QString sixDigitCode()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

ScriptedReply authStatus(int status)
{
    return ScriptedReply::nimbrel("authorization", "AuthStatus:" + QByteArray::number(status) + '\n');
}

// What the server's rules ask of a new password: the length and a digit with a letter.
bool meetsRules(const QString &password)
{
    bool digit = false;
    bool other = false;
    for (const QChar c : password) {
        if (c.isDigit())
            digit = true;
        else
            other = true;
    }
    return password.size() >= 8 && digit && other;
}

// A profile text may not forge fields or lines of the "|"-separated user line.
bool isProfileText(const QString &text)
{
    if (text.size() > profileFieldLength)
        return false;
    for (const QChar c : text) {
        if (c == QLatin1Char('|') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

AccountCommands::AccountCommands(SsoStub *sso)
    : m_sso(sso)
{
}

bool AccountCommands::has(const QString &command) const
{
    static const QSet<QString> commands = {
        QStringLiteral("authorize"), QStringLiteral("getbroadcast"), QStringLiteral("checkpass"),
        QStringLiteral("chpass"), QStringLiteral("resetpass"), QStringLiteral("getuser"),
        QStringLiteral("updatecontactinfo"), QStringLiteral("studylogos")};
    return commands.contains(command);
}

bool AccountCommands::needsSession(const QString &command) const
{
    return command != QLatin1String("authorize") && command != QLatin1String("getbroadcast")
        && command != QLatin1String("resetpass");
}

ScriptedReply AccountCommands::run(const QString &command, CommandContext &context)
{
    if (command == QLatin1String("authorize"))
        return authorize(context);
    if (command == QLatin1String("getbroadcast"))
        return loginPage(context);
    if (command == QLatin1String("checkpass"))
        return checkPassword(context);
    if (command == QLatin1String("chpass"))
        return changePassword(context);
    if (command == QLatin1String("resetpass"))
        return resetPassword(context);
    if (command == QLatin1String("getuser"))
        return getUser(context);
    if (command == QLatin1String("updatecontactinfo"))
        return updateContactInfo(context);
    if (command == QLatin1String("studylogos"))
        return studyLogos(context);
    return failure(404, "Unknown command");
}

QByteArray AccountCommands::passwordRules()
{
    return rulesText;
}

// ---- logging in ------------------------------------------------------------------

ScriptedReply AccountCommands::authorize(CommandContext &context)
{
    const ReceivedRequest &request = context.request;
    if (request.method == "POST" && !request.hasParameter(QStringLiteral("username")))
        return authorizeSso(context);
    QString password;
    if (!requestPassword(request, &password))
        return failure(403, "Authorization Failed");
    return passwordLogin(context, request.parameter(QStringLiteral("username")), password);
}

ScriptedReply AccountCommands::passwordLogin(CommandContext &context, const QString &name,
                                             const QString &password)
{
    if (name.isEmpty() || password.isEmpty())
        return failure(403, "Authorization Failed");
    if (context.store.isLockedOut(name))
        return failure(403, "Account locked because of too many failed login attempts");
    if (!context.store.checkPassword(name, password)) {
        context.store.recordFailedLogin(name);
        return failure(403, "Authorization Failed");
    }
    ScriptedReply pending;
    if (context.store.hasTwoFactor(name) && !secondFactorPassed(context, name, &pending))
        return pending;
    context.store.clearFailedLogins(name);
    return loginReply(context, name, false);
}

// The code step of a two-factor login: true lets the login go on; otherwise *pending
// asks for the code (2) or refuses the one given (3). The code "goes out" by being kept
// for twoFactorCode().
bool AccountCommands::secondFactorPassed(CommandContext &context, const QString &name, ScriptedReply *pending)
{
    const ReceivedRequest &request = context.request;
    const QString device = request.parameter(QStringLiteral("device"));
    const QString deviceKey = name + QLatin1Char('\n') + device;
    if (!device.isEmpty() && m_trustedDevices.contains(deviceKey))
        return true;
    if (request.hasParameter(QStringLiteral("getnewcode"))) {
        m_codes.insert(name, sixDigitCode());
        *pending = authStatus(2);
        return false;
    }
    const QString code = request.parameter(QStringLiteral("authcode"));
    if (code.isEmpty()) {
        if (!m_codes.contains(name))
            m_codes.insert(name, sixDigitCode());
        *pending = authStatus(2);
        return false;
    }
    if (code != m_codes.value(name)) {
        context.store.recordFailedLogin(name);
        *pending = authStatus(3);
        return false;
    }
    m_codes.remove(name);
    if (request.hasParameter(QStringLiteral("trustdevice")) && !device.isEmpty())
        m_trustedDevices.insert(deviceKey);
    return true;
}

ScriptedReply AccountCommands::authorizeSso(CommandContext &context)
{
    if (m_sso->settings().tenantId.isEmpty())
        return failure(403, "Authorization Failed: single sign-on is not set up on this server");
    const QJsonObject token = QJsonDocument::fromJson(context.request.decodedBody).object();
    const QString user = m_sso->takeUser(token.value(QStringLiteral("id_token")).toString());
    StudyStore::User found;
    if (user.isEmpty() || !context.store.findUser(user, &found))
        return failure(403, "Authorization Failed");
    return loginReply(context, user, true);
}

ScriptedReply AccountCommands::loginReply(CommandContext &context, const QString &name, bool sso)
{
    StudyStore::User user;
    context.store.findUser(name, &user);
    if (!context.sessionToken.isEmpty())
        context.store.endSession(context.sessionToken);
    const QByteArray token = context.store.createSession(name);
    if (token.isEmpty())
        return failure(500, "Internal Server Error");
    const QString lastLogin = context.store.recordLogin(name);

    const QByteArray yes = "true";
    const QByteArray no = "false";
    QByteArray body;
    body += "AuthStatus:1\n";
    body += "PassExpiry:" + QByteArray::number(sso ? freshPasswordDays : qMax(0, user.passwordDays)) + '\n';
    body += "ServerVersion:" + m_serverVersion.toUtf8() + '\n';
    body += "UserName:" + user.name.toUtf8() + '\n';
    body += "UserFullName:" + user.fullName.toUtf8() + '\n';
    body += "UserEmail:" + user.email.toUtf8() + '\n';
    body += "IsSysAdmin:" + (user.sysAdmin ? yes : no) + '\n';
    body += "StudyAdmins:" + user.studyAdmins.toUtf8() + '\n';
    body += "isRouterUser:false\n";
    body += "Time:" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toUtf8() + '\n';
    body += "LastLoginTime:" + lastLogin.toUtf8() + '\n';
    body += "PasswordRules:" + rulesText + '\n';
    body += "isVersionStrict:false\n";
    body += "minVersionSupported:0\n";
    body += "isTFASupported:true\n";
    body += "isSmsSupported:false\n";
    body += "isMultiTenant:false\n";
    body += "MaxMediaSize:104857600\n";
    body += "earlyAccess:false\n";

    ScriptedReply reply = ScriptedReply::nimbrel("authorization", body);
    reply.headers.append({"Set-Cookie", StudyCommands::sessionCookieName() + '=' + token
                                            + "; Path=/; Secure; HttpOnly; SameSite=Strict"});
    return reply;
}

ScriptedReply AccountCommands::loginPage(CommandContext &context)
{
    const ReceivedRequest &request = context.request;
    if (request.parameter(QStringLiteral("type")) != QLatin1String("login_html"))
        return ScriptedReply::nimbrel("getbroadcast", {});
    const QString html = m_loginPage.html.isEmpty()
        ? QStringLiteral("<!DOCTYPE html><html><body><p>Local study server</p></body></html>")
        : m_loginPage.html;
    if (!request.hasParameter(QStringLiteral("json")))
        return ScriptedReply::nimbrel("getbroadcast", html.toUtf8());
    const QJsonObject page{{QStringLiteral("data"), html},
                           {QStringLiteral("tenantId"), m_loginPage.tenantId},
                           {QStringLiteral("clientId"), m_loginPage.clientId},
                           {QStringLiteral("redirectUri"), m_loginPage.redirectUri},
                           {QStringLiteral("ssoLoginOnly"), m_loginPage.ssoLoginOnly},
                           {QStringLiteral("serverVersion"), m_serverVersion}};
    return ScriptedReply::json(QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// ---- passwords -------------------------------------------------------------------

// 3: the session's user confirmed; 2: the password or the token does not confirm it.
ScriptedReply AccountCommands::checkPassword(CommandContext &context)
{
    bool confirmed = false;
    if (context.request.method == "POST") {
        const QJsonObject token = QJsonDocument::fromJson(context.request.decodedBody).object();
        confirmed = m_sso->takeUser(token.value(QStringLiteral("id_token")).toString()) == context.session.user;
    } else {
        QString password;
        confirmed = requestPassword(context.request, &password) && !password.isEmpty()
            && context.store.checkPassword(context.session.user, password);
    }
    return ScriptedReply::nimbrel("checkpass", confirmed ? "3\n" : "2\n");
}

ScriptedReply AccountCommands::changePassword(CommandContext &context)
{
    const QString name = context.request.parameter(QStringLiteral("username"));
    if (name != context.session.user)
        return failure(403, "A password can only be changed by its user");
    QString password;
    if (!requestPassword(context.request, &password) || !meetsRules(password))
        return failure(400, "The password does not meet the password rules");
    if (context.store.checkPassword(name, password))
        return failure(400, "The new password must differ from the old one");
    if (!context.store.setPassword(name, password, freshPasswordDays))
        return failure(500, "Internal Server Error");
    return ScriptedReply::nimbrel("password-changed", {});
}

// Says the same whoever asks, so the reply does not tell which accounts exist; the mail
// goes out only when the address is the account's own.
ScriptedReply AccountCommands::resetPassword(CommandContext &context)
{
    const QString name = context.request.parameter(QStringLiteral("username"));
    const QString email = context.request.parameter(QStringLiteral("email"));
    StudyStore::User user;
    if (context.store.findUser(name, &user) && !user.email.isEmpty()
        && user.email.compare(email, Qt::CaseInsensitive) == 0)
        m_outbox.append({user.email, user.name});
    return ScriptedReply::nimbrel("password-reset", {});
}

// ---- the profile -----------------------------------------------------------------

ScriptedReply AccountCommands::getUser(CommandContext &context)
{
    StudyStore::User user;
    const QString name = context.request.parameter(QStringLiteral("username"));
    StudyStore::User caller;
    context.store.findUser(context.session.user, &caller);
    if (name != context.session.user && !caller.sysAdmin)
        return failure(403, "No access to this user");
    if (!context.store.findUser(name, &user))
        return failure(404, "User not found");
    const StudyStore::Profile profile = context.store.profile(name);
    const QStringList fields{user.name, QStringLiteral("1"), user.fullName, profile.affiliation,
                             profile.streetAddress, profile.city, profile.state, profile.postalCode,
                             profile.country, profile.phone, profile.fax, user.email, QStringLiteral("0"),
                             QStringLiteral("2"), QStringLiteral("0"), user.studyAdmins,
                             QDateTime::currentDateTime().addDays(user.passwordDays).toString(QStringLiteral("yyyy/MM/dd")),
                             context.store.hasTwoFactor(name) ? QStringLiteral("1") : QStringLiteral("0"),
                             QStringLiteral("0")};
    return ScriptedReply::nimbrel("user", fields.join(QLatin1Char('|')).toUtf8() + '\n');
}

ScriptedReply AccountCommands::updateContactInfo(CommandContext &context)
{
    const QString name = context.request.parameter(QStringLiteral("username"));
    if (name != context.session.user)
        return failure(403, "A profile can only be changed by its user");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(context.request.decodedBody, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return failure(400, "Malformed profile");
    const QJsonObject object = document.object();
    StudyStore::Profile profile;
    const QList<QPair<const char *, QString *>> fields{
        {"affiliation", &profile.affiliation}, {"streetAddress", &profile.streetAddress},
        {"city", &profile.city},               {"postalCode", &profile.postalCode},
        {"state", &profile.state},             {"country", &profile.country},
        {"phone", &profile.phone},             {"fax", &profile.fax}};
    for (const auto &field : fields) {
        *field.second = object.value(QLatin1String(field.first)).toString();
        if (!isProfileText(*field.second))
            return failure(400, "Invalid character in the profile");
    }
    if (!context.store.setProfile(name, profile))
        return failure(500, "Internal Server Error");
    return ScriptedReply::nimbrel("updatecontactinfo", {});
}

// The logos of the listed studies whose timestamp differs from the one the client holds.
ScriptedReply AccountCommands::studyLogos(CommandContext &context)
{
    QHash<QString, QString> held;
    const QJsonDocument request = QJsonDocument::fromJson(context.request.decodedBody);
    for (const QJsonValue &entry : request.array()) {
        const QJsonObject object = entry.toObject();
        held.insert(object.value(QStringLiteral("name")).toString(),
                    object.value(QStringLiteral("timestamp")).toString());
    }
    QJsonArray logos;
    for (const StudyStore::Study &study : context.store.studies()) {
        StudyStore::StudyFile logo;
        const QString name = QString::number(study.number);
        if (!context.store.findStudyFile(study.number, QStringLiteral("logo"), &logo) || logo.data.isEmpty()
            || held.value(name) == logo.timestamp)
            continue;
        logos.append(QJsonObject{{QStringLiteral("name"), name},
                                 {QStringLiteral("data"), QString::fromLatin1(logo.data.toBase64())},
                                 {QStringLiteral("timestamp"), logo.timestamp}});
    }
    return ScriptedReply::json(QJsonDocument(logos).toJson(QJsonDocument::Compact));
}
