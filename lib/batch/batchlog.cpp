#include "batch/batchlog.h"

#include "records/fielddata.h"
#include "records/record.h"

BatchLog::BatchLog(QObject *parent)
    : QObject(parent)
{
}

void BatchLog::add(const QString &kind, const QStringList &parts)
{
    m_lines.append(kind + QLatin1Char('|') + parts.join(QLatin1Char('|')));
}

void BatchLog::beginRecord(const Record *record)
{
    m_recordOpen = true;
    add(QStringLiteral("R"), {record ? record->toLine() : QString()});
}

void BatchLog::endRecord(const QString &message)
{
    if (!message.isEmpty())
        add(QStringLiteral("E"), {message});
    add(QStringLiteral("/R"), {});
    m_recordOpen = false;
}

bool BatchLog::beginField(const FieldData *field)
{
    if (!m_recordOpen)
        return false;
    add(QStringLiteral("F"), {field ? QString::number(field->number) : QString()});
    return true;
}

void BatchLog::endElement()
{
    add(QStringLiteral("/"), {});
}

void BatchLog::addMessage(const QString &type, const QString &text)
{
    add(QStringLiteral("M"), {type, text});
}

void BatchLog::addSourceMessage(const QString &mark1, const QString &mark2, const QString &text)
{
    add(QStringLiteral("M"), {mark1 + mark2, text});
}

void BatchLog::beginEditCheck(int eventKind, const QString &callText)
{
    add(QStringLiteral("C"), {QString::number(eventKind), callText});
}

void BatchLog::endEditCheck()
{
    add(QStringLiteral("/C"), {});
}

void BatchLog::logQueryAdd(int problem, int usage, int refax, int status, bool done, const QString &alias,
                           const QString &detail, const QString &note, bool flag)
{
    add(QStringLiteral("QA"), {QString::number(problem), QString::number(usage), QString::number(refax),
                               QString::number(status), QString::number(done), alias, detail, note,
                               QString::number(flag)});
}

void BatchLog::logQueryEdit(int problem, int usage, int refax, int status, bool done, const QString &alias,
                            const QString &detail, const QString &note, const QString &reply, bool flag)
{
    add(QStringLiteral("QE"), {QString::number(problem), QString::number(usage), QString::number(refax),
                               QString::number(status), QString::number(done), alias, detail, note, reply,
                               QString::number(flag)});
}

void BatchLog::logReason(int kind, const QString &alias, const QString &text, bool flag)
{
    add(QStringLiteral("RS"), {QString::number(kind), alias, text, QString::number(flag)});
}

void BatchLog::logDataChange(int kind, const QString &alias, const QString &oldValue, const QString &newValue)
{
    add(QStringLiteral("D"), {QString::number(kind), alias, oldValue, newValue});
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
    for (const QString &line : m_lines) {
        if (line.startsWith(QLatin1String("M|")))
            out.append(line.mid(2));
    }
    return out;
}
