#include "model/lutpkgcache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    QMap<QString, LutPkgEntry *> &map = m_maps[kind == 1 ? 1 : 0];
    for (LutPkgEntry *entry : std::as_const(map))
        entry->present = false;
    if (document.isArray()) {
        for (const QJsonValue &value : document.array()) {
            const QJsonObject object = value.toObject();
            const QString name = object.value(QLatin1String("name")).toString();
            const QString timestamp = object.value(QLatin1String("timestamp")).toString();
            LutPkgEntry *entry = map.value(name, nullptr);
            if (entry && entry->timestamp == timestamp) {
                entry->present = true;
                continue;
            }
            if (!entry) {
                entry = new LutPkgEntry;
                map.insert(name, entry);
            }
            entry->timestamp = timestamp;
            entry->package = object.value(QLatin1String("data")).toString().toUtf8();
            entry->present = true;
        }
    }
    for (auto it = map.begin(); it != map.end();) {
        if (!it.value()->present) {
            delete it.value();
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}
