#include "records/taskgroup.h"

#include "records/tasksubject.h"

#include <algorithm>

TaskGroup::TaskGroup(int siteNumber, int taskKind)
    : site(siteNumber)
    , kind(taskKind)
{
}

TaskGroup::~TaskGroup()
{
    clear();
}

qsizetype TaskGroup::lowerBound(qint64 subject) const
{
    const auto at = std::lower_bound(subjects.cbegin(), subjects.cend(), subject,
                                     [](const TaskSubject *entry, qint64 id) { return entry->subject < id; });
    return at - subjects.cbegin();
}

TaskSubject *TaskGroup::findSubject(qint64 subject) const
{
    const qsizetype at = lowerBound(subject);
    return at < subjects.size() && subjects.at(at)->subject == subject ? subjects.at(at) : nullptr;
}

TaskSubject *TaskGroup::addSubject(qint64 subject)
{
    const qsizetype at = lowerBound(subject);
    if (at < subjects.size() && subjects.at(at)->subject == subject)
        return subjects.at(at);
    auto *entry = new TaskSubject(subject);
    subjects.insert(at, entry);
    return entry;
}

int TaskGroup::recordCount() const
{
    int count = 0;
    for (const TaskSubject *entry : subjects)
        count += entry->recordCount();
    return count;
}

void TaskGroup::clear()
{
    qDeleteAll(subjects);
    subjects.clear();
}
