#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ZTsqlite;

// One text kept in row Key 0 of a table of the per-user settings file.
class KeyTextSetting : public QObject
{
    Q_OBJECT

public:
    void setDatabase(ZTsqlite *database);
    void load();
    void save();

protected:
    KeyTextSetting(const QString &table, const QString &column);
    QString m_text;

private:
    QString m_table;
    QString m_column;
    QPointer<ZTsqlite> m_database;
};
