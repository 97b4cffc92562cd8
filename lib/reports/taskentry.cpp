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

namespace {

constexpr int kCreationField = 20;
constexpr int kModificationField = 21;
constexpr int kResolutionField = 24;

QString rangeOf(const TaskEntry &entry, int field)
{
    return entry.fields.value(field).section(QLatin1Char('='), 0, 0);
}

QString usersOf(const TaskEntry &entry, int field)
{
    const QString text = entry.fields.value(field);
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : text.mid(equals + 1);
}

void setRange(TaskEntry &entry, int field, const QString &range, const QString &users)
{
    if (entry.fields.size() <= field)
        return;
    entry.fields[field] = users.isEmpty() ? range : range + QLatin1Char('=') + users;
}

} // namespace

QString taskCreationRange(const TaskEntry &entry)
{
    return rangeOf(entry, kCreationField);
}

QString taskModificationRange(const TaskEntry &entry)
{
    return rangeOf(entry, kModificationField);
}

QString taskResolutionRange(const TaskEntry &entry)
{
    return rangeOf(entry, kResolutionField);
}

QString taskCreators(const TaskEntry &entry)
{
    return usersOf(entry, kCreationField);
}

QString taskModifiers(const TaskEntry &entry)
{
    return usersOf(entry, kModificationField);
}

QString taskResolvers(const TaskEntry &entry)
{
    return usersOf(entry, kResolutionField);
}

void setTaskCreation(TaskEntry &entry, const QString &range, const QString &users)
{
    setRange(entry, kCreationField, range, users);
}

void setTaskModification(TaskEntry &entry, const QString &range, const QString &users)
{
    setRange(entry, kModificationField, range, users);
}

void setTaskResolution(TaskEntry &entry, const QString &range, const QString &users)
{
    setRange(entry, kResolutionField, range, users);
}

int taskLevel(const TaskEntry &entry)
{
    const int level = entry.fields.value(10).toInt();
    return level >= 1 && level <= 7 ? level : 1;
}
