#include "recordcommands.h"

#include "datacommands.h"
#include "exportcommands.h"
#include "navigationcommands.h"
#include "studyaccess.h"
#include "studyfolder.h"
#include "studylayout.h"
#include "writerights.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace {

constexpr quint64 maxSubjectId = 281474976710655ULL;
constexpr int maxVisit = 65535;
constexpr int maxPlate = 511;
constexpr qint64 maxSequencesPerWeek = 9999;

// Contains "acquire lock", which the clients turn into their "record in use" message.
const QByteArray lockRefused = "Unable to acquire lock: the record is in use by another user";

ScriptedReply failure(int status, const QByteArray &reason)
{
    return ScriptedReply::error(status, reason);
}

// The server's own time in record stamps.
QString serverStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
}

bool readNumber(const QString &text, quint64 low, quint64 high, quint64 *value)
{
    bool ok = false;
    const quint64 number = text.toULongLong(&ok);
    if (!ok || number < low || number > high || text.startsWith(QLatin1Char('+')))
        return false;
    *value = number;
    return true;
}

// Reads "id" and, where asked or present, "visit" and "plate" of the request path.
bool readKey(const ReceivedRequest &request, int study, bool needRecord, StudyStore::RecordKey *key)
{
    key->study = study;
    if (!readNumber(request.parameter(QStringLiteral("id")), 1, maxSubjectId, &key->subject))
        return false;
    quint64 number = 0;
    const bool hasVisit = request.hasParameter(QStringLiteral("visit"));
    const bool hasPlate = request.hasParameter(QStringLiteral("plate"));
    if ((needRecord && (!hasVisit || !hasPlate)) || (hasPlate && !hasVisit))
        return false;
    if (hasVisit) {
        if (!readNumber(request.parameter(QStringLiteral("visit")), 0, maxVisit, &number))
            return false;
        key->visit = int(number);
    }
    if (hasPlate) {
        if (!readNumber(request.parameter(QStringLiteral("plate")), 1, maxPlate, &number))
            return false;
        key->plate = int(number);
    }
    return true;
}

// The session user's rights in the study; a study without an access file grants all.
WriteRights rightsOf(const CommandContext &context, int study)
{
    const QByteArray document = context.store.studyAccess(study);
    if (document.isEmpty())
        return WriteRights();
    StudyAccess access;
    access.parse(document); // stored only when valid; a document that no longer reads grants nothing
    StudyStore::StudyFile sites;
    context.store.findStudyFile(study, QStringLiteral("centers"), &sites);
    return WriteRights(access, context.session.user, sites.data);
}

ScriptedReply refused(const QByteArray &reason)
{
    return failure(403, reason);
}

ScriptedReply badKeys()
{
    return failure(400, "Invalid subject, visit or plate");
}

bool sameNumber(const QByteArray &text, quint64 expected)
{
    bool ok = false;
    return text.toULongLong(&ok) == expected && ok;
}

// Where a query ("q|": field and category) or a reason ("r|": field) belongs;
// empty for other lines.
QByteArray noteKey(const QByteArray &line)
{
    const QList<QByteArray> values = line.trimmed().split('|');
    if (line.startsWith("q|") && values.size() > 15)
        return "q|" + values[8] + '|' + values[15];
    if (line.startsWith("r|") && values.size() > 8)
        return "r|" + values[8];
    return {};
}

// A save sends only the queries and reasons it changed: the stored ones it
// does not name stay with the record, after the lines saved.
QByteArray withKeptNotes(const QByteArray &saved, const QByteArray &storedLines)
{
    QSet<QByteArray> named;
    for (const QByteArray &line : saved.split('\n')) {
        const QByteArray key = noteKey(line);
        if (!key.isEmpty())
            named.insert(key);
    }
    QByteArray lines = saved;
    for (const QByteArray &line : storedLines.split('\n')) {
        const QByteArray key = noteKey(line);
        if (key.isEmpty() || named.contains(key))
            continue;
        if (!lines.isEmpty() && !lines.endsWith('\n'))
            lines += '\n';
        lines += line + '\n';
    }
    return lines;
}

