#include "records/edctask.h"

#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "net/db.h"
#include "net/zteventloop.h"
#include "records/edcuserperm.h"
#include "records/taskentry.h"
#include "records/taskgroup.h"
#include "records/tasksetprompts.h"
#include "records/tasksubject.h"
#include "records/taskvisit.h"

#include <QCoreApplication>

EdcTask::EdcTask(Study *s, QObject *parent)
    : QObject(parent)
    , study(s)
    , title(tr(" - All Records"))
{
    m_waitLoop = new ZTeventLoop(this);
    m_waitLoop->setWaitInterval(300000);
    m_waitLoop->setDB(s ? s->getDB() : nullptr);
    connect(this, &EdcTask::RequestProcessed, m_waitLoop, &ZTeventLoop::slotQuit);
    connect(this, &EdcTask::RequestError, this, &EdcTask::slotRequestError);
}

EdcTask::~EdcTask()
{
    clear();
    deleteGroups(groupListA);
    deleteGroups(groupListB);
    qDeleteAll(taskEntries);
    delete drfGroup;
    delete keyGroup;
}

Study *EdcTask::getStudy() const
{
    return study.data();
}

bool EdcTask::studyAlive() const
{
    return !study.isNull();
}

bool EdcTask::connected() const
{
    return study && study->getDB() && study->getDB()->isConnected();
}

bool EdcTask::studyReadOnly() const
{
    if (!study)
        return true;
    return study->isReadOnly() || (study->permissions() && study->permissions()->isReadOnly());
}

int EdcTask::wait()
{
    return m_waitLoop->exec(QEventLoop::ExcludeUserInputEvents, true);
}

// ---- kind, mode and level ---------------------------------------------------

void EdcTask::setTaskType(int kind)
{
    taskKind = kind;
    if (kind == TaskByList) {
        title = tr(" - Task By List");
    } else if (kind == TaskByImportData) {
        title = tr(" - Task By Import Data");
        taskName = tr("Import Data");
    } else if (kind == TaskByImportCrfs) {
        title = tr(" - Task By Import Subject CRFs");
        taskName = tr("Import Subject CRFs");
    }
}

void EdcTask::setTaskMode(int value)
{
    const bool noLevels = !study || !study->permissions() || study->permissions()->allowedLevels().isEmpty();
    mode = (studyReadOnly() || (value != 0 && noLevels)) ? 0 : value;
}

void EdcTask::setTaskModeLevel(int value, bool locked)
{
    prefModeLocked = locked;
    const bool noLevels = study && (!study->permissions() || study->permissions()->allowedLevels().isEmpty());
    prefMode = (value != 0 && noLevels) ? 0 : value;
}

void EdcTask::setTaskLevel(int value, bool locked)
{
    prefLevel = value;
    prefLevelLocked = locked;
}

int EdcTask::taskMode() const
{
    if (studyReadOnly())
        return 0;
    return prefMode == -1 ? 2 : prefMode;
}

int EdcTask::taskLevel() const
{
    return prefLevel == -1 ? 1 : prefLevel;
}

bool EdcTask::modeLocked() const
{
    return prefMode != -1 && prefModeLocked;
}

bool EdcTask::levelLocked() const
{
    return prefLevel != -1 && prefLevelLocked;
}

int EdcTask::currentMode() const
{
    if (studyReadOnly())
        return 0;
    if (addedCount == 0 && mode != 0 && prefMode != -1 && !modeOverridden)
        return prefMode;
    return mode;
}

int EdcTask::currentLevel() const
{
    if (addedCount == 0 && mode != 0 && prefLevel != -1 && !levelOverridden)
        return prefLevel;
    return level;
}

bool EdcTask::currentEditChecks() const
{
    if (addedCount == 0 && !modeOverridden && mode != 0 && prefMode == 0)
        return study ? study->viewModeEc() : false;
    return editChecks;
}

bool EdcTask::settingsLocked() const
{
    return addedCount == 0 && mode != 0 && prefModeLocked && prefLevelLocked;
}

bool EdcTask::fixesModeAndLevel() const
{
    return taskKind != TaskNone && modeLocked() && levelLocked();
}

// ---- the record tree ----------------------------------------------------------

int EdcTask::siteOf(qint64 subjectId) const
{
    if (!study || !study->siteList())
        return -1;
    const int site = study->siteList()->getSiteForSubject(quint64(subjectId));
    return study->siteList()->getSite(site) ? site : -1;
}

