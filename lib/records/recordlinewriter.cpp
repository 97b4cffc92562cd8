#include "records/recordlinewriter.h"

#include <charconv>

void RecordLineWriter::separate()
{
    if (m_started) {
        m_line += QLatin1Char('|');
    } else {
        m_started = true;
        m_line.reserve(256);
    }
}

namespace {

// Digits written in place: no temporary text per number.
template<typename Integer>
void appendDigits(QString &line, Integer value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line += QLatin1String(digits, int(end - digits));
}

} // namespace

void RecordLineWriter::addNumber(qint64 value)
{
    separate();
    appendDigits(m_line, value);
}

void RecordLineWriter::addUnsigned(quint64 value)
{
    separate();
    appendDigits(m_line, value);
}

void RecordLineWriter::addText(const QString &text, const QString &fieldName)
{
    if (text.contains(QLatin1Char('|')) && m_error.isEmpty())
        m_error = tr("%1 may not contain \"|\".").arg(fieldName);
    separate();
    m_line += escapeLineBreaks(text);
}

void RecordLineWriter::addText(const QString &text, const char *context, const char *fieldName)
{
    if (text.contains(QLatin1Char('|')) && m_error.isEmpty())
        m_error = tr("%1 may not contain \"|\".").arg(QCoreApplication::translate(context, fieldName));
    separate();
    m_line += escapeLineBreaks(text);
}

QString RecordLineWriter::line() const
{
    return ok() ? m_line : QString();
}

QString RecordLineWriter::escapeLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return out;
}
