#include "model/table.h"

#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"

#include <QJsonArray>
#include <QSet>

namespace {

QStringList textList(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &element : value.toArray())
        list.append(element.toString());
    return list;
}

QStringList translatedList(const QStringList &list, const Table *table)
{
    QStringList out;
    out.reserve(list.size());
    for (const QString &text : list)
        out.append(text.isEmpty() ? text : table->translate(text));
    return out;
}

} // namespace

Table::Table(const QString &name)
    : m_name(name)
{
}

Table::Table(const Table &other)
    : QObject()
{
    copyFrom(other);
}

Table &Table::operator=(const Table &other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

Table::~Table()
{
    if (m_linkedTable)
        delete m_linkedTable.data();
}

void Table::copyFrom(const Table &other)
{
    m_name = other.m_name;
    m_title = other.m_title;
    m_cornerText = other.m_cornerText;
    m_rowHeaderAlign = other.m_rowHeaderAlign;
    m_rowHeaderWidth = other.m_rowHeaderWidth;
    m_vertical = other.m_vertical;
    m_rowBorder = other.m_rowBorder;
    m_columnBorder = other.m_columnBorder;
    m_fields = other.m_fields;
    m_customTexts = other.m_customTexts;
    m_showLabels = other.m_showLabels;
    m_rowHeaders = other.m_rowHeaders;
    m_columnHeaders = other.m_columnHeaders;
    m_columnWidths = other.m_columnWidths;
    m_columnAligns = other.m_columnAligns;
    m_titleColor = other.m_titleColor;
    m_cornerColor = other.m_cornerColor;
    m_rowHeaderColors = other.m_rowHeaderColors;
    m_columnHeaderColors = other.m_columnHeaderColors;
    m_fieldColors = other.m_fieldColors;
    m_plate = other.m_plate;
    m_staticWidth = other.m_staticWidth;
    m_fresh = true;
    m_linkedTable = nullptr;
}

bool Table::operator==(const Table &o) const
{
    return m_name == o.m_name && m_title == o.m_title && m_cornerText == o.m_cornerText
        && m_staticWidth == o.m_staticWidth && m_rowHeaderWidth == o.m_rowHeaderWidth
        && m_rowHeaderAlign == o.m_rowHeaderAlign && m_vertical == o.m_vertical && m_rowBorder == o.m_rowBorder
        && m_columnBorder == o.m_columnBorder && m_customTexts == o.m_customTexts && m_fields == o.m_fields
        && m_showLabels == o.m_showLabels && m_rowHeaders == o.m_rowHeaders && m_columnWidths == o.m_columnWidths
        && m_columnAligns == o.m_columnAligns && m_columnHeaders == o.m_columnHeaders
        && m_titleColor == o.m_titleColor && m_cornerColor == o.m_cornerColor
        && m_rowHeaderColors == o.m_rowHeaderColors && m_columnHeaderColors == o.m_columnHeaderColors
        && m_fieldColors == o.m_fieldColors;
}

void Table::readJson(const QJsonObject &object)
{
    m_fresh = false;
    bool tabletStatic = false;
    bool phoneStatic = false;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        if (key == QLatin1String("name")) {
            m_name = value.toString();
        } else if (key == QLatin1String("title")) {
            m_title = value.toString();
        } else if (key == QLatin1String("titleColor")) {
            m_titleColor = value.toString();
        } else if (key == QLatin1String("cornerText")) {
            m_cornerText = value.toString();
        } else if (key == QLatin1String("cornerColor")) {
            m_cornerColor = value.toString();
        } else if (key == QLatin1String("rowHeaderAlign")) {
            m_rowHeaderAlign = value.toString();
        } else if (key == QLatin1String("rowHeaderWidth")) {
            m_rowHeaderWidth = value.toInt();
        } else if (key == QLatin1String("vertical")) {
            m_vertical = value.toBool();
        } else if (key == QLatin1String("rowBorder")) {
            m_rowBorder = value.toBool();
        } else if (key == QLatin1String("columnBorder")) {
            m_columnBorder = value.toBool();
        } else if (key == QLatin1String("tablet")) {
            tabletStatic = value.toString() == QLatin1String("staticWidth");
        } else if (key == QLatin1String("phone")) {
            phoneStatic = value.toString() == QLatin1String("staticWidth");
        } else if (!value.isArray()) {
            continue;
        } else if (key == QLatin1String("rowHeaders")) {
            m_rowHeaders += textList(value);
        } else if (key == QLatin1String("columnHeaders")) {
            m_columnHeaders += textList(value);
        } else if (key == QLatin1String("columnAligns")) {
            m_columnAligns += textList(value);
        } else if (key == QLatin1String("columnWidths")) {
            for (const QJsonValue &element : value.toArray())
                m_columnWidths.append(element.toInt());
        } else if (key == QLatin1String("rowHeaderColors")) {
            m_rowHeaderColors += textList(value);
        } else if (key == QLatin1String("columnHeaderColors")) {
            m_columnHeaderColors += textList(value);
        } else if (key == QLatin1String("fieldColors")) {
            m_fieldColors += textList(value);
        } else if (key == QLatin1String("fields")) {
            // Stored as the absolute field number plus one; 0 is an empty cell.
            for (const QJsonValue &element : value.toArray()) {
                const int number = element.toInt();
                m_fields.append(number >= 5 ? number - 1 : 0);
            }
        } else if (key == QLatin1String("showLabels")) {
            for (const QJsonValue &element : value.toArray())
                m_showLabels.append(element.toBool());
        } else if (key == QLatin1String("customTexts")) {
            m_customTexts += textList(value);
        }
    }
    if (phoneStatic)
        m_staticWidth = StaticOnBoth;
    else if (tabletStatic)
        m_staticWidth = StaticOnTablet;
    else
        m_staticWidth = SingleColumnOnBoth;
}

