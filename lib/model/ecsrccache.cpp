#include "model/ecsrccache.h"

#include "model/studyfilecacheupdate.h"

#include <QRegularExpression>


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
    return updateCacheMap(m_maps[kind == 1 ? 1 : 0], body, [](EcsrcEntry *entry, const QByteArray &data) {
        entry->source = data;
        entry->parseDeclarations();
    });
}

#include "moc_ecsrccache.cpp"
