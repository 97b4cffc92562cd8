#pragma once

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

// A value as such (QJsonValue) or in place in its object (QJsonValueConstRef).
template<typename Value>
QString text(const Value &value, int limit = -1)
{
    const QString text = value.toString();
    return limit >= 0 ? text.left(limit) : text;
}

template<typename Value>
int number(const Value &value, int fallback = 0)
{
    return value.toInt(fallback);
}

template<typename Value>
bool flag(const Value &value, bool fallback = false)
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

// The keys a reader asks an object for, each under a number of the reader's own. Found
// through a small table of their own: a key is looked up for every key of every object.
class KeyNames
{
public:
    KeyNames(std::initializer_list<std::pair<int, const char *>> names)
    {
        Q_ASSERT(names.size() * 2 <= Slots);
        for (const auto &[number, name] : names)
            m_count = qMax(m_count, number + 1);
        m_names.resize(m_count);
        for (const auto &[number, name] : names) {
            const QLatin1String text(name);
            m_names[number] = text;
            size_t slot = hashOf(text);
            while (m_slots[slot].name.data())
                slot = (slot + 1) % Slots;
            m_slots[slot] = {text, number};
        }
    }
    int numberOf(QStringView key) const
    {
        for (size_t slot = hashOf(key); m_slots[slot].name.data(); slot = (slot + 1) % Slots) {
            if (m_slots[slot].name == key)
                return m_slots[slot].number;
        }
        return -1;
    }
    QLatin1String name(int number) const { return m_names.at(number); }
    int count() const { return m_count; }

    // Objects of one kind mostly carry the same keys. The keys of the last object walked
    // are remembered, so that the next one can be matched by name first, which needs no
    // copy of each key's text. The reader reads one document at a time.
    const QVarLengthArray<int, 64> &lastKeys() const { return m_lastKeys; }
    qsizetype lastSize() const { return m_lastSize; }
    void remember(const QVarLengthArray<qsizetype, 64> &positions, qsizetype size) const
    {
        m_lastKeys.clear();
        for (int number = 0; number < int(positions.size()); ++number) {
            if (positions.at(number) >= 0)
                m_lastKeys.append(number);
        }
        m_lastSize = size;
    }

private:
    static constexpr size_t Slots = 128;
    struct Slot
    {
        QLatin1String name;
        int number = -1;
    };
    template<typename Text>
    static size_t hashOf(Text text)
    {
        size_t hash = size_t(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            hash = hash * 31 + text[i].unicode();
        return hash % Slots;
    }

    Slot m_slots[Slots];
    QVarLengthArray<QLatin1String, 64> m_names;
    int m_count = 0;
    mutable QVarLengthArray<int, 64> m_lastKeys;
    mutable qsizetype m_lastSize = -1;
};

// An object's values of the named keys, whose places are found once: by the names of the
// previous object's keys when this one has the same, else in one pass over its keys.
// Readers need some forty keys of an object, most of them absent, and asking for each by
// name searched the object every time. The values read as through the functions above.
// It refers to the object, which must outlive it.
class ObjectKeys
{
public:
    ObjectKeys(const QJsonObject &object, const KeyNames &names) : m_object(object), m_positions(names.count())
    {
        std::fill(m_positions.begin(), m_positions.end(), -1);
        if (!matchLastKeys(names)) {
            walk(names);
            names.remember(m_positions, object.size());
        }
    }
    bool isEmpty() const { return m_object.isEmpty(); }
    bool has(int key) const { return m_positions.at(key) >= 0; }
    QString text(int key, int limit = -1) const { return has(key) ? SetupJson::text(value(key), limit) : QString(); }
    int number(int key, int fallback = 0) const { return has(key) ? SetupJson::number(value(key), fallback) : fallback; }
    bool flag(int key, bool fallback = false) const { return has(key) ? SetupJson::flag(value(key), fallback) : fallback; }
    QJsonArray array(int key) const { return has(key) ? value(key).toArray() : QJsonArray(); }

private:
    // The value in place, read without a copy of it; only for a key the object has.
    QJsonValueConstRef value(int key) const { return *(m_object.constBegin() + m_positions.at(key)); }
    void walk(const KeyNames &names)
    {
        qsizetype position = 0;
        const auto end = m_object.constEnd();
        for (auto it = m_object.constBegin(); it != end; ++it, ++position) {
            const int number = names.numberOf(it.key());
            if (number >= 0)
                m_positions[number] = position;
        }
    }
    // As many distinct names found as the object has keys: those are all of its keys.
    bool matchLastKeys(const KeyNames &names)
    {
        const QVarLengthArray<int, 64> &keys = names.lastKeys();
        if (m_object.size() != names.lastSize() || keys.size() != names.lastSize())
            return false;
        const auto begin = m_object.constBegin();
        const auto end = m_object.constEnd();
        for (const int number : keys) {
            // Positions found before a miss belong to this object; the walk completes them.
            const auto it = m_object.constFind(names.name(number));
            if (it == end)
                return false;
            m_positions[number] = it - begin;
        }
        return true;
    }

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
