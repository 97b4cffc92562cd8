#include "exportcommands.h"

#include "exportscope.h"
#include "numberranges.h"
#include "odmdocument.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr int maxPlate = 511;
constexpr int secondaryFirst = 4;
constexpr int secondaryLast = 6;
constexpr int deletedStatus = 7;

// The fields of one reply line, or of a stored line after its two-character prefix.
QList<QByteArray> fieldsOf(const QByteArray &line, int prefix)
{
    QByteArray text = line.mid(prefix);
    if (text.endsWith('|'))
        text.chop(1);
    return text.split('|');
}

// A study's records as the user may read them, with the site and test-site filters of a
// request ("site=<n>" or "site=all", "excludetest").
class RecordFilter
{
public:
    RecordFilter(const ReceivedRequest &request, const ExportScope &scope)
        : m_scope(scope)
    {
        const QString site = request.parameter(QStringLiteral("site"));
        m_allSites = site.isEmpty() || site == QLatin1String("all");
        m_site = site.toInt();
        m_excludeTest = request.hasParameter(QStringLiteral("excludetest"));
    }

    bool passes(quint64 subject, int visit, int plate, int level) const
    {
        if (!m_allSites && m_scope.siteOf(subject) != m_site)
            return false;
        if (m_excludeTest && m_scope.isTestSubject(subject))
            return false;
        return m_scope.mayRead(subject, visit, plate, level);
    }

private:
    const ExportScope &m_scope;
    bool m_allSites = true;
    int m_site = 0;
    bool m_excludeTest = false;
};

bool loadScope(CommandContext &context, int study, ExportScope *scope, ScriptedReply *failure)
{
    if (scope->load(context.store, study, context.session.user))
        return true;
    *failure = ScriptedReply::error(500, scope->errorString().toUtf8());
    return false;
}

// Every stored line of a kind ("d|", "q|", "r|") that passes, without its prefix.
template <typename Accept>
QByteArray storedLines(CommandContext &context, int study, int plate, const char *kind, Accept accept)
{
    QByteArray body;
    context.store.forEachRecord(study, plate, [&](quint64 subject, const StudyStore::StoredRecord &record) {
        for (const QByteArray &line : record.lines.split('\n')) {
            if (line.startsWith(kind) && accept(subject, record, line))
                body += (qstrcmp(kind, "d|") == 0 ? line : line.mid(2)) + '\n';
        }
        return true;
    });
    return body;
}

bool readPlate(const QString &text, int *plate)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > maxPlate)
        return false;
    *plate = number;
    return true;
}

QString elementText(const QByteArray &xml, const QString &name, bool *present)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name) {
            *present = true;
            return reader.readElementText().trimmed();
        }
    }
    *present = false;
    return QString();
}

// A field value against a criterion: numbers compare as numbers, anything else as text;
// an empty value never matches.
bool compares(const QByteArray &value, int opcode, const QString &wanted)
{
    if (value.isEmpty())
        return false;
    bool numberA = false;
    bool numberB = false;
    const double a = value.toDouble(&numberA);
    const double b = wanted.toDouble(&numberB);
    int order = 0;
    if (numberA && numberB)
        order = a < b ? -1 : (a > b ? 1 : 0);
    else
        order = QString::fromUtf8(value).compare(wanted);
    switch (opcode) {
    case 0: return order < 0;
    case 1: return order <= 0;
    case 2: return order == 0;
    case 3: return order >= 0;
    case 4: return order > 0;
    case 5: return order != 0;
    default: return false;
    }
}

QByteArray rangesText(QList<quint64> subjects)
{
    std::sort(subjects.begin(), subjects.end());
    subjects.erase(std::unique(subjects.begin(), subjects.end()), subjects.end());
    QList<QByteArray> items;
    for (int i = 0; i < subjects.size();) {
        int j = i;
        while (j + 1 < subjects.size() && subjects.at(j + 1) == subjects.at(j) + 1)
            ++j;
        items.append(j > i ? QByteArray::number(subjects.at(i)) + '-' + QByteArray::number(subjects.at(j))
                           : QByteArray::number(subjects.at(i)));
        i = j + 1;
    }
    return items.join(',');
}

// The "q|" or "r|" lines of the records the user may read, each at its own level.
ScriptedReply metadataLines(CommandContext &context, int study, const char *prefix, const char *kind)
{
    ExportScope scope;
    ScriptedReply failure;
    if (!loadScope(context, study, &scope, &failure))
        return failure;
    const RecordFilter filter(context.request, scope);
    const QByteArray body = storedLines(context, study, 0, prefix,
                                        [&](quint64 subject, const StudyStore::StoredRecord &record, const QByteArray &line) {
        return filter.passes(subject, record.visit, record.plate, fieldsOf(line, 2).value(1).toInt());
    });
    return ScriptedReply::nimbrel(kind, body);
}

} // namespace

