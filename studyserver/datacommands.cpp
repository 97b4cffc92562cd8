#include "datacommands.h"

#include "recordselection.h"

#include "schedulebuilder.h"
#include "studyfolder.h"
#include "studylayout.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace {

ScriptedReply failure(int status, const QByteArray &reason)
{
    return ScriptedReply::error(status, reason);
}

StudyLayout studyLayout(const StudyStore &store, int study)
{
    StudyLayout layout;
    StudyStore::StudyFile file;
    if (store.findStudyFile(study, QStringLiteral("setup"), &file))
        layout.readSetup(file.data);
    if (store.findStudyFile(study, QStringLiteral("visitmap"), &file))
        layout.readVisitMap(file.data);
    if (store.findStudyFile(study, QStringLiteral("centers"), &file))
        layout.readSites(file.data);
    return layout;
}

// A record stamp ("yy/MM/dd HH:mm:ss", read by Qt as 19yy) as an arrival time.
QString arrivalText(const QString &stamp)
{
    const QDateTime time = QDateTime::fromString(stamp, QStringLiteral("yy/MM/dd HH:mm:ss"));
    return time.isValid() ? time.addYears(100).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString();
}

// One key-info line: pid|vst|plt|sta|lvl|ras|fmt|arr|ar1|arn|pgs|snd|vdt|crt|mdf.
QByteArray keyInfoLine(const StudyStore::StoredRecord &record, const StudyLayout &layout, bool imageInfo)
{
    const QStringList values = recordValues(record.lines);
    const int datePosition = layout.visitDatePosition(record.plate);
    const QString visitDate = record.status != 0 && datePosition >= 0 ? values.value(datePosition) : QString();
    const QString created = values.size() >= 2 ? values.at(values.size() - 2) : QString();
    const QString modified = values.isEmpty() ? QString() : values.last();
    const QString imageId = values.value(2);
    const bool hasImage = !imageId.isEmpty() && imageId != QLatin1String("0000/0000000");
    const QString arrival = imageInfo && hasImage ? arrivalText(created) : QString();
    const QStringList fields = {QString::number(record.subject), QString::number(record.visit),
                                QString::number(record.plate), QString::number(record.status),
                                QString::number(record.level), hasImage ? imageId : QString(),
                                hasImage ? QStringLiteral("tif") : QString(), arrival, arrival, arrival,
                                imageInfo && hasImage ? QStringLiteral("1") : QStringLiteral("0"), QString(),
                                visitDate, created, modified};
    return fields.join(QLatin1Char('|')).toUtf8() + '\n';
}

// The type and name of a file request; false with the refusal when either is not allowed.
bool readFileRequest(const CommandContext &context, QString *type, QString *name, ScriptedReply *refusal)
{
    *type = context.request.parameter(QStringLiteral("type"));
    *name = context.request.parameter(QStringLiteral("name"));
    if (*type != QLatin1String("batchctl") && *type != QLatin1String("batchlog") && *type != QLatin1String("drf")) {
        *refusal = failure(400, "Unknown file type");
        return false;
    }
    if (!StudyFolder::isValidFileName(*name)) {
        *refusal = failure(400, "Invalid file name");
        return false;
    }
    return true;
}

// The header of a retrieval file: "#creator date|description|...".
QByteArray retrievalListLine(const StudyStore::ServerFile &file)
{
    QString header = QString::fromUtf8(file.data.left(file.data.indexOf('\n'))).trimmed();
    QString first;
    QString second;
    if (header.startsWith(QLatin1Char('#'))) {
        header.remove(0, 1);
        first = header.section(QLatin1Char('|'), 0, 0).simplified();
        second = header.section(QLatin1Char('|'), 1, 1).simplified();
    }
    return (file.name + QLatin1Char('|') + first + QLatin1Char('|') + second).toUtf8() + '\n';
}

} // namespace

