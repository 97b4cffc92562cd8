#pragma once

#include "net/sqlvalue.h"
#include "net/ztsqlite.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// The local report data store of the built-in reports: an SQLite wrapper
// without a file, with the column lists of its four tables. Declared for the
// reports; no operation of this system fills it or runs SQL through it.
class ReportDB : public ZTsqlite
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit ReportDB(QObject *parent = nullptr);
    ~ReportDB() override;

    QString text;
    QPointer<QObject> reference;
    qint64 number = 0;
    QList<QList<SqlValue>> rows;
    qint64 limit = 1000;
    bool flag = false;
    // Subject visits, key information, image log and page status, in this order.
    QStringList columnLists[4];
    QString tableNames[4];
    qint32 numbers[5] = {};
};
