#include "studycommands.h"

#include "studyaccess.h"
#include "studyfolder.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QByteArray cookieName = "ZTSESSION";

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

// The permission document of "setstudy" for a study without an access file: one role
// with every right in the study, for every user of the server.
QByteArray fullPermissionDocument(const QString &user, int study)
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

// The lookup tables that travel in the study package under their own names.
const QStringList packageLookupTables = {QStringLiteral("QC"), QStringLiteral("QCNOTE"),
                                         QStringLiteral("QCREPLY"), QStringLiteral("REASON")};

// Whether the session's user may read the study's files: the study exists and the access
// file gives the user a role (a study without an access file is open to every user).
// On false, *refusal holds the reply.
bool mayRead(const CommandContext &context, int study, ScriptedReply *refusal)
{
    if (study == 0) {
        *refusal = failure(409, "No study selected");
        return false;
    }
    StudyStore::Study found;
    if (!context.store.findStudy(study, &found)) {
        *refusal = failure(404, "Study not found");
        return false;
    }
    const QByteArray document = context.store.studyAccess(study);
    if (document.isEmpty())
        return true;
    StudyAccess access;
    if (!access.parse(document) || !access.hasAccess(context.session.user)) {
        *refusal = failure(403, "No access to this study");
        return false;
    }
    return true;
}

QMap<QString, QByteArray> collection(const StudyStore &store, int study, const QString &name,
                                     QHash<QString, QString> *timestamps = nullptr)
{
    QMap<QString, QByteArray> files;
    const QString prefix = name + QLatin1Char('/');
    for (const StudyStore::StudyFile &file : store.studyFiles(study)) {
        if (!file.name.startsWith(prefix))
            continue;
        const QString member = file.name.mid(prefix.size());
        files.insert(member, file.data);
        if (timestamps)
            timestamps->insert(member, file.timestamp);
    }
    return files;
}

// The body of a package request: the names the client holds with their timestamps.
bool readHeldFiles(const QByteArray &body, QHash<QString, QString> *held)
{
    if (body.trimmed().isEmpty())
        return true;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return false;
    for (const QJsonValue &entry : document.array()) {
        const QJsonObject object = entry.toObject();
        held->insert(object.value(QStringLiteral("name")).toString(),
                     object.value(QStringLiteral("timestamp")).toString());
    }
    return true;
}

// A package request for the session's study: the files the client holds when the user
// may read the study and the body is well formed; else *refusal holds the reply.
bool readPackageRequest(const CommandContext &context, const QByteArray &malformedReason,
                        QHash<QString, QString> *held, ScriptedReply *refusal)
{
    if (!mayRead(context, context.session.study, refusal))
        return false;
    if (!readHeldFiles(context.request.decodedBody, held)) {
        *refusal = failure(400, malformedReason);
        return false;
    }
    return true;
}

QByteArray imageKind(const QString &fileName)
{
    const QString suffix = fileName.section(QLatin1Char('.'), -1).toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return "image/tiff";
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    return "image/" + suffix.toLatin1();
}

// The stored image of a name, matched with or without its file suffix; empty when none.
QString storedImage(const QMap<QString, QByteArray> &images, const QString &name)
{
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        if (it.key() == name || it.key().section(QLatin1Char('.'), 0, -2) == name)
            return it.key();
    }
    return QString();
}

// A form background is asked for by plate, visit and CRF type ("plt002_10_EN");
// a study draws its own background only for the visits or types whose form
// differs, so the nearest one stored stands in: "plt002_10", then the plate's
// own "plt002".
QString formBackground(const QMap<QString, QByteArray> &images, const QString &name)
{
    QString wanted = name;
    QString file = storedImage(images, wanted);
    while (file.isEmpty() && wanted.startsWith(QLatin1String("plt")) && wanted.contains(QLatin1Char('_'))) {
        wanted = wanted.section(QLatin1Char('_'), 0, -2);
        file = storedImage(images, wanted);
    }
    return file;
}

} // namespace

StudyCommands::StudyCommands()
{
    add(QStringLiteral("heartbeat"), &StudyCommands::heartbeat);
    add(QStringLiteral("getstudylist"), &StudyCommands::getStudyList);
    add(QStringLiteral("setstudy"), &StudyCommands::setStudy);
    add(QStringLiteral("releasestudy"), &StudyCommands::releaseStudy);
    add(QStringLiteral("studyinfo"), &StudyCommands::studyInfo);
    add(QStringLiteral("studypackage"), &StudyCommands::studyPackage);
    add(QStringLiteral("getlut"), &StudyCommands::getLookupTable);
    add(QStringLiteral("ecsrcpackage"), &StudyCommands::editCheckSourcePackage);
    add(QStringLiteral("lutpackage"), &StudyCommands::lookupTablePackage);
    add(QStringLiteral("clearstudycache"), &StudyCommands::clearStudyCache);
    add(QStringLiteral("getimage"), &StudyCommands::studyImage);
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
    const QByteArray accessDocument = context.store.studyAccess(number);
    if (accessDocument.isEmpty()) {
        if (!context.store.setSessionStudy(context.sessionToken, number))
            return failure(500, "Internal Server Error");
        return ScriptedReply::nimbrel("setstudy", fullPermissionDocument(context.session.user, number));
    }
    StudyAccess access;
    if (!access.parse(accessDocument))
        return failure(500, "Internal Server Error");
    // Only a user with a role selects the study; the others get their refusal and keep
    // whatever study they had, so no study file of this one reaches them.
    if (access.hasAccess(context.session.user) && !context.store.setSessionStudy(context.sessionToken, number))
        return failure(500, "Internal Server Error");
    return ScriptedReply::nimbrel("setstudy", access.permissionReply(context.session.user, number));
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
    ScriptedReply refusal;
    if (!mayRead(context, study, &refusal))
        return refusal;
    // A study file the study does not have is an empty one.
    StudyStore::StudyFile file;
    context.store.findStudyFile(study, name, &file);
    return ScriptedReply::nimbrel(name.toUtf8(), file.data);
}