namespace DataCommands {

void addTo(QHash<QString, Handler> &commands)
{
    commands.insert(QStringLiteral("keysinfobyfield"), &keysInfo);
    commands.insert(QStringLiteral("taskbyfields"), &tasksByFields);
    commands.insert(QStringLiteral("metastatus"), &metaStatus);
    commands.insert(QStringLiteral("scheduleinfo"), &schedule);
    commands.insert(QStringLiteral("enumerate"), &enumerateFiles);
    commands.insert(QStringLiteral("getfile"), &getFile);
    commands.insert(QStringLiteral("putfile"), &putFile);
}

ScriptedReply keysInfo(CommandContext &context, int study)
{
    const ReceivedRequest &request = context.request;
    NumberSet subjects;
    NumberSet visits;
    NumberSet plates;
    const bool parsed = subjects.parse(request.parameter(QStringLiteral("id")))
        && visits.parse(request.parameter(QStringLiteral("visit")))
        && plates.parse(request.parameter(QStringLiteral("plate")));
    if (!parsed)
        return failure(400, "Invalid subject, visit or plate");
    const StudyLayout layout = studyLayout(context.store, study);
    const bool imageInfo = request.hasParameter(QStringLiteral("imageinfo"));
    QByteArray body;
    for (const StudyStore::StoredRecord &record : context.store.studyRecords(study)) {
        if (subjects.contains(qint64(record.subject)) && visits.contains(record.visit)
            && plates.contains(record.plate))
            body += keyInfoLine(record, layout, imageInfo);
    }
    if (body.isEmpty()) {
        // Clients tell "no records" from a failure by the reply kind this 404 keeps.
        ScriptedReply none = ScriptedReply::nimbrel("keysinfobyfield", {});
        none.status = 404;
        none.reason = "No records";
        return none;
    }
    return ScriptedReply::nimbrel("keysinfobyfield", body);
}

ScriptedReply tasksByFields(CommandContext &context, int study)
{
    if (context.request.method != "POST")
        return failure(405, "Method Not Allowed");
    RecordSelection selection;
    QByteArray reason;
    if (!selection.read(context.request.decodedBody, &reason))
        return failure(400, reason);
    const StudyLayout layout = studyLayout(context.store, study);
    QByteArray body;
    for (const StudyStore::StoredRecord &record : context.store.studyRecords(study)) {
        if (selection.selects(record, layout))
            body += QByteArray::number(record.subject) + '|' + QByteArray::number(record.visit) + '|'
                + QByteArray::number(record.plate) + "|\n";
    }
    return ScriptedReply::nimbrel("taskbyfields", body);
}

// Counts of the selected records by status, as one JSON line.
ScriptedReply metaStatus(CommandContext &context, int study)
{
    const QJsonObject query = QJsonDocument::fromJson(context.request.decodedBody).object();
    NumberSet subjects;
    NumberSet visits;
    NumberSet plates;
    if (!subjects.parse(query.value(QStringLiteral("subjects")).toString())
        || !visits.parse(query.value(QStringLiteral("visits")).toString())
        || !plates.parse(query.value(QStringLiteral("plates")).toString()))
        return failure(400, "Malformed selection");
    static const char *const names[] = {"missed", "final", "incomplete", "pending"};
    QMap<QString, int> counts;
    int total = 0;
    for (const StudyStore::StoredRecord &record : context.store.studyRecords(study)) {
        if (!subjects.contains(qint64(record.subject)) || !visits.contains(record.visit)
            || !plates.contains(record.plate))
            continue;
        ++total;
        if (record.status >= 0 && record.status < 4)
            ++counts[QLatin1String(names[record.status])];
    }
    QJsonObject result{{QStringLiteral("total"), total}};
    for (const char *name : names)
        result.insert(QLatin1String(name), counts.value(QLatin1String(name)));
    return ScriptedReply::nimbrel("metastatus", QJsonDocument(result).toJson(QJsonDocument::Compact) + '\n');
}

ScriptedReply schedule(CommandContext &context, int study)
{
    const ReceivedRequest &request = context.request;
    NumberSet wanted;
    if (request.hasParameter(QStringLiteral("id")) && !wanted.parse(request.parameter(QStringLiteral("id"))))
        return failure(400, "Invalid subject");
    const int site = request.hasParameter(QStringLiteral("site")) ? request.parameter(QStringLiteral("site")).toInt() : -1;
    const StudyLayout layout = studyLayout(context.store, study);
    QMap<quint64, QList<StudyStore::StoredRecord>> bySubject;
    for (const StudyStore::StoredRecord &record : context.store.studyRecords(study)) {
        if (wanted.contains(qint64(record.subject)) && (site < 0 || layout.siteOf(record.subject) == site))
            bySubject[record.subject].append(record);
    }
    const ScheduleBuilder builder(layout, QDate::currentDate());
    QByteArray body;
    for (auto it = bySubject.cbegin(); it != bySubject.cend(); ++it)
        body += builder.subjectLines(it.key(), it.value());
    return ScriptedReply::nimbrel("scheduleinfo", body);
}

ScriptedReply enumerateFiles(CommandContext &context, int study)
{
    const QString type = context.request.parameter(QStringLiteral("type"));
    QByteArray body;
    if (type == QLatin1String("batch")) {
        for (const StudyStore::ServerFile &file : context.store.serverFiles(study, QStringLiteral("batchctl")))
            body += "C|batchctl|" + file.name.toUtf8() + '|' + QByteArray::number(file.data.size()) + '\n';
        for (const StudyStore::ServerFile &file : context.store.serverFiles(study, QStringLiteral("batchlog")))
            body += "L|batchlog|" + file.name.toUtf8() + '|' + QByteArray::number(file.data.size()) + '\n';
    } else if (type == QLatin1String("drf")) {
        for (const StudyStore::ServerFile &file : context.store.serverFiles(study, type))
            body += retrievalListLine(file);
    } else {
        return failure(400, "Unknown file type");
    }
    return ScriptedReply::nimbrel("enumerate", body);
}

ScriptedReply getFile(CommandContext &context, int study)
{
    QString type;
    QString name;
    ScriptedReply refusal;
    if (!readFileRequest(context, &type, &name, &refusal))
        return refusal;
    StudyStore::ServerFile file;
    if (!context.store.findServerFile(study, type, name, &file))
        return failure(404, "File not found");
    return ScriptedReply::nimbrel("getfile", file.data);
}

ScriptedReply putFile(CommandContext &context, int study)
{
    if (context.request.method != "POST")
        return failure(405, "Method Not Allowed");
    QString type;
    QString name;
    ScriptedReply refusal;
    if (!readFileRequest(context, &type, &name, &refusal))
        return refusal;
    if (!context.store.putServerFile(study, type, name, context.request.decodedBody))
        return failure(500, "Internal Server Error: the file was not saved");
    return ScriptedReply::nimbrel("putfile", {});
}

} // namespace DataCommands
