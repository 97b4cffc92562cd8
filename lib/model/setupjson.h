#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Lenient readers of the setup document's values: a missing key or a value of
// the wrong type reads as the default, and texts are cut to their limit.
namespace SetupJson {

inline QString text(const QJsonObject &object, const char *key, int limit = -1)
{
    const QString value = object.value(QLatin1String(key)).toString();
    return limit >= 0 ? value.left(limit) : value;
}

inline int number(const QJsonObject &object, const char *key, int fallback = 0)
{
    return object.value(QLatin1String(key)).toInt(fallback);
}

inline bool flag(const QJsonObject &object, const char *key, bool fallback = false)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : fallback;
}

inline QJsonArray array(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}

inline bool has(const QJsonObject &object, const char *key)
{
    return object.contains(QLatin1String(key));
}

// The index of the text in the list of keywords, or the fallback.
inline int keyword(const QString &value, std::initializer_list<const char *> words, int firstValue, int fallback)
{
    int index = firstValue;
    for (const char *word : words) {
        if (value == QLatin1String(word))
            return index;
        ++index;
    }
    return fallback;
}

} // namespace SetupJson
