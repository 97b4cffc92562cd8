#include "model/lutmap.h"

#include "model/lutdata.h"
#include "net/localdb.h"

#include <QIODevice>
#include <QTextStream>

LutMap::LutMap() = default;

LutMap::~LutMap()
{
    deleteAll();
}

void LutMap::setOwner(QObject *owner)
{
    m_owner = owner;
}

LutData *LutMap::getLut(const QString &name) const
{
    return value(name, nullptr);
}

void LutMap::addLut(LutData *table)
{
    if (!table || contains(table->name()))
        return;
    table->owner = m_owner;
    insert(table->name(), table);
}

void LutMap::loadLut(const QString &name, const QByteArray &bytes)
{
    LutData *table = getLut(name);
    if (table) {
        table->clear();
    } else {
        table = new LutData(name);
        table->owner = m_owner;
        insert(name, table);
    }
    QTextStream stream(bytes, QIODevice::ReadOnly);
    table->read(stream);
}

void LutMap::deleteAll()
{
    const QList<LutData *> tables = values();
    QHash<QString, LutData *>::clear();
    qDeleteAll(tables);
}

void LutMap::setLocalCache(LocalDB *cache)
{
    m_localCache = cache;
}

LocalDB *LutMap::localCache() const
{
    return m_localCache.data();
}

#include "moc_lutmap.cpp"
