#include "batch/batchlog.h"

#include "records/fielddata.h"
#include "records/record.h"

#include <QBuffer>

#include <cstring>

namespace {

// Writes UTF-8 text as one part of a line: line breaks and backslashes escaped.
// Takes at most twice the text's size.
char *putBytes(char *out, const char *data, qsizetype size)
{
    const char *end = data + size;
    for (; data < end; ++data) {
        const char c = *data;
        if (c == '\\' || c == '\n' || c == '\r') {
            *out++ = '\\';
            *out++ = c == '\\' ? '\\' : c == '\n' ? 'n' : 'r';
        } else {
            *out++ = c;
        }
    }
    return out;
}

// The same for a text, at most three bytes a character: ASCII texts, the common
// case, are written without a conversion.
char *putText(char *out, const QString &text)
{
    const qsizetype size = text.size();
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c >= 0x80) {
            const QByteArray rest = QStringView(text).mid(i).toUtf8();
            return putBytes(out, rest.constData(), rest.size());
        }
        if (c == '\\' || c == '\n' || c == '\r') {
            *out++ = '\\';
            *out++ = c == '\\' ? '\\' : c == '\n' ? 'n' : 'r';
        } else {
            *out++ = char(c);
        }
    }
    return out;
}

char *putNumber(char *out, quint64 value, bool negative)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    do {
        *--p = char('0' + value % 10);
        value /= 10;
    } while (value);
    if (negative)
        *--p = '-';
    const qsizetype size = end - p;
    memcpy(out, p, size_t(size));
    return out + size;
}

char *putLiteral(char *out, const char *text)
{
    while (*text)
        *out++ = *text++;
    return out;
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
    m_buffer.resize(size_t(kFlushSize));
}

BatchLog::~BatchLog()
{
    flush();
}

void BatchLog::setOutput(QIODevice *device)
{
    flush();
    m_output = device ? device : m_memory;
}

// Room for size bytes more in the buffer, written out when full.
char *BatchLog::room(qsizetype size)
{
    if (m_used + size > qsizetype(m_buffer.size())) {
        flush();
        if (size > qsizetype(m_buffer.size()))
            m_buffer.resize(size_t(size));
    }
    return m_buffer.data() + m_used;
}

void BatchLog::writeLine(const char *kind, std::initializer_list<Part> parts)
{
    qsizetype size = qsizetype(strlen(kind)) + 1;
    for (const Part &part : parts)
        size += part.text ? 3 * part.text->size() + 1 : 22;
    char *const begin = room(size);
    char *out = putLiteral(begin, kind);
    for (const Part &part : parts) {
        *out++ = '|';
        if (part.text)
            out = putText(out, *part.text);
        else if (part.isSigned && part.number < 0)
            out = putNumber(out, 0 - quint64(part.number), true);
        else
            out = putNumber(out, quint64(part.number), false);
    }
    *out++ = '\n';
    m_used += out - begin;
    if (m_used >= kFlushSize)
        flush();
}

void BatchLog::flush()
{
    if (!m_used)
        return;
    m_output->write(m_buffer.data(), m_used);
    m_used = 0;
}

// Writes the record, field and edit-check lines an entry belongs to, those
// not written yet, outermost first.
void BatchLog::writeEnclosing()
{
    if (m_record.open && !m_record.written) {
        m_record.written = true;
        const Record *record = m_recordSource;
        if (record)
            writeLine("R", {record->subjectId(), record->visitNumber(), record->plateNumber(), record->status(),
                            record->validationLevel(), record->imageId()});
        else
            writeLine("R", {});
    }
    if (m_field.open && !m_field.written) {
        m_field.written = true;
        if (m_fieldKnown)
            writeLine("F", {m_fieldNumber});
        else
            writeLine("F", {QString()});
    }
    if (m_editCheck.open && !m_editCheck.written) {
        m_editCheck.written = true;
        writeLine("C", {m_eventKind, m_callText ? *m_callText : QString()});
    }
}

void BatchLog::writeEntry(const char *kind, std::initializer_list<Part> parts)
{
    writeEnclosing();
    writeLine(kind, parts);
}

void BatchLog::addMessage(const char *type, const QByteArray &utf8)
{
    writeEnclosing();
    char *const begin = room(qsizetype(strlen(type)) + 2 * utf8.size() + 4);
    char *out = putLiteral(begin, "M|");
    out = putLiteral(out, type);
    *out++ = '|';
    out = putBytes(out, utf8.constData(), utf8.size());
    *out++ = '\n';
    m_used += out - begin;
    if (m_used >= kFlushSize)
        flush();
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
    writeEntry("QA", {problem, usage, refax, status, int(done), alias, detail, note, int(flag)});
}

void BatchLog::logQueryEdit(int problem, int usage, int refax, int status, bool done, const QString &alias,
                            const QString &detail, const QString &note, const QString &reply, bool flag)
{
    writeEntry("QE", {problem, usage, refax, status, int(done), alias, detail, note, reply, int(flag)});
}

void BatchLog::logReason(int kind, const QString &alias, const QString &text, bool flag)
{
    writeEntry("RS", {kind, alias, text, int(flag)});
}

void BatchLog::logDataChange(int kind, const QString &alias, const QString &oldValue, const QString &newValue)
{
    writeEntry("D", {kind, alias, oldValue, newValue});
}

void BatchLog::logMissingPageQuery(int problem, int usage, int refax, int status, bool done, quint64 subject,
                                   int visit, int plate, const QString &detail, const QString &note)
{
    writeEntry("MQ", {problem, usage, refax, status, int(done), subject, visit, plate, detail, note});
}

void BatchLog::logMissingPageQueryDelete(bool done, quint64 subject, int visit, int plate)
{
    writeEntry("MX", {int(done), subject, visit, plate});
}

QStringList BatchLog::lines() const
{
    const_cast<BatchLog *>(this)->flush();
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