// The first query or reason line the user may not save: each sent line that differs
// from the stored one of its field (and category) needs the user's query or reason
// right, to create it when the record holds none there, else to change it.
QByteArray refusalToSaveNotes(const WriteRights &rights, const StudyStore::RecordKey &key,
                              const StudyStore::StoredRecord *stored, const QByteArray &sentLines, int level)
{
    QHash<QByteArray, QByteArray> storedNotes;
    if (stored) {
        for (const QByteArray &line : stored->lines.split('\n'))
            storedNotes.insert(noteKey(line), line.trimmed());
    }
    for (const QByteArray &line : sentLines.split('\n')) {
        const QByteArray noteKeyText = noteKey(line);
        if (noteKeyText.isEmpty())
            continue;
        const auto storedNote = storedNotes.constFind(noteKeyText);
        const bool created = storedNote == storedNotes.constEnd();
        if (!created && *storedNote == line.trimmed())
            continue;
        const WriteRights::Note note = line.startsWith("q|") ? WriteRights::Note::Query : WriteRights::Note::Reason;
        const QByteArray refusal = rights.refusalToSaveNote(key, stored, note, created, level);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

// The queries and reasons of stored lines with their keys set to another page's.
QByteArray movedNotes(const QByteArray &storedLines, const StudyStore::RecordKey &to)
{
    QByteArray out;
    for (const QByteArray &line : storedLines.split('\n')) {
        if (noteKey(line).isEmpty())
            continue;
        QList<QByteArray> values = line.split('|');
        values[5] = QByteArray::number(to.plate);
        values[6] = QByteArray::number(to.visit);
        values[7] = QByteArray::number(to.subject);
        out += values.join('|') + '\n';
    }
    return out;
}

// A "putrecord" body checked and made ready for storing: "*" stamps filled in with the
// server's time, every line kept with its own line end.
class RecordBody
{
public:
    RecordBody(const StudyStore::RecordKey &key, const QString &user)
        : m_key(key)
        , m_user(user.toUtf8())
        , m_stamp(serverStamp().toUtf8())
    {
    }

    bool read(const QByteArray &body)
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(body);
        Q_UNUSED(text);
        if (utf8.hasError())
            return fail("Malformed record: the text is not UTF-8");
        qsizetype start = 0;
        while (start < body.size()) {
            qsizetype end = body.indexOf('\n', start);
            end = end < 0 ? body.size() : end + 1;
            QByteArray line = body.mid(start, end - start);
            start = end;
            QByteArray lineEnd;
            while (line.endsWith('\n') || line.endsWith('\r')) {
                lineEnd.prepend(line.back());
                line.chop(1);
            }
            if (line.trimmed().isEmpty())
                continue;
            if (!readLine(line))
                return false;
            m_lines += line + lineEnd;
        }
        if (!m_haveData && m_lines.isEmpty())
            return fail("Malformed record: no data line");
        return true;
    }

    QByteArray error() const { return m_error; }
    // Queries and reasons alone, for a record the server holds already.
    bool notesOnly() const { return !m_haveData; }
    StudyStore::StoredRecord stored() const
    {
        StudyStore::StoredRecord record;
        record.visit = m_key.visit;
        record.plate = m_key.plate;
        record.status = m_status;
        record.level = m_level;
        record.lines = m_lines;
        return record;
    }

private:
    bool fail(const QByteArray &message)
    {
        m_error = message;
        return false;
    }

    bool keysMatch(const QList<QByteArray> &values) const
    {
        return values.size() > 6 && sameNumber(values[4], quint64(m_key.plate))
            && sameNumber(values[5], quint64(m_key.visit)) && sameNumber(values[6], m_key.subject);
    }

    void fillStamp(QList<QByteArray> &values, qsizetype position) const
    {
        if (position >= 0 && position < values.size() && values[position] == "*")
            values[position] = m_stamp;
    }

    bool readLine(QByteArray &line)
    {
        const QByteArray kind = line.left(2);
        QList<QByteArray> values = line.mid(2).split('|');
        if (kind == "d|") {
            // A data line ends with "|": without it its last value would be lost.
            if (m_haveData)
                return fail("Malformed record: more than one data line");
            if (!line.endsWith('|'))
                return fail("Malformed record: the data line does not end with \"|\"");
            values.removeLast();
            bool statusOk = false;
            bool levelOk = false;
            m_status = values.value(0).toInt(&statusOk);
            m_level = values.value(1).toInt(&levelOk);
            if (values.size() < 10 || !statusOk || !levelOk || m_status < 0 || m_status > 7
                || m_level < 0 || m_level > 7)
                return fail("Malformed record: bad data line");
            if (!sameNumber(values[3], quint64(m_key.study)))
                return fail("Record belongs to another study");
            if (!keysMatch(values))
                return fail("Record keys do not match the request");
            fillStamp(values, values.size() - 2);
            fillStamp(values, values.size() - 1);
            line = kind + values.join('|') + '|';
            m_haveData = true;
            return true;
        }
        if (kind == "q|") {
            if (!keysMatch(values))
                return fail("Query keys do not match the request");
            fillStamp(values, 18);
            fillStamp(values, 19);
            fillStamp(values, 20);
            // "* " before a reply asks for the author stamp: user, date and time.
            if (values.size() > 11 && values[11].startsWith("* "))
                values[11] = m_user + ' ' + m_stamp + values[11].mid(1);
        } else if (kind == "r|") {
            if (!keysMatch(values))
                return fail("Reason keys do not match the request");
            fillStamp(values, 10);
            fillStamp(values, 11);
        } else {
            return fail("Malformed record: unknown line");
        }
        line = kind + values.join('|');
        return true;
    }

    StudyStore::RecordKey m_key;
    QByteArray m_user;
    QByteArray m_stamp;
    QByteArray m_lines;
    QByteArray m_error;
    bool m_haveData = false;
    int m_status = 0;
    int m_level = 0;
};

} // namespace

