#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ZTsqlite;

// The lookup-table dialog's matching choice (0, 1 or 2) of one login.
class LutSetting : public QObject
{
    Q_OBJECT

public:
    explicit LutSetting(const QString &login = QString());

    void setDatabase(ZTsqlite *database);
    void load();
    void save();

    QString login;
    int matchAny = 0;

private:
    QPointer<ZTsqlite> m_database;
};
