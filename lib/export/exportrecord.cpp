#include "export/exportrecord.h"

#include <algorithm>

void ExportRecord::read(QStringView line)
{
    m_line.resize(line.size());
    if (!line.isEmpty())
        std::copy(line.begin(), line.end(), m_line.data());
    split(0);
}

void ExportRecord::split(qsizetype skip)
{
    if (!m_owned.isEmpty())
        m_owned.clear();
    m_statusRead = false;
    m_values.clear();
    const QStringView text = QStringView(m_line).mid(qMin(skip, m_line.size()));
    qsizetype start = 0;
    for (qsizetype bar = text.indexOf(QLatin1Char('|')); bar >= 0; bar = text.indexOf(QLatin1Char('|'), start)) {
        m_values.push_back({text.mid(start, bar - start), int(m_values.size())});
        start = bar + 1;
    }
}

void ExportRecord::readLine(QByteArrayView bytes, qsizetype skip)
{
    const qsizetype size = bytes.size();
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    uchar high = 0;
    for (qsizetype i = 0; i < size; ++i)
        high |= in[i];
    if (high & 0x80) {
        m_line = QString::fromUtf8(bytes);
        split(skip);
        return;
    }
    if (!m_owned.isEmpty())
        m_owned.clear();
    m_statusRead = false;
    m_values.clear();
    m_line.resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(m_line.data());
    qsizetype start = qMin(skip, size);
    for (qsizetype i = 0; i < size; ++i) {
        out[i] = in[i];
        if (in[i] == '|' && i >= skip) {
            m_values.push_back({QStringView(out + start, i - start), int(m_values.size())});
            start = i + 1;
        }
    }
}

void ExportRecord::reset(int count)
{
    m_statusRead = false;
    m_owned.clear();
    m_values.assign(size_t(qMax(count, 0)), Value());
}

QStringView ExportRecord::value(int i) const
{
    return i >= 0 && i < int(m_values.size()) ? m_values[size_t(i)].text : QStringView();
}

int ExportRecord::source(int i) const
{
    return i >= 0 && i < int(m_values.size()) ? m_values[size_t(i)].source : -1;
}

void ExportRecord::set(int i, QStringView value, int source)
{
    if (i < 0 || i >= int(m_values.size()))
        return;
    m_statusRead = m_statusRead && i != 0;
    m_values[size_t(i)] = {value, source};
}

void ExportRecord::setText(int i, const QString &text, int source)
{
    if (i < 0 || i >= int(m_values.size()))
        return;
    m_owned.append(text);
    m_statusRead = m_statusRead && i != 0;
    m_values[size_t(i)] = {QStringView(m_owned.constLast()), source};
}

int ExportRecord::status() const
{
    if (!m_statusRead) {
        m_status = number(0);
        m_statusRead = true;
    }
    return m_status;
}

namespace {

// Plain decimal digits, optionally signed, read without the locale-aware reader; anything
// else (blanks, a plus sign, too many digits) is left to it.
bool plainNumber(QStringView text, int maxDigits, qint64 *number)
{
    qsizetype i = !text.isEmpty() && text.front() == QLatin1Char('-') ? 1 : 0;
    const qsizetype digits = text.size() - i;
    if (digits < 1 || digits > maxDigits)
        return false;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    *number = text.front() == QLatin1Char('-') ? -value : value;
    return true;
}

} // namespace

int ExportRecord::number(int i) const
{
    const QStringView text = value(i);
    qint64 quick = 0;
    return plainNumber(text, 9, &quick) ? int(quick) : text.toInt();
}

qint64 ExportRecord::subject() const
{
    const QStringView text = value(6);
    qint64 quick = 0;
    return plainNumber(text, 18, &quick) ? quick : text.toLongLong();
}

QString ExportRecord::joined() const
{
    QString out;
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (i)
            out += QLatin1Char('|');
        out += m_values[i].text;
    }
    return out;
}
