#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <initializer_list>
#include <utility>

// Lenient readers of the setup document's values: a missing key or a value of
// the wrong type reads as the default, and texts are cut to their limit.
namespace SetupJson {

inline QString text(const QJsonValue &value, int limit = -1)
{
    const QString text = value.toString();
    return limit >= 0 ? text.left(limit) : text;
}

inline int number(const QJsonValue &value, int fallback = 0)
{
    return value.toInt(fallback);
}

inline bool flag(const QJsonValue &value, bool fallback = false)
{
    return value.isBool() ? value.toBool() : fallback;
}

inline QString text(const QJsonObject &object, const char *key, int limit = -1)
{
    return text(object.value(QLatin1String(key)), limit);
}

inline int number(const QJsonObject &object, const char *key, int fallback = 0)
{
    return number(object.value(QLatin1String(key)), fallback);
}

inline bool flag(const QJsonObject &object, const char *key, bool fallback = false)
{
    return flag(object.value(QLatin1String(key)), fallback);
}

inline QJsonArray array(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}

inline bool has(const QJsonObject &object, const char *key)
{
    return object.contains(QLatin1String(key));
}

// The keys a reader asks an object for, each under a number of the reader's own.
class KeyNames
{
public:
    KeyNames(std::initializer_list<std::pair<int, const char *>> names)
    {
        for (const auto &[number, name] : names) {
            m_numbers.insert(QString::fromLatin1(name), number);
            m_count = qMax(m_count, number + 1);
        }
    }
    int numberOf(const QString &key) const { return m_numbers.value(key, -1); }
    int count() const { return m_count; }

private:
    QHash<QString, int> m_numbers;
    int m_count = 0;
};

// An object's values of the named keys, found in one pass over the object. Readers ask
// an object for some forty keys, most of them absent, and each search by name walks the
// object again; the values read the same as through the functions above.
class ObjectKeys
{
public:
    ObjectKeys(const QJsonObject &object, const KeyNames &names) : m_object(object), m_positions(names.count())
    {
        std::fill(m_positions.begin(), m_positions.end(), -1);
        qsizetype position = 0;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it, ++position) {
            const int number = names.numberOf(it.key());
            if (number >= 0)
                m_positions[number] = position;
        }
    }
    bool has(int key) const { return m_positions.at(key) >= 0; }
    QJsonValue value(int key) const
    {
        const qsizetype position = m_positions.at(key);
        return position < 0 ? QJsonValue(QJsonValue::Undefined) : QJsonValue((m_object.constBegin() + position).value());
    }
    QString text(int key, int limit = -1) const { return has(key) ? SetupJson::text(value(key), limit) : QString(); }
    int number(int key, int fallback = 0) const { return has(key) ? SetupJson::number(value(key), fallback) : fallback; }
    bool flag(int key, bool fallback = false) const { return has(key) ? SetupJson::flag(value(key), fallback) : fallback; }
    QJsonArray array(int key) const { return has(key) ? value(key).toArray() : QJsonArray(); }

private:
    const QJsonObject &m_object;
    QVarLengthArray<qsizetype, 64> m_positions;
};

// The index of the text in the list of keywords, or the fallback.
inline int keyword(const QString &value, std::initializer_list<const char *> words, int firstValue, int fallback)
{
    // No keyword is empty, and most keys are absent.
    if (value.isEmpty())
        return fallback;
    int index = firstValue;
    for (const char *word : words) {
        if (value == QLatin1String(word))
            return index;
        ++index;
    }
    return fallback;
}

// Reads a "userProperties" array: an element named prefix1 .. prefix20 keeps its
// value under its number plus keyOffset. Returns the names read, in order.
inline QStringList readUserProperties(const QJsonArray &properties, const char *prefix, int keyOffset,
                                      QMap<int, QString> &values)
{
    QStringList names;
    for (const QJsonValue &value : properties) {
        const QJsonObject property = value.toObject();
        if (property.isEmpty())
            continue;
        const QString name = text(property, "name", 80);
        for (int n = 1; n <= 20; ++n) {
            if (name == QLatin1String(prefix) + QString::number(n)) {
                values.insert(n + keyOffset, text(property, "value", 500));
                names << name;
                break;
            }
        }
    }
    return names;
}

} // namespace SetupJson
