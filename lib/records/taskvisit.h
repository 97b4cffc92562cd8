#pragma once

#include <QList>

#include "records/taskplate.h"

// The records of one visit in a task set, in the order of the visit's plates in
// the visit map. Owns its plates.
class TaskVisit
{
public:
    explicit TaskVisit(int visit);
    ~TaskVisit();
    TaskVisit(const TaskVisit &) = delete;
    TaskVisit &operator=(const TaskVisit &) = delete;

    TaskPlate *findPlate(int plate) const;
    // False when the visit holds the plate already; plateOrder places it.
    bool addPlate(int plate, const QString &text, const QList<int> &plateOrder);

    int visit;
    QList<TaskPlate *> plates;
};
