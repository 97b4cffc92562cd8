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
class SubjectMissList : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SubjectMissList(QObject *parent = nullptr);

    struct NamedList
    {
        QString text;
        QList<QVariant> values;
    };
    struct ListPair
    {
        QList<QVariant> first;
        QList<QVariant> second;
    };
    struct SubjectRecord
    {
        QList<QVariant> values;
        QHash<int, ListPair> pairs;
    };

    QPointer<QObject> reference;
    QList<QVariant> values;
    QMap<int, NamedList> named;
    QHash<int, SubjectRecord> subjects;
};
