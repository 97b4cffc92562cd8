#pragma once

#include "exportscope.h"
#include "studystore.h"

#include <QByteArray>
#include <QMap>

// The "scheduleinfo" reply of a set of subjects, worked out from their records and the
// visit map: per subject its entry, last and next visit ("S|"), per visit its state
// ("V|"), the required plates still missing ("Q|"), and the outstanding queries
// ("FQ|" correction, "QQ|" clarification).
class ScheduleReply
{
public:
    explicit ScheduleReply(const ExportScope &scope);

    // Site below 0: every site; subject 0: every subject.
    void setSelection(int site, quint64 subject, bool internalQueries);
    void addRecord(quint64 subject, const StudyStore::StoredRecord &record);
    QByteArray body() const;

private:
    struct Page
    {
        int status = 0;
        int level = 0;
        QByteArray visitDate;
        QList<QList<QByteArray>> queries;
    };
    using Visits = QMap<int, QMap<int, Page>>; // visit -> plate -> page

    QByteArray subjectLines(quint64 subject, const Visits &visits) const;

    const ExportScope &m_scope;
    int m_site = -1;
    quint64 m_subject = 0;
    bool m_internal = false;
    QMap<quint64, Visits> m_subjects;
};