QString Table::translate(const QString &text) const
{
    return m_plate ? m_plate->translate(text) : text;
}

QString Table::getTitle(bool tran) const { return tran ? translate(m_title) : m_title; }
QString Table::getCornerText(bool tran) const { return tran ? translate(m_cornerText) : m_cornerText; }

QStringList Table::getRowHeaders(bool tran) const
{
    return tran ? translatedList(m_rowHeaders, this) : m_rowHeaders;
}

QStringList Table::getColumnHeaders(bool tran) const
{
    return tran ? translatedList(m_columnHeaders, this) : m_columnHeaders;
}

QStringList Table::getCustomTexts(bool tran) const
{
    return tran ? translatedList(m_customTexts, this) : m_customTexts;
}

int Table::cellIndex(int row, int column) const
{
    const int rows = rowCount();
    const int columns = columnCount();
    if (row < 0 || column < 0 || row >= rows || column >= columns)
        return -1;
    return m_vertical ? row + column * rows : column + row * columns;
}

QString Table::getCustomText(int row, int column, bool tran) const
{
    const int index = cellIndex(row, column);
    if (index < 0 || index >= m_customTexts.size())
        return QString();
    const QString &text = m_customTexts.at(index);
    return (tran && !text.isEmpty()) ? translate(text) : text;
}

QString Table::getFieldColor(int row, int column) const
{
    const int index = cellIndex(row, column);
    return (index < 0 || index >= m_fieldColors.size()) ? QString() : m_fieldColors.at(index);
}

int Table::getCellField(int row, int column) const
{
    const int index = cellIndex(row, column);
    return (index < 0 || index >= m_fields.size()) ? 0 : m_fields.at(index);
}

QStringList Table::getColumnAligns()
{
    const int columns = columnCount();
    if (m_columnAligns.size() != columns) {
        QStringList aligns;
        for (int i = 0; i < columns; ++i) {
            const QString old = m_columnAligns.value(i);
            aligns.append((old == QLatin1String("center") || old == QLatin1String("right")) ? old
                                                                                           : QStringLiteral("left"));
        }
        m_columnAligns = aligns;
    }
    return m_columnAligns;
}

QList<int> Table::getColumnWidths()
{
    const int columns = columnCount();
    if (m_columnWidths.size() != columns) {
        QList<int> widths;
        for (int i = 0; i < columns; ++i)
            widths.append(qMax(0, m_columnWidths.value(i, 0)));
        m_columnWidths = widths;
    }
    return m_columnWidths;
}

int Table::lastFieldNumber() const
{
    for (auto it = m_fields.crbegin(); it != m_fields.crend(); ++it) {
        if (*it > 4)
            return *it;
    }
    return 0;
}

bool Table::isValid() const
{
    Plate *plate = m_plate;
    if (!plate)
        return false;
    if (m_fields.isEmpty() || qint64(columnCount()) * rowCount() < m_fields.size())
        return false;
    QList<int> numbers;
    QSet<int> seen;
    for (const int number : m_fields) {
        if (number == 0)
            continue;
        if (!plate->getField(number) || seen.contains(number))
            return false;
        seen.insert(number);
        numbers.append(number);
    }
    if (numbers.isEmpty())
        return false;
    for (int i = 1; i < numbers.size(); ++i) {
        if (numbers.at(i) != numbers.at(i - 1) + 1)
            return false;
    }
    return true;
}

// False when the cell's field stops the header from being marked; found tells
// whether the cell holds a field of the plate.
bool Table::isFieldRequired(int absoluteNumber, bool &found) const
{
    found = false;
    Field *field = m_plate ? m_plate->getField(absoluteNumber) : nullptr;
    if (!field)
        return true;
    found = true;
    if (field->getNumber(true) < 7)
        return false;
    return field->isRequired() || field->isEssential();
}

// A row or column header is marked when the study shows asterisks, the line
// holds at least one field of the plate and every such field is required.
bool Table::isLineRequired(int index, bool isColumn) const
{
    const int lines = isColumn ? columnCount() : rowCount();
    if (!m_plate || !m_plate->study() || !m_plate->study()->showAsterisk() || index < 0 || index >= lines)
        return false;
    const int cells = isColumn ? rowCount() : columnCount();
    bool any = false;
    for (int cell = 0; cell < cells; ++cell) {
        const int number = isColumn ? getCellField(cell, index) : getCellField(index, cell);
        if (number == 0)
            continue;
        bool found = false;
        if (!isFieldRequired(number, found))
            return false;
        any = any || found;
    }
    return any;
}

bool Table::isColumnRequired(int column) const
{
    return isLineRequired(column, true);
}

bool Table::isRowRequired(int row) const
{
    return isLineRequired(row, false);
}

Plate *Table::plate() const
{
    return m_plate;
}

void Table::setPlate(Plate *plate)
{
    m_plate = plate;
}

#include "moc_table.cpp"
