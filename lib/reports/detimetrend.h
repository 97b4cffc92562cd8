#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>

// A data type of the built-in reports, declared for them and filled by none of
// the operations of this system; it is built empty and released whole.
class DETimeTrend : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit DETimeTrend(QObject *parent = nullptr);

    struct TrendRecord
    {
        QMap<QString, std::array<QVariant, 4>> values;
    };

    qint32 number = 65535;
    QPointer<QObject> reference;
    QMap<int, TrendRecord> records;
};