void ExportCommands::addTo(QHash<QString, Handler> &commands)
{
    commands.insert(QStringLiteral("exportplate"), &ExportCommands::exportPlate);
    commands.insert(QStringLiteral("exportlost"), &ExportCommands::exportLost);
    commands.insert(QStringLiteral("qcs"), &ExportCommands::queries);
    commands.insert(QStringLiteral("reasons"), &ExportCommands::reasons);
    commands.insert(QStringLiteral("newrecords"), &ExportCommands::newRecords);
    commands.insert(QStringLiteral("pidsbyfield"), &ExportCommands::subjectsByField);
    commands.insert(QStringLiteral("getimagelog"), &ExportCommands::imageLog);
    commands.insert(QStringLiteral("audittrace"), &ExportCommands::auditTrace);
    commands.insert(QStringLiteral("odm"), &ExportCommands::odm);
}

ScriptedReply ExportCommands::exportPlate(CommandContext &context, int study)
{
    int plate = 0;
    if (!readPlate(context.request.parameter(QStringLiteral("plate")), &plate))
        return ScriptedReply::error(400, "Invalid plate");
    ExportScope scope;
    ScriptedReply failure;
    if (!loadScope(context, study, &scope, &failure))
        return failure;
    const RecordFilter filter(context.request, scope);
    const bool allStatus = context.request.parameter(QStringLiteral("all_status")) == QLatin1String("1");
    const QByteArray body = storedLines(context, study, plate, "d|",
                                        [&](quint64 subject, const StudyStore::StoredRecord &record, const QByteArray &) {
        if (record.status == deletedStatus
            || (!allStatus && record.status >= secondaryFirst && record.status <= secondaryLast))
            return false;
        return filter.passes(subject, record.visit, record.plate, record.level);
    });
    return ScriptedReply::nimbrel("exportplate", body);
}

ScriptedReply ExportCommands::exportLost(CommandContext &context, int study)
{
    ExportScope scope;
    ScriptedReply failure;
    if (!loadScope(context, study, &scope, &failure))
        return failure;
    const RecordFilter filter(context.request, scope);
    const QByteArray body = storedLines(context, study, 0, "d|",
                                        [&](quint64 subject, const StudyStore::StoredRecord &record, const QByteArray &) {
        return record.status == 0 && filter.passes(subject, record.visit, record.plate, record.level);
    });
    return ScriptedReply::nimbrel("exportlost", body);
}

ScriptedReply ExportCommands::queries(CommandContext &context, int study)
{
    return metadataLines(context, study, "q|", "qcs");
}

ScriptedReply ExportCommands::reasons(CommandContext &context, int study)
{
    return metadataLines(context, study, "r|", "reasons");
}

// The queue of new pages: "status|level|image|study|plate|visit|subject|..." lines.
ScriptedReply ExportCommands::newRecords(CommandContext &context, int study)
{
    ExportScope scope;
    ScriptedReply failure;
    if (!loadScope(context, study, &scope, &failure))
        return failure;
    const ReceivedRequest &request = context.request;
    const NumberRanges plates(request.parameter(QStringLiteral("plates")));
    const NumberRanges visits(request.parameter(QStringLiteral("visits")));
    bool countOk = false;
    const int count = request.parameter(QStringLiteral("count")).toInt(&countOk);
    QList<QByteArray> lines;
    for (const QByteArray &line : context.store.studyData(study, QStringLiteral("newrecords")).split('\n')) {
        const QList<QByteArray> f = line.trimmed().split('|');
        if (f.size() < 7)
            continue;
        const quint64 subject = f.at(6).toULongLong();
        const int plate = f.at(4).toInt();
        const int visit = f.at(5).toInt();
        if (plates.contains(quint64(plate)) && visits.contains(quint64(visit))
            && scope.mayRead(subject, visit, plate, f.at(1).toInt()))
            lines.append(line.trimmed());
    }
    const bool descending = request.hasParameter(QStringLiteral("descending"));
    std::stable_sort(lines.begin(), lines.end(), [descending](const QByteArray &a, const QByteArray &b) {
        const QByteArray x = a.split('|').value(2);
        const QByteArray y = b.split('|').value(2);
        return descending ? y < x : x < y;
    });
    if (countOk && count >= 0 && lines.size() > count)
        lines = lines.mid(0, count);
    return ScriptedReply::nimbrel("newrecords", lines.isEmpty() ? QByteArray() : lines.join('\n') + '\n');
}

