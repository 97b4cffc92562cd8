#include "studycommands.h"

#include "studyfolder.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QByteArray cookieName = "ZTSESSION";
const QByteArray serverVersion = "5.11.2";
// Minimum length 8, digit and letter, 90 days, 3 old passwords, 5 attempts, 5 minutes.
const QByteArray passwordRules = "8,1,90,3,5,5,,0";

ScriptedReply failure(int status, const QByteArray &reason)
{
    return ScriptedReply::error(status, reason);
}

QByteArray xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The server's own names for the study files that the client's cache keys differently.
QString cacheKey(const QString &fileName)
{
    static const QHash<QString, QString> keys = {
        {QStringLiteral("centers"), QStringLiteral("SITES")},
        {QStringLiteral("qcproblemmap"), QStringLiteral("QUERYCATEGORYMAP")},
        {QStringLiteral("server.config"), QStringLiteral("SERVERCONFIG")},
        {QStringLiteral("viewlists"), QStringLiteral("VIEWS")},
        {QStringLiteral("reportlists"), QStringLiteral("REPORTS")},
        {QStringLiteral("faxtasks"), QStringLiteral("IMAGETASKS")},
    };
    return keys.value(fileName, fileName.toUpper());
}

// The permission document of "setstudy": one role with every right in the study.
QByteArray permissionDocument(const QString &user, int study)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PERMISSIONS>\n"
                     "<SUCCESS>yes</SUCCESS>\n<STUDYMODE>RW</STUDYMODE>\n<LOCAL_CACHE>1</LOCAL_CACHE>\n";
    xml += "<PERMREC>\n<USER>" + xmlEscaped(user) + "</USER>\n<STUDYID>" + QByteArray::number(study)
        + "</STUDYID>\n<ROLEID>1</ROLEID>\n<NAME>Study Coordinator</NAME>\n"
          "<SITES>*</SITES>\n<PATIENTS>*</PATIENTS>\n<VISITS>*</VISITS>\n<PLATES>*</PLATES>\n"
          "<DATA>1,2,3,4,5</DATA>\n<QC>1,2,3,4,5</QC>\n<REASON>1,2,3,4</REASON>\n"
          "<GETLEVELS>0-7</GETLEVELS>\n<MODIFYLEVELS>0-7</MODIFYLEVELS>\n<WRITELEVELS>1-7</WRITELEVELS>\n"
          "<BLINDEDVAR>1</BLINDEDVAR>\n<INTERNALQC>2</INTERNALQC>\n<IZTTABS>*</IZTTABS>\n"
          "<TOOLS>*</TOOLS>\n<REPORTS>*</REPORTS>\n<STUDYREPORTS>*</STUDYREPORTS>\n</PERMREC>\n";
    xml += "</PERMISSIONS>\n";
    return xml;
}

int selectedStudy(const CommandContext &context)
{
    if (context.request.hasParameter(QStringLiteral("study")))
        return context.request.parameter(QStringLiteral("study")).toInt();
    return context.session.study;
}

} // namespace

StudyCommands::StudyCommands()
{
    add(QStringLiteral("authorize"), &StudyCommands::authorize, false);
    add(QStringLiteral("heartbeat"), &StudyCommands::heartbeat);
    add(QStringLiteral("getstudylist"), &StudyCommands::getStudyList);
    add(QStringLiteral("setstudy"), &StudyCommands::setStudy);
    add(QStringLiteral("releasestudy"), &StudyCommands::releaseStudy);
    add(QStringLiteral("studyinfo"), &StudyCommands::studyInfo);
    add(QStringLiteral("studypackage"), &StudyCommands::studyPackage);
}

void StudyCommands::add(const QString &name, Handler handler, bool needsSession)
{
    m_commands.insert(name, {handler, needsSession});
}

bool StudyCommands::has(const QString &command) const
{
    return m_commands.contains(command);
}

bool StudyCommands::needsSession(const QString &command) const
{
    return m_commands.value(command).needsSession;
}

ScriptedReply StudyCommands::run(const QString &command, CommandContext &context) const
{
    const auto it = m_commands.constFind(command);
    if (it == m_commands.cend())
        return failure(404, "Unknown command");
    return it->handler(context);
}

QByteArray StudyCommands::sessionCookieName()
{
    return cookieName;
}

