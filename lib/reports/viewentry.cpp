#include "reports/viewentry.h"

#include "reports/accesslist.h"
#include "reports/definitionline.h"

#include <QTextStream>

ViewEntry emptyViewEntry()
{
    ViewEntry entry;
    for (int i = 0; i < ViewEntry::fieldCount; ++i)
        entry.fields.append(QString());
    return entry;
}

ViewEntry parseViewEntry(const QString &line)
{
    ViewEntry entry;
    QString rest = line;
    // "ZT_MQC=" ends a line: everything from it on is its number.
    const qsizetype marker = rest.indexOf(QLatin1String("ZT_MQC="));
    if (marker > 0) {
        const QString stretch = rest.mid(marker);
        rest.truncate(marker);
        bool ok = false;
        const int number = stretch.mid(stretch.indexOf(QLatin1Char('=')) + 1).toInt(&ok);
        entry.extraNumber = ok ? number : 0;
    }
    entry.fields = DefinitionLine::split(rest, ViewEntry::fieldCount, &entry.criteria);
    return entry;
}

void readViewEntries(ViewEntryHash *hash, QTextStream &stream)
{
    clearViewEntryHash(hash);
    QString line;
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (!DefinitionLine::isDefinition(line))
            continue;
        auto *entry = new ViewEntry(parseViewEntry(line));
        if (hash->contains(entry->fields.first()))
            delete entry;
        else
            hash->insert(entry->fields.first(), entry);
    }
}

bool removeViewEntry(ViewEntryHash *hash, const QString &name)
{
    ViewEntry *entry = hash->take(name);
    delete entry;
    return entry != nullptr;
}

void clearViewEntryHash(ViewEntryHash *hash)
{
    qDeleteAll(*hash);
    hash->clear();
}

void destroyViewEntryHash(ViewEntryHash *hash)
{
    if (!hash)
        return;
    clearViewEntryHash(hash);
    delete hash;
}

bool viewEntryIsModule(const ViewEntry &entry)
{
    return entry.fields.value(2).startsWith(QLatin1Char('M'));
}

int viewEntryModuleNumber(const ViewEntry &entry)
{
    return entry.fields.value(2).mid(1).toInt();
}

bool viewEntryMatchesUser(const ViewEntry &entry, const QString &login, const QStringList &roles)
{
    return accessListsAdmit(entry.fields.value(8), entry.fields.value(7), login, roles);
}
