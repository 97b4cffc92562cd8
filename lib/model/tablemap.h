#pragma once

#include <QJsonArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Plate;
class Table;

// The eCRF tables of one plate by name; owns them.
class TableMap : public QObject, public QMap<QString, Table *>
{
    Q_OBJECT

public:
    TableMap();
    ~TableMap() override;

    void setPlate(Plate *plate);
    Plate *plate() const;
    // Destroys every table; the name list is left as it was.
    void clear();
    void readJson(const QJsonArray &array);
    bool addTable(Table *table);
    Table *getTable(const QString &name, bool asStored = false) const;
    Table *getTableForField(int absoluteNumber) const;
    const QStringList &names() const { return m_names; }

private:
    QPointer<Plate> m_plate;
    QStringList m_names;
};
