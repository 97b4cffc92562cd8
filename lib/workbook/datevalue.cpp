#include "workbook/datevalue.h"

#include "base/datetexttojulian.h"
#include "workbook/xlsxtext.h"

#include <cmath>

namespace {

bool formatHasTime(const QByteArray &format)
{
    return format.size() > 4 && format.contains("hh:mm");
}

// The part of a text on one side of its first blank, after trimming; all of it without a blank.
QByteArray sideOfFirstBlank(const QByteArray &text, bool after)
{
    const QByteArray trimmed = TrimSpaces(text);
    const int blank = trimmed.indexOf(' ');
    if (blank < 0)
        return trimmed;
    return after ? trimmed.mid(blank + 1) : trimmed.left(blank);
}

} // namespace

DateValue::DateValue(const QByteArray &value, const QByteArray &format, int pivotYear, int imputation)
    : m_format(format), m_pivotYear(pivotYear), m_imputation(imputation)
{
    if (hasTimePart()) {
        const int blank = format.indexOf(' ');
        const int hh = format.indexOf("hh");
        const bool timeFirst = blank < 0 || hh < blank;
        const int from = timeFirst ? 0 : blank + 1;
        const int to = timeFirst ? (blank < 0 ? format.size() : blank) : format.size();
        m_timeText = value.mid(from, to - from);
        m_timeFormat = format.mid(from, to - from);
        // With the time first, the date is what follows the first blank.
        m_dateText = sideOfFirstBlank(value, timeFirst);
        m_dateFormat = sideOfFirstBlank(format, timeFirst);
    } else {
        m_dateText = value;
        m_dateFormat = format;
    }
    if (m_dateText.isEmpty()) {
        if (!m_timeText.isEmpty())
            m_dayNumber = 0;
        return;
    }
    const int julian = dateTextToJulian(m_dateText, m_dateFormat, m_pivotYear, m_imputation);
    m_dayNumber = julian == -1 ? NoDate : julian - 2415018;
}

bool DateValue::hasTimePart() const
{
    return formatHasTime(m_format);
}

bool DateValue::IsValid() const
{
    if (!m_dateFormat.isEmpty() ? m_dayNumber == NoDate : !m_dateText.isEmpty())
        return false;
    // Days before the serial origin have no serial number a spreadsheet shows as a date.
    if (m_dayNumber < 0)
        return false;
    if (!hasTimePart())
        return true;
    if (m_timeFormat != "hh:mm" && m_timeFormat != "hh:mm:ss")
        return false;
    if (m_timeText.isEmpty())
        return false;
    const QList<QByteArray> formatFields = SplitAt(m_timeFormat, ':');
    const QList<QByteArray> textFields = SplitAt(m_timeText, ':');
    if (formatFields.size() != textFields.size())
        return false;
    for (int i = 0; i < formatFields.size(); ++i) {
        const QByteArray &field = textFields[i];
        if (field.isEmpty() || field.size() > 2 || !IsWholeNumber(field))
            return false;
        const int limit = formatFields[i] == "hh" ? 24 : 60;
        if (DecimalValue(field) >= limit)
            return false;
    }
    return true;
}

int DateValue::timeSeconds() const
{
    const QList<QByteArray> formatFields = SplitAt(m_timeFormat, ':');
    const QList<QByteArray> textFields = SplitAt(m_timeText, ':');
    int seconds = 0;
    for (int i = 0; i < formatFields.size() && i < textFields.size(); ++i) {
        const int v = DecimalValue(textFields[i]);
        seconds += formatFields[i] == "hh" ? 3600 * v : formatFields[i] == "mm" ? 60 * v : v;
    }
    return seconds;
}

QByteArray DateValue::SerialText() const
{
    QByteArray text = IntToText(m_dayNumber);
    if (!hasTimePart())
        return text;
    const int seconds = timeSeconds();
    if (seconds == 0)
        return text;
    // Six significant digits written out in full: 00:00:01 gives .0000115741.
    const double day = seconds / 86400.0;
    const int precision = 5 - int(std::floor(std::log10(day)));
    QByteArray fraction = FixedToText(day, precision);
    while (fraction.endsWith('0'))
        fraction.chop(1);
    if (fraction.startsWith("0."))
        fraction.remove(0, 1);
    return text + fraction;
}
