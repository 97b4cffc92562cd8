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
class SiteStatusMap : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SiteStatusMap(QObject *parent = nullptr);
    ~SiteStatusMap() override;

    // Back to the constructed state.
    void clear();

    qint32 number = 0;
    bool firstFlag = true;
    bool secondFlag = true;
    QPointer<QObject> reference;
    QMap<int, QMap<int, QVariant>> sites;
};
