#include "net/ztidmap.h"

#include "base/subjectaliastable.h"

#include <QTextStream>

namespace {

constexpr int aliasCharacters = 30;

// The first code points of a text, never half of a surrogate pair.
QString leftCodePoints(const QString &text, int count)
{
    qsizetype end = 0;
    for (int taken = 0; taken < count && end < text.size(); ++taken)
        end += (text.at(end).isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
    return text.left(end);
}

// The table takes C texts: an alias with a NUL character would arrive cut short.
bool hasNul(const QString &alias)
{
    return alias.contains(QChar(0));
}

} // namespace

ZTidmap::ZTidmap(QObject *parent)
    : QObject(parent)
{
}

ZTidmap::~ZTidmap()
{
    subjectAliasTableFree(map);
}

bool ZTidmap::ensureMap()
{
    if (!map)
        map = subjectAliasTableNew();
    return map != nullptr;
}

void ZTidmap::load(const QByteArray &contents)
{
    if (!ensureMap())
        return;
    subjectAliasTableClear(map);
    QTextStream stream(contents);
    QString line;
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        bool ok = false;
        quint64 id = line.section(QLatin1Char('|'), 0, 0).toULongLong(&ok);
        if (!ok)
            id = 0;
        const QString alias = leftCodePoints(line.section(QLatin1Char('|'), 1, 1), aliasCharacters);
        if (!hasNul(alias))
            subjectAliasTableAdd(map, id, alias.toUtf8().constData());
    }
}

bool ZTidmap::addAlias(quint64 id, const QString &alias)
{
    return !hasNul(alias) && ensureMap() && subjectAliasTableAdd(map, id, alias.toUtf8().constData()) == 1;
}

bool ZTidmap::replaceAlias(quint64 id, const QString &alias)
{
    return map && !hasNul(alias) && subjectAliasTableReplace(map, id, alias.toUtf8().constData()) == 1;
}

bool ZTidmap::removeAlias(quint64 id)
{
    return map && subjectAliasTableRemove(map, id) == 1;
}

QString ZTidmap::aliasOf(quint64 id) const
{
    return QString::fromUtf8(subjectAliasTableAliasOf(map, id));
}

QString ZTidmap::aliasOrId(quint64 id) const
{
    const QString alias = aliasOf(id);
    return alias.isEmpty() ? QString::number(id) : alias;
}

quint64 ZTidmap::idOf(const QString &alias) const
{
    if (alias.isEmpty() || hasNul(alias))
        return 0;
    return subjectAliasTableIdOf(map, alias.toUtf8().constData());
}

bool isValidSubjectAlias(const QString &alias)
{
    return !hasNul(alias) && isValidAliasText(alias.toUtf8().constData()) == 1;
}

#include "moc_ztidmap.cpp"
