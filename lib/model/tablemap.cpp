#include "model/tablemap.h"

#include "model/plate.h"
#include "model/table.h"

#include <QJsonObject>

TableMap::TableMap() = default;

TableMap::~TableMap()
{
    clear();
}

void TableMap::clear()
{
    const QList<Table *> tables = values();
    QMap<QString, Table *>::clear();
    qDeleteAll(tables);
}

void TableMap::readJson(const QJsonArray &array)
{
    clear();
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            continue;
        auto *table = new Table(QString());
        if (m_plate)
            table->setPlate(m_plate);
        table->readJson(element.toObject());
        if (!addTable(table))
            delete table;
    }
    m_names = keys();
}

bool TableMap::addTable(Table *table)
{
    if (!table || table->name().isEmpty() || contains(table->name()))
        return false;
    insert(table->name(), table);
    return true;
}

Table *TableMap::getTable(const QString &name, bool asStored) const
{
    Table *table = value(name, nullptr);
    if (table && !asStored && table->linkedTable())
        return table->linkedTable();
    return table;
}

Table *TableMap::getTableForField(int absoluteNumber) const
{
    for (auto it = constBegin(); it != constEnd(); ++it) {
        Table *table = it.value();
        if (table->linkedTable())
            table = table->linkedTable();
        if (table->fields().contains(absoluteNumber))
            return table;
    }
    return nullptr;
}

void TableMap::setPlate(Plate *plate)
{
    m_plate = plate;
}

Plate *TableMap::plate() const
{
    return m_plate;
}

#include "moc_tablemap.cpp"
