#pragma once

#include <QList>

class TaskSubject;

// The records of one site in a task set: its subjects in ascending id order.
// The builders also use a group without a site as a flat list of keys. Owns its
// subjects.
class TaskGroup
{
public:
    TaskGroup(int site, int kind);
    ~TaskGroup();
    TaskGroup(const TaskGroup &) = delete;
    TaskGroup &operator=(const TaskGroup &) = delete;

    TaskSubject *findSubject(qint64 subject) const;
    // The subject's entry, made at its sorted place when missing.
    TaskSubject *addSubject(qint64 subject);
    int recordCount() const;
    void clear();

    int site;
    // The task-set kind in force when the group was made.
    int kind;
    QList<TaskSubject *> subjects;

private:
    qsizetype lowerBound(qint64 subject) const;
};
