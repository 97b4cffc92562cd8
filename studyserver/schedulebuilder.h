#pragma once

#include "studylayout.h"
#include "studystore.h"

#include <QByteArray>
#include <QDate>
#include <QList>

// The "scheduleinfo" reply of the local study server for a set of subjects:
// "S|" subject lines, "V|" visit lines, "Q|" missing plates and "FQ|"/"QQ|"
// queries, worked out from the stored records and the visit map. A stand-in:
// the visit dates are the records' visit-date values, a scheduled visit is
// due its "due" days after the visit before it and overdue after its allowance.
class ScheduleBuilder
{
public:
    ScheduleBuilder(const StudyLayout &layout, const QDate &today);

    // The records of one subject, in visit and plate order.
    QByteArray subjectLines(quint64 subject, const QList<StudyStore::StoredRecord> &records) const;

private:
    struct VisitState
    {
        const StudyLayout::Visit *visit = nullptr;
        QList<const StudyStore::StoredRecord *> records;
        QString status;
        QString date; // the visit-date value as entered ("yyyy/MM/dd")
    };
    QList<VisitState> visitStates(const QList<StudyStore::StoredRecord> &records) const;
    QString visitDate(const VisitState &state) const;

    const StudyLayout &m_layout;
    QDate m_today;
};
