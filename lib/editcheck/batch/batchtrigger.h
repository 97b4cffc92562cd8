#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BatchBase;
class Record;
class Study;
class TriggerData;

// The records that edit checks asked to create or change during one record's
// checks. A request is checked and its record locked at once; the queue holds
// the locks until it is cleared.
class BatchTrigger : public QObject
{
    Q_OBJECT

public:
    explicit BatchTrigger(BatchBase *job, QObject *parent = nullptr);
    ~BatchTrigger() override;

    bool request(quint64 subject, int visit, int plate, int status, int level, const QString &names,
                 int action);
    int count() const { return int(m_queue.size()); }
    TriggerData *at(int index) const;
    void clear();
    bool replaceMissedRecord(TriggerData *request, bool save);
    QString errorText() const { return m_errorText; }

    virtual bool unlockRecord(quint64 subject, int visit, int plate);
    virtual bool lockRecord(quint64 subject, int visit, int plate);
    virtual bool fetchRecord(quint64 subject, int visit, int plate);

    // A new record for the keys, with the plate's number of values, status 3
    // and level 0; null for a plate the study lacks.
    Record *newRecordFor(quint64 subject, int visit, int plate) const;

private:
    bool refuse(const QString &text);
    bool refuseAndUnlock(const QString &text);

    QPointer<Study> m_study;
    QPointer<BatchBase> m_job;
    QList<QPointer<TriggerData>> m_queue;
    QPointer<Record> m_current;
    QString m_errorText;
    quint64 m_subject = 0;
    int m_visit = 0;
    int m_plate = 0;
    int m_status = 0;
    int m_level = 0;
};
