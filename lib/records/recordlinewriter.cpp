#include "records/recordlinewriter.h"

void RecordLineWriter::addText(const QString &text, const QString &fieldName)
{
    if (text.contains(QLatin1Char('|')) && m_error.isEmpty())
        m_error = tr("%1 may not contain \"|\".").arg(fieldName);
    m_parts.append(escapeLineBreaks(text));
}

QString RecordLineWriter::line() const
{
    return ok() ? m_parts.join(QLatin1Char('|')) : QString();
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
