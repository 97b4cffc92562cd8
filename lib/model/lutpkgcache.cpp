#include "model/lutpkgcache.h"

#include "model/studyfilecacheupdate.h"


LutPkgCache::LutPkgCache(QObject *parent)
    : QObject(parent)
{
}

LutPkgCache::~LutPkgCache()
{
    for (auto &map : m_maps)
        qDeleteAll(map);
}

bool LutPkgCache::update(int kind, const QByteArray &body)
{
    return updateCacheMap(m_maps[kind == 1 ? 1 : 0], body,
                          [](LutPkgEntry *entry, const QByteArray &data) { entry->package = data; });
}

#include "moc_lutpkgcache.cpp"
