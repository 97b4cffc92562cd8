#include "records/tasksubject.h"

#include "model/visitmap.h"
#include "records/taskorder.h"
#include "records/taskvisit.h"

TaskSubject::TaskSubject(qint64 id)
    : subject(id)
{
}

TaskSubject::~TaskSubject()
{
    qDeleteAll(visits);
}

TaskVisit *TaskSubject::findVisit(int visit) const
{
    for (TaskVisit *entry : visits) {
        if (entry->visit == visit)
            return entry;
    }
    return nullptr;
}

bool TaskSubject::addRecord(int visit, int plate, const QString &text, const VisitMap *visitMap)
{
    if (!visitMap)
        return false;
    TaskVisit *entry = findVisit(visit);
    if (!entry) {
        QList<int> kept;
        kept.reserve(visits.size());
        for (const TaskVisit *other : std::as_const(visits))
            kept.append(other->visit);
        entry = new TaskVisit(visit);
        visits.insert(orderedInsertPosition(kept, visit, visitMap->allVisits()), entry);
    }
    const VisitRecord *line = visitMap->getVisit(visit);
    return entry->addPlate(plate, text, line ? line->allPlates() : QList<int>());
}

int TaskSubject::recordCount() const
{
    int count = 0;
    for (const TaskVisit *entry : visits)
        count += int(entry->plates.size());
    return count;
}
