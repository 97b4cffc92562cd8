#include "batch/batchlog.h"

#include "records/fielddata.h"
#include "records/record.h"

#include <algorithm>
#include <iterator>

BatchLog::BatchLog(QObject *parent)
    : QObject(parent)
{
}

QString BatchLog::line(const QString &kind, const QStringList &parts)
{
    return kind + QLatin1Char('|') + parts.join(QLatin1Char('|'));
}

void BatchLog::add(const QString &kind, const QStringList &parts)
{
    append(FormattedEntry).text = line(kind, parts);
}

BatchLog::PendingEntry &BatchLog::append(EntryKind kind)
{
    m_pending.append(PendingEntry{kind, 0, QString(), -1});
    return m_pending.last();
}

BatchLog::EntryDetails &BatchLog::appendDetailed(EntryKind kind)
{
    append(kind).details = m_details.size();
    m_details.append(EntryDetails{{}, {}});
    return m_details.last();
}

void BatchLog::formatPending() const
{
    if (m_pending.isEmpty())
        return;
    for (const PendingEntry &entry : std::as_const(m_pending))
        m_lines.append(format(entry));
    m_pending.clear();
    m_details.clear();
}

QString BatchLog::format(const PendingEntry &entry) const
{
    static const EntryDetails none = {};
    const EntryDetails &details = entry.details >= 0 ? m_details.at(entry.details) : none;
    const int *n = details.numbers;
    const QString *t = details.texts;
    switch (entry.kind) {
    case RecordEntry: return line(QStringLiteral("R"), {entry.text});
    case RecordError: return line(QStringLiteral("E"), {entry.text});
    case RecordEnd: return line(QStringLiteral("/R"), {});
    case FieldEntry: return line(QStringLiteral("F"), {QString::number(entry.number)});
    case ElementEnd: return line(QStringLiteral("/"), {});
    case MessageEntry: return line(QStringLiteral("M"), {t[0], t[1]});
    case EditCheckEntry: return line(QStringLiteral("C"), {QString::number(entry.number), entry.text});
    case EditCheckEnd: return line(QStringLiteral("/C"), {});
    case QueryAddEntry:
        return line(QStringLiteral("QA"), {QString::number(n[0]), QString::number(n[1]), QString::number(n[2]),
                                           QString::number(n[3]), QString::number(n[4]), t[0], t[1], t[2],
                                           QString::number(n[5])});
    case QueryEditEntry:
        return line(QStringLiteral("QE"), {QString::number(n[0]), QString::number(n[1]), QString::number(n[2]),
                                           QString::number(n[3]), QString::number(n[4]), t[0], t[1], t[2], t[3],
                                           QString::number(n[5])});
    case ReasonEntry:
        return line(QStringLiteral("RS"), {QString::number(n[0]), t[0], t[1], QString::number(n[1])});
    case DataChangeEntry:
        return line(QStringLiteral("D"), {QString::number(n[0]), t[0], t[1], t[2]});
    case FormattedEntry:
        return entry.text;
    }
    return {};
}

void BatchLog::beginRecord(const Record *record)
{
    m_recordOpen = true;
    append(RecordEntry).text = record ? record->toLine() : QString();
}

void BatchLog::endRecord(const QString &message)
{
    if (!message.isEmpty())
        append(RecordError).text = message;
    append(RecordEnd);
    m_recordOpen = false;
}

bool BatchLog::beginField(const FieldData *field)
{
    if (!m_recordOpen)
        return false;
    if (field)
        append(FieldEntry).number = field->number;
    else
        add(QStringLiteral("F"), {QString()});
    return true;
}

void BatchLog::endElement()
{
    append(ElementEnd);
}

void BatchLog::addMessage(const QString &type, const QString &text)
{
    EntryDetails &entry = appendDetailed(MessageEntry);
    entry.texts[0] = type;
    entry.texts[1] = text;
}

void BatchLog::addSourceMessage(const QString &mark1, const QString &mark2, const QString &text)
{
    EntryDetails &entry = appendDetailed(MessageEntry);
    entry.texts[0] = mark1 + mark2;
    entry.texts[1] = text;
}

void BatchLog::beginEditCheck(int eventKind, const QString &callText)
{
    PendingEntry &entry = append(EditCheckEntry);
    entry.number = eventKind;
    entry.text = callText;
}

void BatchLog::endEditCheck()
{
    append(EditCheckEnd);
}

void BatchLog::logQueryAdd(int problem, int usage, int refax, int status, bool done, const QString &alias,
                           const QString &detail, const QString &note, bool flag)
{
    EntryDetails &entry = appendDetailed(QueryAddEntry);
    const int numbers[] = {problem, usage, refax, status, int(done), int(flag)};
    std::copy(std::begin(numbers), std::end(numbers), entry.numbers);
    entry.texts[0] = alias;
    entry.texts[1] = detail;
    entry.texts[2] = note;
}

void BatchLog::logQueryEdit(int problem, int usage, int refax, int status, bool done, const QString &alias,
                            const QString &detail, const QString &note, const QString &reply, bool flag)
{
    EntryDetails &entry = appendDetailed(QueryEditEntry);
    const int numbers[] = {problem, usage, refax, status, int(done), int(flag)};
    std::copy(std::begin(numbers), std::end(numbers), entry.numbers);
    entry.texts[0] = alias;
    entry.texts[1] = detail;
    entry.texts[2] = note;
    entry.texts[3] = reply;
}

void BatchLog::logReason(int kind, const QString &alias, const QString &text, bool flag)
{
    EntryDetails &entry = appendDetailed(ReasonEntry);
    entry.numbers[0] = kind;
    entry.numbers[1] = int(flag);
    entry.texts[0] = alias;
    entry.texts[1] = text;
}

void BatchLog::logDataChange(int kind, const QString &alias, const QString &oldValue, const QString &newValue)
{
    EntryDetails &entry = appendDetailed(DataChangeEntry);
    entry.numbers[0] = kind;
    entry.texts[0] = alias;
    entry.texts[1] = oldValue;
    entry.texts[2] = newValue;
}

void BatchLog::logMissingPageQuery(int problem, int usage, int refax, int status, bool done, quint64 subject,
                                   int visit, int plate, const QString &detail, const QString &note)
{
    add(QStringLiteral("MQ"), {QString::number(problem), QString::number(usage), QString::number(refax),
                               QString::number(status), QString::number(done), QString::number(subject),
                               QString::number(visit), QString::number(plate), detail, note});
}

void BatchLog::logMissingPageQueryDelete(bool done, quint64 subject, int visit, int plate)
{
    add(QStringLiteral("MX"), {QString::number(done), QString::number(subject), QString::number(visit),
                               QString::number(plate)});
}

QStringList BatchLog::messages() const
{
    QStringList out;
    for (const QString &line : lines()) {
        if (line.startsWith(QLatin1String("M|")))
            out.append(line.mid(2));
    }
    return out;
}

#include "moc_batchlog.cpp"