// The subjects with a record whose field compares as asked; the reply's last line is a
// subject range list (empty for none).
ScriptedReply ExportCommands::subjectsByField(CommandContext &context, int study)
{
    if (context.request.method != "POST")
        return ScriptedReply::error(405, "Method Not Allowed");
    const QByteArray &xml = context.request.decodedBody;
    bool present = false;
    const int plate = elementText(xml, QStringLiteral("PLATENUM"), &present).toInt();
    const int fieldId = elementText(xml, QStringLiteral("FIELDNUM"), &present).toInt();
    const int opcode = elementText(xml, QStringLiteral("OPCODE"), &present).toInt();
    const QString value = elementText(xml, QStringLiteral("VALUE"), &present);
    bool hasStatuses = false;
    bool hasLevels = false;
    bool hasVisits = false;
    const NumberRanges statuses(elementText(xml, QStringLiteral("STATUSES"), &hasStatuses));
    const NumberRanges levels(elementText(xml, QStringLiteral("LEVELS"), &hasLevels));
    const NumberRanges visits(elementText(xml, QStringLiteral("VISITS"), &hasVisits));
    ExportScope scope;
    ScriptedReply failure;
    if (!loadScope(context, study, &scope, &failure))
        return failure;
    const ExportScope::Field *field = scope.fieldById(fieldId);
    if (!field || field->plate != plate || opcode < 0 || opcode > 5)
        return ScriptedReply::error(400, "Invalid field or operator");
    QList<quint64> subjects;
    context.store.forEachRecord(study, plate, [&](quint64 subject, const StudyStore::StoredRecord &record) {
        if (record.status == 0 || record.status == deletedStatus
            || (hasStatuses && !statuses.contains(quint64(record.status)))
            || (hasLevels && !levels.contains(quint64(record.level)))
            || (hasVisits && !visits.contains(quint64(record.visit)))
            || !scope.mayRead(subject, record.visit, record.plate, record.level))
            return true;
        const QByteArray data = record.lines.left(record.lines.indexOf('\n'));
        if (compares(fieldsOf(data, 2).value(field->position), opcode, value))
            subjects.append(subject);
        return true;
    });
    return ScriptedReply::nimbrel("pidsbyfield", rangesText(subjects) + '\n');
}

ScriptedReply ExportCommands::imageLog(CommandContext &context, int study)
{
    return ScriptedReply::nimbrel("imagelog", context.store.studyData(study, QStringLiteral("imagelog")));
}

// Audit lines of the subject, visit and plate asked for (or the "subjects", "visits" and
// "plates" selections), each of a record the user may read.
ScriptedReply ExportCommands::auditTrace(CommandContext &context, int study)
{
    ExportScope scope;
    ScriptedReply failure;
    if (!loadScope(context, study, &scope, &failure))
        return failure;
    const ReceivedRequest &request = context.request;
    auto selection = [&request](const char *one, const char *many) {
        const QString single = request.parameter(QLatin1String(one));
        const QString list = request.parameter(QLatin1String(many));
        return !single.isEmpty() ? NumberRanges(single) : !list.isEmpty() ? NumberRanges(list) : NumberRanges(QStringLiteral("*"));
    };
    const NumberRanges subjects = selection("id", "subjects");
    const NumberRanges visits = selection("visit", "visits");
    const NumberRanges plates = selection("plate", "plates");
    QList<QPair<QPair<int, int>, QByteArray>> lines;
    for (const QByteArray &line : context.store.studyData(study, QStringLiteral("audittrail")).split('\n')) {
        const QList<QByteArray> f = line.trimmed().split('|');
        if (f.size() < 11)
            continue;
        const quint64 subject = f.at(4).toULongLong();
        const int visit = f.at(5).toInt();
        const int plate = f.at(6).toInt();
        if (subjects.contains(subject) && visits.contains(quint64(visit)) && plates.contains(quint64(plate))
            && scope.mayRead(subject, visit, plate, f.at(10).toInt()))
            lines.append({{visit, plate}, line.trimmed()});
    }
    if (request.hasParameter(QStringLiteral("orderkeys")))
        std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray body;
    for (const auto &line : lines)
        body += line.second + '\n';
    return ScriptedReply::nimbrel("audittrace", body);
}

ScriptedReply ExportCommands::odm(CommandContext &context, int study)
{
    if (context.request.method != "POST")
        return ScriptedReply::error(405, "Method Not Allowed");
    ExportScope scope;
    ScriptedReply failure;
    if (!loadScope(context, study, &scope, &failure))
        return failure;
    OdmDocument document(scope);
    if (!document.readRequest(context.request.decodedBody))
        return ScriptedReply::error(400, document.errorString().toUtf8());
    if (document.wantsClinicalData()) {
        context.store.forEachRecord(study, 0, [&](quint64 subject, const StudyStore::StoredRecord &record) {
            document.addRecord(subject, record);
            return true;
        });
    }
    if (context.request.hasParameter(QStringLiteral("rawdata")))
        return ScriptedReply::nimbrel("odm", document.xml());
    return ScriptedReply::json(document.json());
}
