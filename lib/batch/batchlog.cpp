#include "batch/batchlog.h"

#include "records/fielddata.h"
#include "records/record.h"

#include <QBuffer>

namespace {

// Appends UTF-8 text as one part of a line: line breaks and backslashes escaped.
void appendBytes(QByteArray &line, const char *data, qsizetype size)
{
    const char *end = data + size;
    while (data < end) {
        const char *special = data;
        while (special < end && *special != '\\' && *special != '\n' && *special != '\r')
            ++special;
        line.append(data, special - data);
        if (special == end)
            return;
        line += *special == '\\' ? "\\\\" : *special == '\n' ? "\\n" : "\\r";
        data = special + 1;
    }
}

void appendPart(QByteArray &line, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    appendBytes(line, bytes.constData(), bytes.size());
}

QString unescaped(const QByteArray &line)
{
    QByteArray out;
    out.reserve(line.size());
    for (int i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c != '\\' || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        const char next = line.at(++i);
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return QString::fromUtf8(out);
}

} // namespace

BatchLog::BatchLog(QObject *parent)
    : QObject(parent)
{
    m_memory = new QBuffer(&m_text, this);
    m_memory->open(QIODevice::WriteOnly);
    m_output = m_memory;
}

BatchLog::~BatchLog() = default;

void BatchLog::setOutput(QIODevice *device)
{
    m_output = device ? device : m_memory;
}

void BatchLog::writeLine(const char *kind, std::initializer_list<QString> parts)
{
    m_line = kind;
    for (const QString &part : parts) {
        m_line += '|';
        appendPart(m_line, part);
    }
    m_line += '\n';
    m_output->write(m_line);
}

// Writes the record, field and edit-check lines an entry belongs to, those
// not written yet, outermost first.
void BatchLog::writeEnclosing()
{
    if (m_record.open && !m_record.written) {
        m_record.written = true;
        const Record *record = m_recordSource;
        if (record)
            writeLine("R", {QString::number(record->subjectId()), QString::number(record->visitNumber()),
                            QString::number(record->plateNumber()), QString::number(record->status()),
                            QString::number(record->validationLevel()), record->imageId()});
        else
            writeLine("R", {});
    }
    if (m_field.open && !m_field.written) {
        m_field.written = true;
        writeLine("F", {m_fieldKnown ? QString::number(m_fieldNumber) : QString()});
    }
    if (m_editCheck.open && !m_editCheck.written) {
        m_editCheck.written = true;
        writeLine("C", {QString::number(m_eventKind), m_callText});
    }
}

void BatchLog::writeEntry(const char *kind, std::initializer_list<QString> parts)
{
    writeEnclosing();
    writeLine(kind, parts);
}

void BatchLog::addMessage(const char *type, const QByteArray &utf8)
{
    writeEnclosing();
    m_line = "M|";
    m_line += type;
    m_line += '|';
    appendBytes(m_line, utf8.constData(), utf8.size());
    m_line += '\n';
    m_output->write(m_line);
}

void BatchLog::closeElement(Element &element, const char *kind)
{
    if (element.open && element.written)
        writeLine(kind, {});
    element = Element();
}

void BatchLog::beginRecord(const Record *record)
{
    closeElement(m_editCheck, "/C");
    closeElement(m_field, "/");
    m_recordSource = record;
    m_record = Element{true, false};
    if (m_writeAll)
        writeEnclosing();
}

void BatchLog::endRecord(const QString &message)
{
    closeElement(m_editCheck, "/C");
    closeElement(m_field, "/");
    if (!message.isEmpty())
        writeEntry("E", {message});
    closeElement(m_record, "/R");
    m_recordSource = nullptr;
}

bool BatchLog::beginField(const FieldData *field)
{
    if (!m_record.open)
        return false;
    closeElement(m_editCheck, "/C");
    closeElement(m_field, "/");
    m_fieldKnown = field != nullptr;
    m_fieldNumber = field ? field->number : -1;
    m_field = Element{true, false};
    if (m_writeAll)
        writeEnclosing();
    return true;
}

void BatchLog::endElement()
{
    closeElement(m_editCheck, "/C");
    closeElement(m_field, "/");
}

void BatchLog::beginEditCheck(int eventKind, const QString &callText)
{
    closeElement(m_editCheck, "/C");
    m_eventKind = eventKind;
    m_callText = callText;
    m_editCheck = Element{true, false};
    if (m_writeAll)
        writeEnclosing();
}

void BatchLog::endEditCheck()
{
    closeElement(m_editCheck, "/C");
}

void BatchLog::addMessage(const QString &type, const QString &text)
{
    writeEntry("M", {type, text});
}

void BatchLog::addSourceMessage(const QString &mark1, const QString &mark2, const QString &text)
{
    writeEntry("M", {mark1 + mark2, text});
}

void BatchLog::logQueryAdd(int problem, int usage, int refax, int status, bool done, const QString &alias,
                           const QString &detail, const QString &note, bool flag)
{
    writeEntry("QA", {QString::number(problem), QString::number(usage), QString::number(refax),
                      QString::number(status), QString::number(int(done)), alias, detail, note,
                      QString::number(int(flag))});
}

void BatchLog::logQueryEdit(int problem, int usage, int refax, int status, bool done, const QString &alias,
                            const QString &detail, const QString &note, const QString &reply, bool flag)
{
    writeEntry("QE", {QString::number(problem), QString::number(usage), QString::number(refax),
                      QString::number(status), QString::number(int(done)), alias, detail, note, reply,
                      QString::number(int(flag))});
}

void BatchLog::logReason(int kind, const QString &alias, const QString &text, bool flag)
{
    writeEntry("RS", {QString::number(kind), alias, text, QString::number(int(flag))});
}

void BatchLog::logDataChange(int kind, const QString &alias, const QString &oldValue, const QString &newValue)
{
    writeEntry("D", {QString::number(kind), alias, oldValue, newValue});
}

void BatchLog::logMissingPageQuery(int problem, int usage, int refax, int status, bool done, quint64 subject,
                                   int visit, int plate, const QString &detail, const QString &note)
{
    writeEntry("MQ", {QString::number(problem), QString::number(usage), QString::number(refax),
                      QString::number(status), QString::number(done), QString::number(subject),
                      QString::number(visit), QString::number(plate), detail, note});
}

void BatchLog::logMissingPageQueryDelete(bool done, quint64 subject, int visit, int plate)
{
    writeEntry("MX", {QString::number(done), QString::number(subject), QString::number(visit),
                      QString::number(plate)});
}

QStringList BatchLog::lines() const
{
    QStringList out;
    for (const QByteArray &line : m_text.split('\n')) {
        if (!line.isEmpty())
            out.append(unescaped(line));
    }
    return out;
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
