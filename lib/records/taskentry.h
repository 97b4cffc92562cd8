#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// One task definition of the study's task list (TASKS): 33 fields, the first
// being the task name, and a criteria text that is empty or starts with
// "ZT_CRITERIA=".
class TaskEntry
{
public:
    static constexpr int FieldCount = 33;

    // Reads one line: the criteria text is cut off from "ZT_CRITERIA=" (not at the
    // very start) to the end, the rest is split at "|" into exactly 33 fields
    // (missing ones empty, extras joined with "|" onto the last).
    explicit TaskEntry(const QString &line);

    QString name() const { return fields.value(0); }
    // The 33 fields joined with "|", directly followed by the criteria text.
    QString toLine() const;

    QStringList fields;
    QString criteria;
};

// Reads a TASKS text into the hash (name to entry, owned by the caller): "#"
// lines, empty lines and lines without a name are skipped; of two lines with
// the same name the first wins.
void readTaskEntries(const QString &text, QHash<QString, TaskEntry *> &entries);
