#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Record;

// One record queued by an edit check (zttrigger) for a re-run of its checks
// with a new status and level. action: 0 to 5 (what follows the run).
struct TriggerItem
{
    qint64 subject = 0;
    int visit = 0;
    int plate = 0;
    int status = 0;
    int level = 0;
    int action = 0;
    // The item is the record of the page being saved.
    bool isCurrent = false;
    // Which plate-enter checks the run takes: all, or those named.
    bool allEditChecks = true;
    QStringList editChecks;
    // The queued record, read ("getrecord") when it was queued.
    Record *record = nullptr;
    // The record a page item held before it took the queued one; the queue
    // deletes it when it is cleared.
    Record *replaced = nullptr;
};

// The edit-check trigger queue as the record data tab works it off after a
// save: the interactive edit-check host fills it and owns it, with the locks it
// took for each record. Without a host the tab has no queue and runs nothing.
class TriggerQueue
{
public:
    virtual ~TriggerQueue() = default;

    virtual int count() const = 0;
    virtual TriggerItem *item(int index) = 0;
    // Reads the current record's item again from the server.
    virtual void refreshItem(int index) = 0;
    // Writes the item's missed record over the server's; false on failure.
    virtual bool replaceMissedRecord(int index, bool send) = 0;
    // Writes the item's record text with "putrecord"; false on failure.
    virtual bool putRecordText(int index, const QString &body) = 0;
    // The host's cached copy of the page is stale.
    virtual void forgetCachedRecord(qint64 subject, int visit, int plate) = 0;
    // A line of the edit-check trace (written only when tracing is on).
    virtual void trace(const QString &line, bool header) = 0;
    // Empties the queue and gives every lock it holds back ("unlock").
    virtual void clear() = 0;
};