TaskGroup *EdcTask::findGroup(int site) const
{
    for (TaskGroup *group : *groups) {
        if (group->site == site)
            return group;
        if (group->site > site)
            break;
    }
    return nullptr;
}

TaskGroup *EdcTask::addGroup(int site)
{
    qsizetype at = 0;
    for (; at < groups->size(); ++at) {
        TaskGroup *group = groups->at(at);
        if (group->site == site)
            return group;
        if (group->site > site)
            break;
    }
    auto *group = new TaskGroup(site, taskKind);
    groups->insert(at, group);
    return group;
}

TaskGroup *EdcTask::groupForSubject(qint64 subjectId)
{
    const int site = siteOf(subjectId);
    return site < 0 ? nullptr : addGroup(site);
}

bool EdcTask::placeRecord(qint64 subjectId, int visit, int plate, const QString &text)
{
    if (!study)
        return false;
    TaskGroup *group = groupForSubject(subjectId);
    if (!group)
        return false;
    group->addSubject(subjectId)->addRecord(visit, plate, text, study->visitMap());
    return true;
}

bool EdcTask::addRecord(qint64 subjectId, int visit, int plate, bool markDone, bool notify)
{
    if (taskKind == TaskNone || !study)
        return false;
    const int site = siteOf(subjectId);
    if (site < 0 || containsRecordInGroup(site, subjectId, visit, plate))
        return false;
    TaskSubject *subject = addGroup(site)->addSubject(subjectId);
    if (!subject->addRecord(visit, plate, QString(), study->visitMap()))
        return false;
    ++addedCount;
    if (markDone)
        subject->findVisit(visit)->findPlate(plate)->done = true;
    if (notify)
        emit TaskChanged();
    return true;
}

void EdcTask::addSingleRecord(int site, qint64 subjectId, int visit, int plate)
{
    if (!study)
        return;
    addGroup(site)->addSubject(subjectId)->addRecord(visit, plate, QString(), study->visitMap());
    singleRecord = true;
    addedCount = 1;
}

bool EdcTask::containsRecord(qint64 subjectId, int visit, int plate) const
{
    return taskKind != TaskNone && containsRecordInGroup(siteOf(subjectId), subjectId, visit, plate);
}

bool EdcTask::containsRecordInGroup(int site, qint64 subjectId, int visit, int plate) const
{
    if (taskKind == TaskNone && !singleRecord)
        return false;
    const TaskGroup *group = findGroup(site);
    const TaskSubject *subject = group ? group->findSubject(subjectId) : nullptr;
    const TaskVisit *entry = subject ? subject->findVisit(visit) : nullptr;
    return entry && entry->findPlate(plate);
}

bool EdcTask::hasRecordKey(int site, qint64 subjectId, int visit, int plate) const
{
    if (taskKind == TaskNone && !singleRecord)
        return false;
    const TaskGroup *group = findGroup(site < 0 ? siteOf(subjectId) : site);
    const TaskSubject *subject = group ? group->findSubject(subjectId) : nullptr;
    const TaskVisit *entry = subject ? subject->findVisit(visit) : nullptr;
    const TaskPlate *record = entry ? entry->findPlate(plate) : nullptr;
    return record && record->done;
}

void EdcTask::markRecord(int site, qint64 subjectId, int visit, int plate, bool done)
{
    TaskGroup *group = findGroup(site);
    if (!group)
        return;
    if (TaskSubject *subject = group->findSubject(subjectId)) {
        if (TaskVisit *entry = subject->findVisit(visit)) {
            for (TaskPlate *record : std::as_const(entry->plates)) {
                if (record->plate == plate)
                    record->done = done;
            }
        }
    }
    emit TaskUpdated();
}

bool EdcTask::groupHasRecords(int site) const
{
    if (taskKind == TaskNone && !singleRecord)
        return false;
    const TaskGroup *group = findGroup(site);
    return group && group->recordCount() > 0;
}

bool EdcTask::subjectHasRecords(int site, qint64 subjectId) const
{
    if (taskKind == TaskNone && !singleRecord)
        return false;
    const TaskGroup *group = findGroup(site);
    const TaskSubject *subject = group ? group->findSubject(subjectId) : nullptr;
    return subject && subject->recordCount() > 0;
}

