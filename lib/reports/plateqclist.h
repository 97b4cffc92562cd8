#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

// A data type of the built-in reports, declared for them and filled by none of
// the operations of this system; it is built empty and released whole.
class PlateQcList : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit PlateQcList(QObject *parent = nullptr);
    ~PlateQcList() override;

    // Back to the constructed state.
    void clear();

    // Per plate, per key, the values of one report cell.
    struct CellValues
    {
        QMap<int, QVariant> values;
    };
    struct PlateRecord
    {
        QMap<int, CellValues> cells;
    };

    QPointer<QObject> reference;
    QList<QVariant> values;
    QMap<int, PlateRecord> plates;
};
