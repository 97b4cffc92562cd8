#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class LocalDB;
class LutData;

// The lookup tables of a study or of a console tool's connection, by name
// (case-sensitive). The map owns its tables; each table carries the map's owner.
class LutMap : public QObject, public QHash<QString, LutData *>
{
    Q_OBJECT

public:
    LutMap();
    ~LutMap() override;

    // The owner (the session object) is only handed on to the tables; the map
    // itself sends nothing.
    void setOwner(QObject *owner);
    QObject *owner() const { return m_owner.data(); }
    LutData *getLut(const QString &name) const;
    // Stores the table unless it is null or a table of its name is held.
    void addLut(LutData *table);
    // Replaces the contents of the named table (creating it when absent) with the bytes.
    void loadLut(const QString &name, const QByteArray &bytes);
    void deleteAll();
    // The local study-file cache the tables may be read from; null when it is gone.
    void setLocalCache(LocalDB *cache);
    LocalDB *localCache() const;

private:
    QPointer<QObject> m_owner;
    QPointer<LocalDB> m_localCache;
};
