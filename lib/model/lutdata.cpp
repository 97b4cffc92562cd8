#include "model/lutdata.h"

#include "base/rangelist.h"
#include "base/splitsearchwords.h"

#include <QTextStream>

namespace {

const QChar kBar = QLatin1Char('|');

QString fieldOf(const QString &row, int column)
{
    return row.section(kBar, column, column);
}

} // namespace

LutData::LutData(const QString &name, QObject *parent)
    : QObject(parent), m_name(name)
{
    clear();
}

void LutData::clear()
{
    m_rows.clear();
    m_filterA.clear();
    m_filterB.clear();
    m_searchColumns.clear();
    m_resultColumns.clear();
    m_columnNames.clear();
    m_columnLabels.clear();
    m_acronymWidth = 8;
    m_columnMode = 0;
    m_filtered = false;
    m_currentIsA = true;
    m_columnNames << tr("Acronym") << tr("Result");
}

void LutData::read(QTextStream &stream, QStringList *target)
{
    QStringList &destination = target ? *target : m_rows;
    QString columnSpec;
    bool haveSpec = false;
    QString line;
    while (stream.readLineInto(&line)) {
        if (line.startsWith(QLatin1String("#N:"))) {
            m_columnNames = line.mid(3).trimmed().split(kBar);
        } else if (line.startsWith(QLatin1String("#L:"))) {
            m_columnLabels = line.mid(3).trimmed().split(kBar);
        } else if (line.startsWith(QLatin1String("#F:"))) {
            const QString rest = line.mid(3);
            columnSpec = rest.left(rest.indexOf(QLatin1Char('#'))).trimmed();
            haveSpec = true;
        } else if (line.startsWith(QLatin1Char('#'))) {
            continue;
        } else {
            const QString first = fieldOf(line, 0);
            if (first.isEmpty())
                continue;
            destination.append(line);
            m_acronymWidth = qMax(m_acronymWidth, int(first.size()));
            if (m_columnMode == 0)
                m_columnMode = 1;
            if (m_columnMode == 1 && line.contains(kBar))
                m_columnMode = 2;
        }
    }
    if (haveSpec)
        applyColumnSpec(columnSpec);
    if (m_searchColumns.isEmpty())
        m_searchColumns.append(0);
    if (!m_columnNames.isEmpty())
        m_acronymWidth = qMax(m_acronymWidth, int(m_columnNames.first().size()));
}

void LutData::applyColumnSpec(const QString &spec)
{
    const int columns = columnCount();
    const QString searchPart = spec.section(kBar, 0, 0);
    const QString resultPart = spec.section(kBar, 1, 1);
    m_searchColumns.clear();
    m_resultColumns.clear();

    RangeList search;
    if (!searchPart.isEmpty() && search.parse(searchPart)) {
        for (int i = 0; i < columns; ++i) {
            if (search.contains(quint32(i + 1)))
                m_searchColumns.append(i);
        }
    }
    // "*" in the result part names every column, as it does in the search part.
    RangeList result;
    if (!resultPart.isEmpty() && result.parse(resultPart)) {
        for (const auto &range : result.ranges()) {
            for (quint64 number = range.low; number <= range.high; ++number) {
                if (number > quint64(columns))
                    break;
                if (number > 0)
                    m_resultColumns.append(int(number) - 1);
            }
        }
    }
}

int LutData::columnCount() const
{
    return m_columnMode == 1 ? 1 : int(m_columnNames.size());
}

int LutData::rowCount() const
{
    return m_filtered ? int(currentList().size()) : int(m_rows.size());
}

QString LutData::columnText(const QString &row, int column) const
{
    if (column == columnCount() - 1)
        return row.section(kBar, column);
    return fieldOf(row, column);
}

QString LutData::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    const int index = m_filtered ? currentList().at(row) : row;
    return columnText(m_rows.at(index), column);
}

QString LutData::columnName(int index) const
{
    return m_columnNames.value(index);
}

QString LutData::columnLabel(int index) const
{
    if (index >= 0 && index < m_columnLabels.size())
        return m_columnLabels.at(index);
    return m_columnNames.value(index);
}

int LutData::filter(const QList<int> &columns, const QString &searchText, int mode)
{
    const QStringList words = splitSearchWords(searchText);
    const QString compared = words.size() == 1 ? words.first() : searchText;

    const auto matches = [&](const QString &text) {
        switch (mode) {
        case 0:
            if (words.isEmpty())
                return false;
            for (const QString &word : words) {
                if (!text.contains(word, Qt::CaseInsensitive))
                    return false;
            }
            return true;
        case 1:
            for (const QString &word : words) {
                if (text.contains(word, Qt::CaseInsensitive))
                    return true;
            }
            return false;
        case 2:
            return text.compare(compared, Qt::CaseInsensitive) == 0;
        default:
            return false;
        }
    };

    QList<int> visible;
    if (m_filtered) {
        visible = currentList();
    } else {
        visible.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            visible.append(i);
    }

    QList<int> &next = otherList();
    next.clear();
    for (int index : std::as_const(visible)) {
        const QString &row = m_rows.at(index);
        for (int column : columns) {
            if (matches(columnText(row, column))) {
                next.append(index);
                break;
            }
        }
    }
    currentList().clear();
    m_currentIsA = !m_currentIsA;
    m_filtered = true;
    return int(currentList().size());
}

void LutData::resetFilter()
{
    m_filterA.clear();
    m_filterB.clear();
    m_currentIsA = true;
    m_filtered = false;
}

QString LutData::lookup(const QString &value) const
{
    if (value.isEmpty() || m_rows.isEmpty())
        return QString();
    for (const QString &row : m_rows) {
        for (int column : m_searchColumns) {
            const QString field = fieldOf(row, column);
            if (field.compare(value, Qt::CaseInsensitive) != 0)
                continue;
            if (!m_resultColumns.isEmpty()) {
                QStringList parts;
                for (int result : m_resultColumns)
                    parts.append(fieldOf(row, result));
                return parts.join(kBar);
            }
            if (m_columnMode == 1)
                return field;
            return row.section(kBar, 1);
        }
    }
    return QString();
}

#include "moc_lutdata.cpp"
