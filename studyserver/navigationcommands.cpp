#include "navigationcommands.h"

#include "studyfolder.h"
#include "studylayout.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>

namespace {

constexpr int maxSite = 21460;

ScriptedReply failure(int status, const QByteArray &reason)
{
    return ScriptedReply::error(status, reason);
}

// The number of the catch-all site that holds subjects outside every range.
int errorMonitorSite(const QByteArray &centers)
{
    for (const QByteArray &line : centers.split('\n')) {
        if (line.contains("ERROR MONITOR"))
            return line.left(line.indexOf('|')).toInt();
    }
    return 0;
}

// The status a subject's records sum up to, in the codes of a record's status:
// incomplete before pending before final; missed pages alone give 0.
int summedStatus(const QList<int> &statuses)
{
    if (statuses.contains(2))
        return 2;
    if (statuses.contains(3))
        return 3;
    if (statuses.contains(1))
        return 1;
    return 0;
}

// The task list's lock is held as a lock on subject 0, which no record has.
StudyStore::RecordKey taskListKey(int study)
{
    StudyStore::RecordKey key;
    key.study = study;
    key.subject = 0;
    return key;
}

} // namespace

namespace NavigationCommands {

void addTo(QHash<QString, Handler> &commands)
{
    commands.insert(QStringLiteral("ptlist"), &subjectList);
    commands.insert(QStringLiteral("getincomingreceipt"), &incomingReceipt);
    commands.insert(QStringLiteral("lockstudytasks"), &lockTaskList);
    commands.insert(QStringLiteral("unlockstudytasks"), &unlockTaskList);
}

ScriptedReply subjectList(CommandContext &context, int study)
{
    bool ok = false;
    const QString text = context.request.parameter(QStringLiteral("site"));
    const int site = text.toInt(&ok);
    if (!ok || site < 0 || site > maxSite || text.startsWith(QLatin1Char('+')))
        return failure(400, "Invalid site");
    StudyStore::StudyFile centers;
    context.store.findStudyFile(study, QStringLiteral("centers"), &centers);
    StudyLayout layout;
    layout.readSites(centers.data);
    const int catchAll = errorMonitorSite(centers.data);
    QMap<quint64, QList<int>> subjects;
    for (const StudyStore::StoredRecord &record : context.store.studyRecords(study)) {
        const int own = layout.siteOf(record.subject);
        if ((own != 0 ? own : catchAll) == site && record.status != 7)
            subjects[record.subject].append(record.status);
    }
    QByteArray body;
    for (auto it = subjects.cbegin(); it != subjects.cend(); ++it)
        body += QByteArray::number(it.key()) + '|' + QByteArray::number(summedStatus(it.value())) + "|\n";
    return ScriptedReply::nimbrel("patientlist", body);
}

// "faxid" is the first nine characters of an image id ("yyww/nnnn"); the reply
// is the sender (the fax number of the subject's site), the arrival (Qt's text
// date) and the number of pages of that document the study holds.
ScriptedReply incomingReceipt(CommandContext &context, int study)
{
    const QString faxId = context.request.parameter(QStringLiteral("faxid"));
    static const QRegularExpression form(QStringLiteral("^\\d{4}/\\d{4}$"));
    if (!form.match(faxId).hasMatch())
        return failure(400, "Invalid image id");
    StudyStore::StudyFile centers;
    context.store.findStudyFile(study, QStringLiteral("centers"), &centers);
    StudyLayout layout;
    layout.readSites(centers.data);
    QStringList images;
    QString arrival;
    int site = -1;
    for (const StudyStore::StoredRecord &record : context.store.studyRecords(study)) {
        const QStringList values = recordValues(record.lines);
        const QString image = values.value(2);
        if (!image.startsWith(faxId) || images.contains(image))
            continue;
        images.append(image);
        if (arrival.isEmpty() && values.size() >= 2) {
            const QDateTime created = QDateTime::fromString(values.at(values.size() - 2),
                                                            QStringLiteral("yy/MM/dd HH:mm:ss"));
            if (created.isValid())
                arrival = created.addYears(100).toString(Qt::TextDate);
        }
        if (site < 0)
            site = layout.siteOf(record.subject);
    }
    if (images.isEmpty())
        return failure(404, "No such document");
    QString sender;
    for (const QByteArray &line : centers.data.split('\n')) {
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() > 4 && fields.at(0).toInt() == site)
            sender = QString::fromUtf8(fields.at(4)).trimmed();
    }
    return ScriptedReply::nimbrel("incomingreceipt",
                                  (sender + QLatin1Char('|') + arrival + QLatin1Char('|')
                                   + QString::number(images.size()) + QLatin1Char('\n'))
                                          .toUtf8());
}

ScriptedReply lockTaskList(CommandContext &context, int study)
{
    const QString user = context.store.lockedByOther(context.sessionToken, taskListKey(study));
    if (!user.isEmpty())
        return failure(409, "Study tasks already locked by " + user.toUtf8());
    switch (context.store.lock(context.sessionToken, context.session.user, taskListKey(study))) {
    case StudyStore::LockResult::Granted:
        return ScriptedReply::nimbrel("studytasks-lock", {});
    case StudyStore::LockResult::HeldByOther:
        return failure(409, "Study tasks already locked");
    case StudyStore::LockResult::Failed:
        break;
    }
    return failure(500, "Internal Server Error");
}

ScriptedReply unlockTaskList(CommandContext &context, int study)
{
    switch (context.store.unlock(context.sessionToken, taskListKey(study))) {
    case StudyStore::LockResult::Granted:
        return ScriptedReply::nimbrel("studytasks-unlock", {});
    case StudyStore::LockResult::HeldByOther:
        return failure(403, "The task list is locked by another user");
    case StudyStore::LockResult::Failed:
        break;
    }
    return failure(500, "Internal Server Error");
}

} // namespace NavigationCommands
