#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>

// Brings one map of a design-client file cache up to date from a reply body
// (a JSON array of "name", "timestamp", "data"): unchanged timestamps keep
// their entry, changed ones take the new data through apply, and entries the
// reply leaves out are deleted. False, with the map untouched, for a body
// that is no JSON.
template <typename Entry, typename Apply>
bool updateCacheMap(QMap<QString, Entry *> &map, const QByteArray &body, Apply apply)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    for (Entry *entry : std::as_const(map))
        entry->present = false;
    if (document.isArray()) {
        for (const QJsonValue &value : document.array()) {
            const QJsonObject object = value.toObject();
            const QString name = object.value(QLatin1String("name")).toString();
            const QString timestamp = object.value(QLatin1String("timestamp")).toString();
            Entry *entry = map.value(name, nullptr);
            if (entry && entry->timestamp == timestamp) {
                entry->present = true;
                continue;
            }
            if (!entry) {
                entry = new Entry;
                map.insert(name, entry);
            }
            entry->timestamp = timestamp;
            apply(entry, object.value(QLatin1String("data")).toString().toUtf8());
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

