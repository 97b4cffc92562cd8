#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// One value to bind or one fetched column. Numbers read from a database keep
// their text form; readers convert with toInt().
struct SqlValue
{
    enum Type { Text = 0, Integer = 1, Float = 2, Blob = 3 };

    SqlValue() = default;
    SqlValue(int type, const QVariant &value) : type(type), value(value) {}

    int toInt() const;
    QString toString() const;
    QByteArray toByteArray() const;

    int type = Text;
    QVariant value;
};

// A row holds one value per column in column order. A row list holds rows that
// its holder deletes.
using SqlRow = QList<SqlValue>;
using SqlRowList = QList<SqlRow *>;

// Column i of a row, or nullptr when i is outside the row.
const SqlValue *sqlRowValue(const SqlRow *row, qsizetype i);
