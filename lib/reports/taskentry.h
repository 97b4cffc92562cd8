#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QTextStream;

// One saved task definition of the study's task list ("TASKS"): 33 "|"-separated
// fields, field 0 the name, and the subject criteria cut off the line.
struct TaskEntry
{
    static constexpr int fieldCount = 33;
    QStringList fields;
    QString criteria; // empty, or beginning with "ZT_CRITERIA="
};

using TaskEntryHash = QHash<QString, TaskEntry *>;

TaskEntry emptyTaskEntry();
TaskEntry parseTaskEntry(const QString &line);
// Replaces the hash's entries with the list's; the first definition of a name wins.
void readTaskEntries(TaskEntryHash *hash, QTextStream &stream);
bool removeTaskEntry(TaskEntryHash *hash, const QString &name);
void clearTaskEntryHash(TaskEntryHash *hash);
void destroyTaskEntryHash(TaskEntryHash *hash);