RecordCommands::RecordCommands()
{
    m_commands.insert(QStringLiteral("getrecord"), &RecordCommands::getRecord);
    m_commands.insert(QStringLiteral("putrecord"), &RecordCommands::putRecord);
    m_commands.insert(QStringLiteral("changekeys"), &RecordCommands::changeKeys);
    m_commands.insert(QStringLiteral("reclist"), &RecordCommands::recordList);
    m_commands.insert(QStringLiteral("lock"), &RecordCommands::lock);
    m_commands.insert(QStringLiteral("unlock"), &RecordCommands::unlock);
    m_commands.insert(QStringLiteral("sequence"), &RecordCommands::sequence);
    m_commands.insert(QStringLiteral("getseqs"), &RecordCommands::sequences);
    DataCommands::addTo(m_commands);
    NavigationCommands::addTo(m_commands);
    ExportCommands::addTo(m_commands);
}

bool RecordCommands::has(const QString &command) const
{
    return m_commands.contains(command);
}

ScriptedReply RecordCommands::run(const QString &command, CommandContext &context) const
{
    const Handler handler = m_commands.value(command);
    if (!handler)
        return failure(404, "Unknown command");
    if (!context.session.valid)
        return ScriptedReply::sessionGone();
    if (context.session.study == 0)
        return failure(409, "No study selected");
    return handler(context, context.session.study);
}

ScriptedReply RecordCommands::getRecord(CommandContext &context, int study)
{
    StudyStore::RecordKey key;
    if (!readKey(context.request, study, true, &key))
        return badKeys();
    StudyStore::StoredRecord record;
    if (!context.store.findRecord(key, &record))
        return failure(404, "Record not found");
    return ScriptedReply::nimbrel("record", record.lines);
}

