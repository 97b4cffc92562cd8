#include "records/taskvisit.h"

#include "records/taskorder.h"

TaskVisit::TaskVisit(int number)
    : visit(number)
{
}

TaskVisit::~TaskVisit()
{
    qDeleteAll(plates);
}

TaskPlate *TaskVisit::findPlate(int plate) const
{
    for (TaskPlate *entry : plates) {
        if (entry->plate == plate)
            return entry;
    }
    return nullptr;
}

bool TaskVisit::addPlate(int plate, const QString &text, const QList<int> &plateOrder)
{
    if (findPlate(plate))
        return false;
    QList<int> kept;
    kept.reserve(plates.size());
    for (const TaskPlate *entry : std::as_const(plates))
        kept.append(entry->plate);
    auto *entry = new TaskPlate{plate, text, false};
    plates.insert(orderedInsertPosition(kept, plate, plateOrder), entry);
    return true;
}
