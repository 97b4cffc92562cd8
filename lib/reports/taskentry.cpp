#include "reports/taskentry.h"

#include "reports/definitionline.h"

#include <QTextStream>

TaskEntry emptyTaskEntry()
{
    TaskEntry entry;
    for (int i = 0; i < TaskEntry::fieldCount; ++i)
        entry.fields.append(QString());
    return entry;
}

TaskEntry parseTaskEntry(const QString &line)
{
    TaskEntry entry;
    entry.fields = DefinitionLine::split(line, TaskEntry::fieldCount, &entry.criteria);
    return entry;
}

void readTaskEntries(TaskEntryHash *hash, QTextStream &stream)
{
    clearTaskEntryHash(hash);
    QString line;
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (!DefinitionLine::isDefinition(line))
            continue;
        auto *entry = new TaskEntry(parseTaskEntry(line));
        if (hash->contains(entry->fields.first()))
            delete entry;
        else
            hash->insert(entry->fields.first(), entry);
    }
}

bool removeTaskEntry(TaskEntryHash *hash, const QString &name)
{
    TaskEntry *entry = hash->take(name);
    delete entry;
    return entry != nullptr;
}

void clearTaskEntryHash(TaskEntryHash *hash)
{
    qDeleteAll(*hash);
    hash->clear();
}

void destroyTaskEntryHash(TaskEntryHash *hash)
{
    if (!hash)
        return;
    clearTaskEntryHash(hash);
    delete hash;
}
