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
class QRStatusTrend : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit QRStatusTrend(QObject *parent = nullptr);

    struct TrendRecord
    {
        QMap<QString, QPair<qint32, qint32>> values;
    };

    qint32 number = 65535;
    QPointer<QObject> reference;
    QMap<int, TrendRecord> records;
};
