#include "export/exportrecord.h"

#include <algorithm>

void ExportRecord::read(QStringView line)
{
    m_line.resize(line.size());
    if (!line.isEmpty())
        std::copy(line.begin(), line.end(), m_line.data());
    if (!m_owned.isEmpty())
        m_owned.clear();
    m_statusRead = false;
    m_values.clear();
    const QStringView text(m_line);
    qsizetype start = 0;
    for (qsizetype bar = text.indexOf(QLatin1Char('|')); bar >= 0; bar = text.indexOf(QLatin1Char('|'), start)) {
        m_values.push_back({text.mid(start, bar - start), int(m_values.size())});
        start = bar + 1;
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

int ExportRecord::number(int i) const
{
    return value(i).toInt();
}

qint64 ExportRecord::subject() const
{
    return value(6).toLongLong();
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
