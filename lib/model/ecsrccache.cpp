#include "model/ecsrccache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Shared by both caches: one map brought up to date from a reply body.
template <typename Entry, typename Apply>
bool updateMap(QMap<QString, Entry *> &map, const QByteArray &body, Apply apply)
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

} // namespace

QStringList parseEditCheckDeclarations(const QByteArray &source)
{
    static const QRegularExpression nonWord(QStringLiteral("[^A-Za-z0-9_]"));
    QStringList declarations;
    const QStringList lines = QString::fromUtf8(source).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (!line.startsWith(QLatin1String("edit ")) && !line.startsWith(QLatin1String("number "))
            && !line.startsWith(QLatin1String("date ")) && !line.startsWith(QLatin1String("string ")))
            continue;
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const qsizetype paren = line.indexOf(QLatin1Char('('));
        if (paren <= 0 || paren < blank)
            continue;
        const QString name = line.mid(blank, paren - blank).trimmed();
        if (name.isEmpty() || name.contains(nonWord))
            continue;
        declarations.append(line.left(paren).trimmed());
    }
    return declarations;
}

void EcsrcEntry::parseDeclarations()
{
    declarations = parseEditCheckDeclarations(source);
}

EcsrcCache::EcsrcCache(QObject *parent)
    : QObject(parent)
{
}

EcsrcCache::~EcsrcCache()
{
    for (auto &map : m_maps)
        qDeleteAll(map);
}

bool EcsrcCache::update(int kind, const QByteArray &body)
{
    return updateMap(m_maps[kind == 1 ? 1 : 0], body, [](EcsrcEntry *entry, const QByteArray &data) {
        entry->source = data;
        entry->parseDeclarations();
    });
}