ScriptedReply RecordCommands::putRecord(CommandContext &context, int study)
{
    if (context.request.method != "POST")
        return failure(405, "Method Not Allowed");
    StudyStore::RecordKey key;
    if (!readKey(context.request, study, true, &key))
        return badKeys();
    RecordBody body(key, context.session.user);
    if (!body.read(context.request.decodedBody))
        return failure(400, body.error());
    StudyStore::StoredRecord record = body.stored();
    const QByteArray sentLines = record.lines;
    StudyStore::StoredRecord stored;
    const bool exists = context.store.findRecord(key, &stored);
    if (body.notesOnly()) {
        // A save that changed only queries or reasons sends no data line.
        if (!exists)
            return failure(400, "Malformed record: no data line");
        const qsizetype dataEnd = stored.lines.indexOf('\n') + 1;
        const QByteArray dataLine = dataEnd > 0 ? stored.lines.left(dataEnd) : stored.lines + '\n';
        record.status = stored.status;
        record.level = stored.level;
        record.lines = withKeptNotes(dataLine + record.lines, stored.lines.mid(dataLine.size()));
    } else if (exists) {
        record.lines = withKeptNotes(record.lines, stored.lines);
    }
    const WriteRights rights = rightsOf(context, study);
    QByteArray refusal = rights.refusalToSave(key, exists ? &stored : nullptr, record.status, record.level);
    if (refusal.isEmpty())
        refusal = refusalToSaveNotes(rights, key, exists ? &stored : nullptr, sentLines, record.level);
    if (!refusal.isEmpty())
        return refused(refusal);
    if (!context.store.lockedByOther(context.sessionToken, key).isEmpty())
        return failure(409, lockRefused);
    if (!context.store.putRecord(key, record))
        return failure(500, "Internal Server Error: the record was not saved");
    return ScriptedReply::nimbrel("recordsaved", record.lines);
}

// A page moved to other keys: the body is its data line at the new keys; with
// "&movemeta" its queries and reasons move with it (their keys rewritten). A
// page is never moved onto another: this server keeps no secondary pages.
ScriptedReply RecordCommands::changeKeys(CommandContext &context, int study)
{
    if (context.request.method != "POST")
        return failure(405, "Method Not Allowed");
    StudyStore::RecordKey from;
    if (!readKey(context.request, study, true, &from))
        return badKeys();
    StudyStore::StoredRecord stored;
    if (!context.store.findRecord(from, &stored))
        return failure(404, "Record not found");
    const QByteArray line = context.request.decodedBody.trimmed();
    const QList<QByteArray> values = line.mid(2).split('|');
    StudyStore::RecordKey to = from;
    bool plateOk = false;
    bool visitOk = false;
    bool subjectOk = false;
    to.plate = values.value(4).toInt(&plateOk);
    to.visit = values.value(5).toInt(&visitOk);
    to.subject = values.value(6).toULongLong(&subjectOk);
    if (!line.startsWith("d|") || line.contains('\n') || !plateOk || !visitOk || !subjectOk || to.subject == 0)
        return failure(400, "Malformed record: bad data line");
    RecordBody body(to, context.session.user);
    if (!body.read(line + "\r\n"))
        return failure(400, body.error());
    StudyStore::StoredRecord moved = body.stored();
    StudyStore::StoredRecord existing;
    if (context.store.findRecord(to, &existing))
        return failure(409, "A record exists at the new keys");
    const QByteArray refusal = rightsOf(context, study).refusalToSave(to, nullptr, moved.status, moved.level);
    if (!refusal.isEmpty())
        return refused(refusal);
    if (!context.store.lockedByOther(context.sessionToken, from).isEmpty())
        return failure(409, lockRefused);
    if (context.request.hasParameter(QStringLiteral("movemeta")))
        moved.lines = withKeptNotes(moved.lines, movedNotes(stored.lines, to));
    if (!context.store.putRecord(to, moved) || !context.store.removeRecord(from))
        return failure(500, "Internal Server Error: the keys were not changed");
    return ScriptedReply::nimbrel("keyschanged", moved.lines);
}

