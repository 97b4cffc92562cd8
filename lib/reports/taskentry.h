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

// Date ranges of the task's selection (fields 20, 21 and 24), each optionally
// followed by "=" and the users who created, modified or resolved.
QString taskCreationRange(const TaskEntry &entry);
QString taskModificationRange(const TaskEntry &entry);
QString taskResolutionRange(const TaskEntry &entry);
QString taskCreators(const TaskEntry &entry);
QString taskModifiers(const TaskEntry &entry);
QString taskResolvers(const TaskEntry &entry);
void setTaskCreation(TaskEntry &entry, const QString &range, const QString &users);
void setTaskModification(TaskEntry &entry, const QString &range, const QString &users);
void setTaskResolution(TaskEntry &entry, const QString &range, const QString &users);
// The save level (field 10) when it is 1 to 7, else 1.
int taskLevel(const TaskEntry &entry);
