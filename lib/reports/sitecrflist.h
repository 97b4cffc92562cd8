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
class SiteCrfList : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SiteCrfList(QObject *parent = nullptr);

    // Keyed like the image log: three texts and a number per key.
    struct KeyedEntry
    {
        QString key;
        QString second;
        QString third;
        int number = 0;
    };
    struct SiteRecord
    {
        QString first;
        QString second;
        QMap<qint64, QMap<int, QVariant>> subjects;
    };

    QHash<QString, KeyedEntry> entries;
    QPointer<QObject> reference;
    QMap<int, SiteRecord> sites;
};
