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
class SiteQcList : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SiteQcList(QObject *parent = nullptr);
    ~SiteQcList() override;

    // Back to the constructed state.
    void clear();

    struct SiteTexts
    {
        QString first;
        QString second;
    };

    QPointer<QObject> reference;
    QMap<int, SiteTexts> sites;
};
