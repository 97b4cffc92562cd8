#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "base/rangelist.h"
#include "net/fileentrylist.h"
#include "records/recordkey.h"
#include "records/taskcriteria.h"

class QTextStream;
class Study;
class TaskEntry;
class TaskGroup;
class TaskSetPrompts;
class ZTeventLoop;

// The record set the data view works through: the ordered record keys a
// selection chose (by data fields, a retrieval file, a program, a task, ...),
// grouped by site, subject and visit, with the work mode, save level and
// edit-check switch that go with it and the texts that describe it. It also
// receives the replies of its own selection requests. One per loaded study.
class EdcTask : public QObject
{
    Q_OBJECT

public:
    enum Kind {
        TaskNone = 0,
        TaskByDataFields = 1,
        TaskByDrf = 2,
        TaskByTask = 3,
        TaskByStatus = 4,
        TaskByList = 5,
        TaskByImportData = 6,
        TaskByImportCrfs = 7
    };

    explicit EdcTask(Study *study, QObject *parent = nullptr);
    ~EdcTask() override;

    Study *getStudy() const;
    // Where the selections ask and inform the user; none: nothing is asked and
    // every selection is taken.
    void setPrompts(TaskSetPrompts *prompts) { m_prompts = prompts; }
    ZTeventLoop *waitLoop() const { return m_waitLoop; }

    // ---- kind, mode and level ---------------------------------------------
    void setTaskType(int kind);
    int taskType() const { return taskKind; }
    void setTaskMode(int mode);
    void setTaskModeLevel(int mode, bool locked);
    void setTaskLevel(int level, bool locked);
    void setLevel(int value) { level = value; }
    void setEditChecks(bool on) { editChecks = on; }
    void setModeOverridden(bool on) { modeOverridden = on; }
    void setLevelOverridden(bool on) { levelOverridden = on; }
    int plainMode() const { return mode; }
    int defaultLevel() const { return level; }
    bool editChecksOn() const { return editChecks; }
    bool isModeOverridden() const { return modeOverridden; }
    bool isLevelOverridden() const { return levelOverridden; }
    int taskMode() const;
    int taskLevel() const;
    bool modeLocked() const;
    bool levelLocked() const;
    int currentMode() const;
    int currentLevel() const;
    bool currentEditChecks() const;
    bool settingsLocked() const;
    // The active task set fixes both mode and level.
    bool fixesModeAndLevel() const;
    void setRecordLocked(bool on) { recordLockedMark = on; }
    bool recordLocked() const { return recordLockedMark; }

    // ---- records -----------------------------------------------------------
    bool addRecord(qint64 subjectId, int visit, int plate, bool markDone, bool notify);
    void addSingleRecord(int site, qint64 subjectId, int visit, int plate);
    bool containsRecord(qint64 subjectId, int visit, int plate) const;
    bool containsRecordInGroup(int site, qint64 subjectId, int visit, int plate) const;
    // The done mark of the key; false when absent.
    bool hasRecordKey(int site, qint64 subjectId, int visit, int plate) const;
    void markRecord(int site, qint64 subjectId, int visit, int plate, bool done);
    bool groupHasRecords(int site) const;
    bool subjectHasRecords(int site, qint64 subjectId) const;
    bool subjectDone(int site, qint64 subjectId) const;
    bool hasRecords() const;
    bool firstRecordKey(int &site, qint64 &subjectId) const;
    QString recordText(int site, qint64 subjectId, int visit, int plate) const;
    const QList<TaskGroup *> &taskGroups() const { return *groups; }
    int recordCount() const;
    int doneCount() const;
    // Every key of the set in tree order.
    QList<RecordKey> recordKeys() const;
    void clear();
    void discardPending(bool restore);

    // ---- texts and definitions ---------------------------------------------
    QString taskTitle() const { return title; }
    QString specification() const { return specText; }
    void setPendingSpec(const QString &text) { pendingSpec = text; }
    QString lockMessage() const { return m_lockMessage; }
    QHash<QString, TaskEntry *> *taskDefinitions() { return &taskEntries; }
    const FileEntryList &drfFiles() const { return m_drfFiles; }
    QString drfName() const { return m_drfName; }
    // Emits TaskChanged: the instructions window shows the new set (its window
    // belongs to the task views).
    void showInstructions();

