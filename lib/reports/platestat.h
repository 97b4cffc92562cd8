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
class PlateStat : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit PlateStat(QObject *parent = nullptr);
    ~PlateStat() override;

    // Back to the constructed state.
    void clear();

    struct StatRecord
    {
        QString first;
        QString second;
        QList<QVariant> values;
        QMap<int, QVariant> cells;
    };

    qint32 number = 0;
    QPointer<QObject> reference;
    QList<QMap<int, StatRecord>> records;
};