ScriptedReply StudyCommands::studyPackage(CommandContext &context)
{
    const int study = context.session.study;
    QHash<QString, QString> held;
    ScriptedReply refusal;
    if (!readPackageRequest(context, "Malformed study package request", &held, &refusal))
        return refusal;

    QJsonArray package;
    QSet<QString> sent;
    for (const StudyStore::StudyFile &file : context.store.studyFiles(study)) {
        QString key;
        if (file.name.startsWith(QLatin1String("lut/"))) {
            // The query, note, reply and reason texts travel with the study files.
            key = file.name.mid(4);
            if (!packageLookupTables.contains(key))
                continue;
        } else if (file.name.contains(QLatin1Char('/'))) {
            continue;
        } else {
            key = cacheKey(file.name);
        }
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

// A lookup table is the study file "lut/<name>", else the study file of its name (or of
// its name in lower case). A key keeps the table's "#" lines and the rows whose code is that key.
ScriptedReply StudyCommands::getLookupTable(CommandContext &context)
{
    const QString name = context.request.parameter(QStringLiteral("name"));
    if (!StudyFolder::isValidFileName(name))
        return failure(400, "Invalid lookup table name");
    const int study = context.session.study;
    ScriptedReply refusal;
    if (!mayRead(context, study, &refusal))
        return refusal;
    StudyStore::StudyFile file;
    if (!context.store.findStudyFile(study, QStringLiteral("lut/") + name, &file)
        && !context.store.findStudyFile(study, name, &file)
        && !context.store.findStudyFile(study, name.toLower(), &file))
        return failure(404, "Lookup table not found");
    const QByteArray key = context.request.parameter(QStringLiteral("key")).toUtf8();
    if (key.isEmpty())
        return ScriptedReply::nimbrel("getlut", file.data);
    QByteArray body;
    for (const QByteArray &line : file.data.split('\n')) {
        const qsizetype bar = line.indexOf('|');
        const QByteArray code = (bar < 0 ? line : line.left(bar)).trimmed();
        if (line.startsWith('#') || code == key)
            body += line + '\n';
    }
    return ScriptedReply::nimbrel("getlut", body);
}

namespace {

// The reply of the edit-check source and lookup-table package requests: every file of
// the collection with its timestamp, and its text only when the client's timestamp
// differs. A file the reply leaves out is gone from the server.
ScriptedReply packageReply(CommandContext &context, const QString &collectionName)
{
    const QString type = context.request.parameter(QStringLiteral("type"));
    if (type != QLatin1String("study") && type != QLatin1String("nimbrel"))
        return failure(400, "Unknown package type");
    const int study = context.session.study;
    QHash<QString, QString> held;
    ScriptedReply refusal;
    if (!readPackageRequest(context, "Malformed package request", &held, &refusal))
        return refusal;

    QJsonArray package;
    // This server keeps no system-wide collections: "nimbrel" lists nothing.
    if (type == QLatin1String("study")) {
        QHash<QString, QString> timestamps;
        const QMap<QString, QByteArray> files = collection(context.store, study, collectionName, &timestamps);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QJsonObject entry{{QStringLiteral("name"), it.key()},
                              {QStringLiteral("timestamp"), timestamps.value(it.key())}};
            if (held.value(it.key()) != timestamps.value(it.key()))
                entry.insert(QStringLiteral("data"), QString::fromUtf8(it.value()));
            package.append(entry);
        }
    }
    return ScriptedReply::json(QJsonDocument(package).toJson(QJsonDocument::Compact));
}

} // namespace

ScriptedReply StudyCommands::editCheckSourcePackage(CommandContext &context)
{
    return packageReply(context, QStringLiteral("ecsrc"));
}

ScriptedReply StudyCommands::lookupTablePackage(CommandContext &context)
{
    return packageReply(context, QStringLiteral("lut"));
}

ScriptedReply StudyCommands::clearStudyCache(CommandContext &context)
{
    // Study files are read from the store on every request: there is no copy to clear.
    ScriptedReply refusal;
    if (!mayRead(context, context.session.study, &refusal))
        return refusal;
    return ScriptedReply::nimbrel("clearstudycache", {});
}

ScriptedReply StudyCommands::studyImage(CommandContext &context)
{
    // Study images are named with a leading "$" ("$plt001", "$ZTbkgd001"); the design
    // name of a form background is the same image.
    const QString id = context.request.parameter(QStringLiteral("imageid"));
    if (!id.startsWith(QLatin1Char('$')))
        return failure(404, "Image not found");
    QString name = id.mid(1);
    name.replace(QLatin1String("ZTbkgd"), QLatin1String("plt"));
    if (!StudyFolder::isValidFileName(name))
        return failure(400, "Invalid image name");
    const int study = context.session.study;
    ScriptedReply refusal;
    if (!mayRead(context, study, &refusal))
        return refusal;
    const QMap<QString, QByteArray> images = collection(context.store, study, QStringLiteral("images"));
    const QString file = formBackground(images, name);
    if (file.isEmpty())
        return failure(404, "Image not found");
    ScriptedReply reply;
    reply.contentType = imageKind(file);
    reply.body = images.value(file);
    reply.rawBody = true;
    return reply;
}