ScriptedReply StudyCommands::authorize(CommandContext &context)
{
    const ReceivedRequest &request = context.request;
    if (request.method == "POST" && !request.hasParameter(QStringLiteral("username")))
        return failure(403, "Authorization Failed: single sign-on is not set up on this server");

    const QString name = request.parameter(QStringLiteral("username"));
    QString password = request.parameter(QStringLiteral("password"));
    if (request.hasParameter(QStringLiteral("encoded"))) {
        const auto decoded = QByteArray::fromBase64Encoding(
            password.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return failure(403, "Authorization Failed");
        password = QString::fromUtf8(decoded.decoded);
    }
    if (name.isEmpty() || password.isEmpty())
        return failure(403, "Authorization Failed");
    if (context.store.isLockedOut(name))
        return failure(403, "Account locked because of too many failed login attempts");
    if (!context.store.checkPassword(name, password)) {
        context.store.recordFailedLogin(name);
        return failure(403, "Authorization Failed");
    }
    context.store.clearFailedLogins(name);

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
    body += "PassExpiry:" + QByteArray::number(user.passwordDays) + '\n';
    body += "ServerVersion:" + serverVersion + '\n';
    body += "UserName:" + user.name.toUtf8() + '\n';
    body += "UserFullName:" + user.fullName.toUtf8() + '\n';
    body += "UserEmail:" + user.email.toUtf8() + '\n';
    body += "IsSysAdmin:" + (user.sysAdmin ? yes : no) + '\n';
    body += "StudyAdmins:" + user.studyAdmins.toUtf8() + '\n';
    body += "isRouterUser:false\n";
    body += "Time:" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toUtf8() + '\n';
    body += "LastLoginTime:" + lastLogin.toUtf8() + '\n';
    body += "PasswordRules:" + passwordRules + '\n';
    body += "isVersionStrict:false\n";
    body += "minVersionSupported:0\n";
    body += "isTFASupported:false\n";
    body += "isSmsSupported:false\n";
    body += "isMultiTenant:false\n";
    body += "MaxMediaSize:104857600\n";
    body += "earlyAccess:false\n";

    ScriptedReply reply = ScriptedReply::nimbrel("authorization", body);
    reply.headers.append({"Set-Cookie", cookieName + '=' + token + "; Path=/; Secure; HttpOnly; SameSite=Strict"});
    return reply;
}

ScriptedReply StudyCommands::heartbeat(CommandContext &)
{
    return ScriptedReply::nimbrel("heartbeat", {});
}

ScriptedReply StudyCommands::getStudyList(CommandContext &context)
{
    QByteArray body;
    for (const StudyStore::Study &study : context.store.studies()) {
        body += QByteArray::number(study.number) + '|' + study.name.toUtf8();
        if (!study.status.isEmpty())
            body += '|' + study.status.toUtf8();
        body += '\n';
    }
    return ScriptedReply::nimbrel("studylist", body);
}

ScriptedReply StudyCommands::setStudy(CommandContext &context)
{
    bool ok = false;
    const int number = context.request.parameter(QStringLiteral("study")).toInt(&ok);
    StudyStore::Study study;
    if (!ok || !context.store.findStudy(number, &study))
        return failure(404, "Study not found");
    if (!study.status.isEmpty())
        return failure(403, "Study not available: " + study.status.toUtf8());
    if (!context.store.setSessionStudy(context.sessionToken, number))
        return failure(500, "Internal Server Error");
    return ScriptedReply::nimbrel("setstudy", permissionDocument(context.session.user, number));
}

ScriptedReply StudyCommands::releaseStudy(CommandContext &context)
{
    context.store.setSessionStudy(context.sessionToken, 0);
    return ScriptedReply::nimbrel("releasestudy", {});
}

ScriptedReply StudyCommands::studyInfo(CommandContext &context)
{
    const QString name = context.request.parameter(QStringLiteral("info"));
    if (!StudyFolder::isValidFileName(name))
        return failure(400, "Invalid study file name");
    const int study = selectedStudy(context);
    if (study == 0)
        return failure(409, "No study selected");
    StudyStore::Study found;
    if (!context.store.findStudy(study, &found))
        return failure(404, "Study not found");
    // A study file the study does not have is an empty one.
    StudyStore::StudyFile file;
    context.store.findStudyFile(study, name, &file);
    return ScriptedReply::nimbrel(name.toUtf8(), file.data);
}

ScriptedReply StudyCommands::studyPackage(CommandContext &context)
{
    const int study = context.session.study;
    if (study == 0)
        return failure(409, "No study selected");

    QJsonParseError parseError;
    const QByteArray requestBody = context.request.decodedBody;
    QHash<QString, QString> held;
    if (!requestBody.trimmed().isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(requestBody, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isArray())
            return failure(400, "Malformed study package request");
        for (const QJsonValue &entry : document.array()) {
            const QJsonObject object = entry.toObject();
            held.insert(object.value(QStringLiteral("name")).toString(),
                        object.value(QStringLiteral("timestamp")).toString());
        }
    }

    QJsonArray package;
    QSet<QString> sent;
    for (const StudyStore::StudyFile &file : context.store.studyFiles(study)) {
        const QString key = cacheKey(file.name);
        sent.insert(key);
        if (held.value(key) == file.timestamp)
            continue;
        package.append(QJsonObject{{QStringLiteral("name"), key},
                                   {QStringLiteral("data"), QString::fromLatin1(file.data.toBase64())},
                                   {QStringLiteral("timestamp"), file.timestamp}});
    }
    // Files the client holds that the study no longer has are sent empty, so the cache drops them.
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (!sent.contains(it.key()) && !it.value().isEmpty())
            package.append(QJsonObject{{QStringLiteral("name"), it.key()},
                                       {QStringLiteral("data"), QString()},
                                       {QStringLiteral("timestamp"), QString()}});
    }
    return ScriptedReply::json(QJsonDocument(package).toJson(QJsonDocument::Compact));
}