bool EdcTask::subjectDone(int site, qint64 subjectId) const
{
    if (taskKind == TaskNone)
        return false;
    const TaskGroup *group = findGroup(site);
    const TaskSubject *subject = group ? group->findSubject(subjectId) : nullptr;
    if (!subject)
        return false;
    for (const TaskVisit *entry : subject->visits) {
        for (const TaskPlate *record : entry->plates) {
            if (!record->done)
                return false;
        }
    }
    return true;
}

bool EdcTask::hasRecords() const
{
    return taskKind != TaskNone && !singleRecord && recordCount() > 0;
}

bool EdcTask::firstRecordKey(int &site, qint64 &subjectId) const
{
    if (taskKind == TaskNone || groups->isEmpty() || groups->first()->subjects.isEmpty())
        return false;
    site = groups->first()->site;
    subjectId = groups->first()->subjects.first()->subject;
    return true;
}

QString EdcTask::recordText(int site, qint64 subjectId, int visit, int plate) const
{
    if (taskKind == TaskNone)
        return QString();
    const TaskGroup *group = findGroup(site);
    const TaskSubject *subject = group ? group->findSubject(subjectId) : nullptr;
    const TaskVisit *entry = subject ? subject->findVisit(visit) : nullptr;
    const TaskPlate *record = entry ? entry->findPlate(plate) : nullptr;
    return record ? record->text : QString();
}

int EdcTask::recordCount() const
{
    int count = 0;
    for (const TaskGroup *group : *groups)
        count += group->recordCount();
    return count;
}

int EdcTask::doneCount() const
{
    int count = 0;
    for (const TaskGroup *group : *groups) {
        for (const TaskSubject *subject : group->subjects) {
            for (const TaskVisit *entry : subject->visits) {
                for (const TaskPlate *record : entry->plates)
                    count += record->done ? 1 : 0;
            }
        }
    }
    return count;
}

QList<RecordKey> EdcTask::recordKeys() const
{
    QList<RecordKey> keys;
    for (const TaskGroup *group : *groups) {
        for (const TaskSubject *subject : group->subjects) {
            for (const TaskVisit *entry : subject->visits) {
                for (const TaskPlate *record : entry->plates)
                    keys.append({quint64(subject->subject), entry->visit, record->plate});
            }
        }
    }
    return keys;
}

void EdcTask::deleteGroups(QList<TaskGroup *> &list)
{
    qDeleteAll(list);
    list.clear();
}

QList<TaskGroup *> &EdcTask::otherTree()
{
    return groups == &groupListA ? groupListB : groupListA;
}

void EdcTask::switchTree()
{
    groups = &otherTree();
}

void EdcTask::clear()
{
    m_drfName.clear();
    keysRequest = false;
    skipCount = 0;
    subjectRanges.clear();
    visitRanges.clear();
    plateRanges.clear();
    specHeader.clear();
    newSpecHeader.clear();
    specText.clear();
    mergedSpec.clear();
    pendingSpec.clear();
    skipReport.clear();
    taskName.clear();
    modeOverridden = false;
    levelOverridden = false;
    editChecks = true;
    recordLockedMark = false;
    level = prefLevel == -1 ? 1 : prefLevel;
    addedCount = 0;
    singleRecord = false;
    merging = false;
    mode = studyReadOnly() ? 0 : (prefMode == -1 ? 2 : prefMode);
    taskKind = TaskNone;
    title = tr(" - All Records");
    deleteGroups(*groups);
}

void EdcTask::discardPending(bool restore)
{
    merging = false;
    if (restore) {
        specText = mergedSpec;
        specHeader = newSpecHeader;
        deleteGroups(otherTree());
    } else {
        QList<TaskGroup *> &previous = *groups;
        switchTree();
        deleteGroups(previous);
    }
    mergedSpec.clear();
    pendingSpec.clear();
}

void EdcTask::showInstructions()
{
    emit TaskChanged();
}

void EdcTask::makeSpecHeader()
{
    newSpecHeader = study ? tr("Study: %1 - %2\nSelected by: %3")
                                    .arg(QString::number(study->studyNumber()), study->getName(),
                                         study->userAndServerTime())
                          : QString();
}

void EdcTask::slotRequestError(const QString &text)
{
    if (text.isEmpty() || !showRequestErrors || !m_prompts)
        return;
    m_prompts->showError(QCoreApplication::applicationName() + tr(" - Error"), text);
}

#include "moc_edctask.cpp"
