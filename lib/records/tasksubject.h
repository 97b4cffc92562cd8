#pragma once

#include <QList>
#include <QString>

class TaskVisit;
class VisitMap;

// The records of one subject in a task set, visit by visit in the visit map's
// order (visits the map lacks last). Owns its visits.
class TaskSubject
{
public:
    explicit TaskSubject(qint64 subject);
    ~TaskSubject();
    TaskSubject(const TaskSubject &) = delete;
    TaskSubject &operator=(const TaskSubject &) = delete;

    TaskVisit *findVisit(int visit) const;
    // False when the record is there already, or without a visit map (no study).
    bool addRecord(int visit, int plate, const QString &text, const VisitMap *visitMap);
    int recordCount() const;

    qint64 subject;
    QList<TaskVisit *> visits;
};
