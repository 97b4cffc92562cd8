// Missing-page queries from batch edit checks. A page the server does not hold
// has no record to carry its query, so queries of other pages than the one
// under check are saved on their own, through the batch job.
#include "editcheck/batch/batchec.h"

#include "batch/batchbase.h"
#include "batch/batchlog.h"
#include "editcheck/batch/batchedit.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "editcheck/batch/triggerdata.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "records/fielddata.h"
#include "model/sitelist.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/qc_record.h"
#include "records/record.h"

namespace {

const int missingPageField = 6;
const int ecMissingPage = 23;

QString missingPageText(const QString &text)
{
    QString out = text.left(500);
    out.replace(QLatin1Char('|'), QLatin1Char('?'));
    return out;
}

} // namespace

bool BatchEC::permittedAt(quint64 subject, int visit, int plate,
                          const std::function<bool(EdcUserPerm *, quint64, int, int)> &check) const
{
    EdcUserPerm *permissions = m_study ? m_study->permissions() : nullptr;
    return permissions && check(permissions, subject, visit, plate);
}

bool BatchEC::hasAccessEntry(quint64 subject, int visit, int plate) const
{
    EdcUserPerm *permissions = m_study ? m_study->permissions() : nullptr;
    return permissions && !m_openingStudy && !permissions->roleNameFor(subject, visit, plate).isEmpty();
}

// Sends the query's line for the page; a batch that applies neither data nor
// queries keeps it to itself and counts it as done. The line is rebuilt by the
// query line writer, so no text of it can add a line or a field to the body.
bool BatchEC::saveMissingPage(quint64 subject, int visit, int plate, const QC_record &query, int site)
{
    QString refusal;
    const QString line = query.toRecordLine(nullptr, m_study->studyNumber(), site, &refusal);
    if (line.isEmpty()) {
        routeMessage(SystemMessage, refusal);
        return false;
    }
    if (!appliesData() && !appliesQueries())
        return true;
    if (m_job && m_job->saveRecord(subject, visit, plate, "q|" + line.toUtf8() + "\r\n"))
        return true;
    const QString error = m_job ? m_job->errorText() : QString();
    if (!error.isEmpty())
        routeMessage(SystemMessage, error);
    return false;
}

int BatchEC::addMissingPageQuery(quint64 subject, int visit, int plate, const QString &detail, int usage, int refax,
                                 const QString &note)
{
    if (m_openingStudy || !m_study || !m_edit)
        return 0;
    if (isCurrentRecord(subject, visit, plate))
        return addQuery(missingPageField, ecMissingPage, detail, usage, refax, note);
    bool siteFound = false;
    const int site = m_study->siteList() ? m_study->siteList()->getSiteForSubject(subject, siteFound) : 0;
    const int level = m_edit->level();
    if (!siteFound || !permittedAt(subject, visit, plate, [level](EdcUserPerm *p, quint64 s, int v, int pl) {
            return p->canCreateQuery(s, v, pl, level) || p->hasQueryRight7(s, v, pl, level);
        }))
        return 0;
    if (plate != 0 && m_job) {
        if (Record *held = m_job->fetchRecord(subject, visit, plate)) {
            delete held;
            return 0;
        }
    }
    if (hasMissingPageQuery(subject, visit, plate))
        return 0;
    QC_record query(missingPageField);
    query.subjectId = subject;
    query.visit = uint(visit);
    query.plate = uint(plate);
    query.status = 1;
    query.level = level;
    query.setCategory(ecMissingPage);
    query.usage = usage;
    query.refax = refax;
    query.detail = missingPageText(detail);
    query.note = missingPageText(note);
    query.created = query.modified = m_study->userAndServerTime();
    const bool done = saveMissingPage(subject, visit, plate, query, site);
    if (m_log)
        m_log->logMissingPageQuery(ecMissingPage, usage, refax, 1, done, subject, visit, plate, query.detail,
                                   query.note);
    return done ? 1 : 0;
}

int BatchEC::deleteMissingPageQuery(quint64 subject, int visit, int plate)
{
    if (m_openingStudy || !m_study)
        return 0;
    if (isCurrentRecord(subject, visit, plate)) {
        const QC_record *query = addressedQuery(missingPageField, true, 0);
        if (!query || query->status == 7)
            return 0;
        return editQuery(missingPageField, {{0, QStringLiteral("7")}, {14, QString::number(query->category())},
                                            {-1, QString()}},
                         QStringLiteral("ztdelmapqc"));
    }
    QString line;
    if (!fetchQueryLine(subject, visit, plate, missingPageField, true, 0, &line))
        return 0;
    QC_record query(line);
    if (!QCProblemMap::isSystemCode(query.category()))
        return 0;
    const int level = query.level;
    if (!permittedAt(subject, visit, plate, [level](EdcUserPerm *p, quint64 s, int v, int pl) {
            return p->canDeleteQuery(s, v, pl, level, level) || p->canDeleteQueryByEditCheck(s, v, pl, level, level);
        }))
        return 0;
    // The line goes back as the server gave it, keys included, with only its status changed.
    query.subjectId = subject;
    query.visit = uint(visit);
    query.plate = uint(plate);
    query.status = 7;
    const bool done = saveMissingPage(subject, visit, plate, query, -1);
    if (m_log)
        m_log->logMissingPageQueryDelete(done, subject, visit, plate);
    return done ? 1 : 0;
}

int BatchEC::hasMissingPageQuery(quint64 subject, int visit, int plate)
{
    if (m_openingStudy || !m_study)
        return 0;
    if (isCurrentRecord(subject, visit, plate)) {
        Record *working = m_edit ? m_edit->workingCopy() : nullptr;
        for (const int code : {21, 23, 22}) {
            const QC_record *query = working ? working->queries.find(missingPageField, code) : nullptr;
            if (!query)
                query = m_record->queries.find(missingPageField, code);
            if (query && query->status != 7)
                return 1;
        }
        return 0;
    }
    QString line;
    if (!fetchQueryLine(subject, visit, plate, missingPageField, true, 0, &line))
        return 0;
    return QCProblemMap::isSystemCode(QC_record(line).category()) ? 1 : 0;
}