    // ---- selections -------------------------------------------------------
    // Sends the criteria as a "taskbyfields" request and builds the set from
    // the reply (asking the user); true when the server answered 200 or 404.
    bool selectByCriteria(const TaskCriteria &criteria, const QString &taskName);
    bool selectByServerDrf(const QString &name);
    bool selectByDrfFile(const QString &path);
    bool selectByProgram(const QString &commandLine, const QString &taskName);
    // The last selection was accepted and built.
    bool selectionTaken() const { return m_selectionTaken; }
    // The number of unexpected key lines of the last read and their report.
    int skippedLines() const { return skipCount; }

    // ---- small requests ------------------------------------------------------
    bool lockTaskList();
    bool unlockTaskList();
    bool fetchTaskList();
    bool fetchDrfList();

    bool event(QEvent *event) override;

signals:
    void RequestProcessed(int status);
    void RequestError(QString text);
    void TaskChanged();
    void TaskUpdated();

public slots:
    void slotRequestError(const QString &text);

private:
    bool studyAlive() const;
    bool connected() const;
    bool studyReadOnly() const;
    int siteOf(qint64 subjectId) const;
    TaskGroup *findGroup(int site) const;
    TaskGroup *addGroup(int site);
    TaskGroup *groupForSubject(qint64 subjectId);
    bool placeRecord(qint64 subjectId, int visit, int plate, const QString &text);
    void deleteGroups(QList<TaskGroup *> &list);
    QList<TaskGroup *> &otherTree();
    void switchTree();
    int wait();
    void prepareKeySource();
    void restoreTexts(const QString &keptSpec, const QString &keptName);
    void makeSpecHeader();

    // reply readers
    void readKeyLines(QTextStream &lines);
    void takeSelectionResult(const QByteArray &body);
    void takeResolvedKeys(QTextStream &lines);
    void buildFromReply(QTextStream &lines);
    bool resolveKeyGroup();
    bool takeFromKeySource(bool fromFile);
    // The texts a selection puts back when it is not taken.
    struct KeptTexts
    {
        QString pending;
        QString spec;
        QString name;
    };
    KeptTexts startDrfSelection();
    // The keys read from a retrieval file become the set (or are merged) under its name.
    bool takeDrfKeys(const QString &drfName, const KeptTexts &kept);
    bool askToTake(const QString &title, const QString &question, bool withMergeInfo);
    void showSkipReport();
    QString taskHeading() const;
    QString taskInstructions() const;
    bool readKeyLine(const QString &line, qint64 &subject, int &visit, int &plate, QString *text) const;

    QPointer<Study> study;
    TaskSetPrompts *m_prompts = nullptr;
    QList<TaskGroup *> groupListA;
    QList<TaskGroup *> groupListB;
    QList<TaskGroup *> *groups = &groupListA;
    QHash<QString, TaskEntry *> taskEntries;
    ZTeventLoop *m_waitLoop = nullptr;
    QString errorText;
    int taskKind = TaskNone;
    int addedCount = 0;
    bool m_selectionTaken = true;
    bool merging = false;
    bool mergeDontAsk = false;
    int mode = 2;
    int level = 1;
    bool editChecks = true;
    bool recordLockedMark = false;
    int prefMode = -1;
    bool prefModeLocked = false;
    int prefLevel = -1;
    bool prefLevelLocked = false;
    bool modeOverridden = false;
    bool levelOverridden = false;
    bool singleRecord = false;
    QString title;
    QString m_lockMessage;
    TaskGroup *drfGroup = nullptr;
    TaskGroup *keyGroup = nullptr;
    IdRangeList subjectRanges;
    RangeList visitRanges;
    RangeList plateRanges;
    QString m_drfName;
    QString skipReport;
    int skipCount = 0;
    QString recordKindText;
    bool keysRequest = false;
    bool showRequestErrors = true;
    bool listUploadInProgress = false;
    QString specHeader;
    QString newSpecHeader;
    QString specText;
    QString mergedSpec;
    QString pendingSpec;
    FileEntryList m_drfFiles;
    QString taskName;
};