ScriptedReply RecordCommands::recordList(CommandContext &context, int study)
{
    StudyStore::RecordKey key;
    if (!readKey(context.request, study, false, &key) || key.visit != -1)
        return badKeys();
    const QList<StudyStore::StoredRecord> records = context.store.subjectRecords(study, key.subject);
    if (records.isEmpty())
        return failure(404, "No records for this subject");
    // With "deref" each line also carries the record's non-empty data fields as
    // pairs of field position and value, for page labels built from values.
    const bool deref = context.request.hasParameter(QStringLiteral("deref"));
    QByteArray body;
    for (const StudyStore::StoredRecord &record : records) {
        body += QByteArray::number(key.subject) + '|' + QByteArray::number(record.visit) + '|'
            + QByteArray::number(record.plate) + '|' + QByteArray::number(record.status) + '|'
            + QByteArray::number(record.level);
        if (deref && record.status != 0) {
            const QStringList values = recordValues(record.lines);
            for (qsizetype position = 7; position + 3 < values.size(); ++position) {
                if (!values.at(position).isEmpty() && !values.at(position).contains(QLatin1Char('|')))
                    body += '|' + QByteArray::number(position) + '|' + values.at(position).toUtf8();
            }
        }
        body += '\n';
    }
    return ScriptedReply::nimbrel("recordlist", body);
}

ScriptedReply RecordCommands::lock(CommandContext &context, int study)
{
    StudyStore::RecordKey key;
    if (!readKey(context.request, study, false, &key))
        return badKeys();
    const QByteArray refusal = rightsOf(context, study).refusalToLock(key);
    if (!refusal.isEmpty())
        return refused(refusal);
    switch (context.store.lock(context.sessionToken, context.session.user, key)) {
    case StudyStore::LockResult::Granted:
        return ScriptedReply::nimbrel("lock", {});
    case StudyStore::LockResult::HeldByOther:
        return failure(409, lockRefused);
    case StudyStore::LockResult::Failed:
        break;
    }
    return failure(500, "Internal Server Error");
}

ScriptedReply RecordCommands::unlock(CommandContext &context, int study)
{
    StudyStore::RecordKey key;
    if (!readKey(context.request, study, false, &key))
        return badKeys();
    switch (context.store.unlock(context.sessionToken, key)) {
    case StudyStore::LockResult::Granted:
        return ScriptedReply::nimbrel("lock", {});
    case StudyStore::LockResult::HeldByOther:
        // Only the session holding a lock releases it.
        return failure(409, lockRefused);
    case StudyStore::LockResult::Failed:
        break;
    }
    return failure(500, "Internal Server Error");
}

// A new prefix for image numbers: two-digit year and week, "/", and four digits counted
// up within the week; the client appends three digits of its own.
ScriptedReply RecordCommands::sequence(CommandContext &context, int study)
{
    const QByteArray refusal = rightsOf(context, study).refusalToTakeSequence();
    if (!refusal.isEmpty())
        return refused(refusal);
    int year = 0;
    const int week = QDate::currentDate().weekNumber(&year);
    const QString name = QString::asprintf("%02d%02d", year % 100, week);
    const qint64 value = context.store.nextSequenceValue(name);
    if (value <= 0)
        return failure(500, "Internal Server Error");
    if (value > maxSequencesPerWeek)
        return failure(503, "No image sequence numbers left this week");
    return ScriptedReply::nimbrel("sequence", name.toLatin1() + '/' + QByteArray::number(value).rightJustified(4, '0') + '\n');
}

// The visits at which the subject has a record of the plate, one a line.
ScriptedReply RecordCommands::sequences(CommandContext &context, int study)
{
    quint64 subject = 0;
    quint64 plate = 0;
    if (!readNumber(context.request.parameter(QStringLiteral("id")), 1, maxSubjectId, &subject)
        || !readNumber(context.request.parameter(QStringLiteral("plate")), 1, maxPlate, &plate))
        return badKeys();
    QByteArray body;
    for (const StudyStore::StoredRecord &record : context.store.subjectRecords(study, subject)) {
        if (record.plate == int(plate))
            body += QByteArray::number(record.visit) + '\n';
    }
    return ScriptedReply::nimbrel("seqs", body);
}
