#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "batch/batchbase.h"
#include "editcheck/batch/storedformcache.h"

class BatchEC;
class BatchLog;
class BatchTrigger;
class FieldData;
class PageData;
class PageDataMap;
class Record;
class Study;
class TriggerData;

// The record edit context of a batch run: runs the study's edit checks over
// one record at a time in a fixed order, collects what they changed in a
// working copy and saves the changes in one body through the batch job.
class BatchEdit : public QObject
{
    Q_OBJECT

public:
    enum ApplyBits { ApplyData = 1, ApplyMessages = 2, ApplyQueries = 4 };
    enum LevelMode { KeepRecordLevel = 1, TriggerLevel = 2, BatchLevel = 3 };

    explicit BatchEdit(BatchBase *job, QObject *parent = nullptr);
    ~BatchEdit() override;

    void setApplySet(int bits) { m_applySet = bits; }
    void setMoveLimit(int n) { m_moveLimit = n; }
    void setReasonText(const QString &text) { m_reasonText = text; }
    void setBatchLog(BatchLog *log);
    void setLevel(int n) { m_level = n; }
    void setLevelMode(int n) { m_levelMode = n; }
    void setCollectWritten(bool on) { m_collectWritten = on; }

    int applySet() const { return m_applySet; }
    int level() const { return m_level; }
    int levelMode() const { return m_levelMode; }
    QString reasonText() const { return m_reasonText; }
    BatchTrigger *triggerQueue() const;
    PageDataMap *pageDataMap() const;
    Record *record() const;
    Record *workingCopy() const;
    PageData *pageData() const;
    Study *study() const;
    QString errorText() const { return m_errorText; }

    bool checkRecord(Record *record);
    bool fireTriggers(bool recordOk);
    bool fireTrigger(TriggerData *request);

    Record *blankRecord(int plateNumber) const;
    int problemFieldCount() const;
    bool newImageId(QString *id);

    // Query and reason edits on the working copy.
    bool addQuery(FieldData *field, Record *record, int category, const QString &detail, int usage, int refax,
                  const QString &note);
    bool deleteQuery(FieldData *field, Record *record, int *category);
    bool editQuery(FieldData *field, Record *record, int *category, const QString &detail, int usage, int refax,
                   const QString &note, int status, const QString &reply, bool stampReply);
    QString setReason(FieldData *field, Record *record, const QString &text);
    void updateFieldQueries(FieldData *field, Record *record, bool storeCall, const QString &value, bool valueOk,
                            bool isMissingCode);
    bool reasonNeeded(int fieldNumber) const;

    static QString cleanText(const QString &text);

private:
    bool prepareWorkingCopy(int plateNumber);
    bool runPass(int kind);
    void runList(int index, FieldData *field, int kind);
    void convertDataPositions();
    void writeKeyAtWidth(int position);
    QByteArray dataLine(bool markStamps) const;
    QByteArray queryLines(bool levelFromRequest, bool write, int *count) const;
    QByteArray reasonLines(bool levelFromRequest, bool write, int *count) const;
    bool save(const QByteArray &body);
    int chooseCategory(Record *record, int field) const;
    QString now() const;

    QPointer<BatchBase> m_job;
    QPointer<BatchEC> m_host;
    QPointer<Study> m_study;
    QPointer<Record> m_record;
    QPointer<Record> m_working;
    QPointer<BatchTrigger> m_triggers;
    QPointer<TriggerData> m_request;
    FieldData *m_field = nullptr; // the page's, which live for the run
    QPointer<PageDataMap> m_pages;
    QPointer<PageData> m_page;
    int m_level = 1;
    int m_levelMode = BatchLevel;
    QList<WrittenRecordKey> *m_written = nullptr;
    bool m_collectWritten = false;
    int m_applySet = 0;
    int m_moveLimit = 20;
    QString m_reasonText;
    QPointer<BatchLog> m_log;
    QString m_errorText;
    // The record's stamp, read from the clock at its first use for the record.
    mutable QString m_stamp;
    mutable bool m_stampValid = false;
    // The keys of the record the checks run for, read at their first use.
    struct RecordKeys
    {
        const Record *record = nullptr;
        quint64 subject = 0;
        uint plate = 0;
        uint visit = 0;
    } m_keys;
    const RecordKeys &keysOf(const Record *record);
    StoredFormCache m_storedForms;
};
