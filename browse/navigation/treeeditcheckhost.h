#pragma once

#include <QtGlobal>

class NeedList;
class Record;

// What the record tree needs of the interactive edit-check host: its action
// list, holding triggers back while sites and subjects open and close, the
// subject-binder check, its pending exit request and the record handover. The
// host implements it; without one the tree runs no edit checks.
class TreeEditCheckHost
{
public:
    virtual ~TreeEditCheckHost() = default;

    // The visit and plate action list the host fills (ztneed); may be null.
    virtual NeedList *needList() = 0;
    virtual void setEcSuspended(bool on) = 0;
    virtual void setCurrentSubject(qint64 subject) = 0;
    // Runs the study's "ZTopen_patient_binder" check for the subject.
    virtual void openSubjectBinder(qint64 subject, bool locked) = 0;
    // The trigger queue holds triggers of a subject other than the one last opened.
    virtual bool hasForeignTriggers() const = 0;
    // Carries out a close-study or logout request an edit check left; true when it did.
    virtual bool applyEditCheckExitRequest(bool ask) = 0;
    virtual void clearSubjectState() = 0;
    virtual void setEditChecksOn(bool on) = 0;
    // The host works on this record again (after it was refreshed in place).
    virtual void handOverRecord(Record *record, bool refresh) = 0;
};
