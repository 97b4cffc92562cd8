// What the edit checks of a batch run read about queries and reasons: of the
// record under check from its working copy and the record, of other records
// through the batch job.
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
#include "records/fielddata.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QMap>

namespace {

QList<int> orderedCodes(const Study *study, QList<int> codes)
{
    if (codes.size() > 1 && study && study->qcProblemMap())
        codes = study->qcProblemMap()->orderCodes(codes);
    return codes;
}

// The code of the query a built-in addresses among a field's codes in
// problem-code order; -1 when it addresses none.
int addressedCode(const QList<int> &codes, bool missingPageOnly, int problem, bool multiple)
{
    if (codes.isEmpty())
        return -1;
    if (missingPageOnly) {
        for (auto it = codes.crbegin(); it != codes.crend(); ++it) {
            if (QCProblemMap::isSystemCode(*it))
                return *it;
        }
        return -1;
    }
    if (problem > 0 && multiple)
        return codes.contains(problem) ? problem : -1;
    return codes.first();
}

// One line per problem code; a later line of a code replaces the earlier one.
using CodeLines = QMap<int, QString>;

CodeLines linesByCode(const QStringList &lines)
{
    CodeLines byCode;
    for (const QString &line : lines)
        byCode.insert(QC_record(line).category(), line);
    return byCode;
}

QString itemsOf(const Study *study, const CodeLines &byCode, QList<int> insertionOrder, int item)
{
    const QList<int> codes = orderedCodes(study, insertionOrder);
    QString out;
    for (int i = 0; i < codes.size(); ++i) {
        QStringList parts = byCode.value(codes.at(i)).split(QLatin1Char('|'));
        if (item < 0 || item >= parts.size())
            continue;
        if (parts.first() == QLatin1String("0"))
            parts.first() = QStringLiteral("6");
        out += parts.at(item);
        if (i + 1 < codes.size())
            out += QLatin1Char('|');
    }
    return out;
}

QList<int> codesInOrderSeen(const QStringList &lines)
{
    QList<int> codes;
    for (const QString &line : lines) {
        const int code = QC_record(line).category();
        if (!codes.contains(code))
            codes.append(code);
    }
    return codes;
}

// Status 0 and unknown statuses count as pending, pending delete as none.
int reasonStatusValue(uint status)
{
    switch (status) {
    case 1:
    case 2: return int(status);
    case 4: return 0;
    default: return 3;
    }
}

} // namespace

bool BatchEC::isCurrentRecord(quint64 subject, int visit, int plate) const
{
    return hasCurrentRecord() && m_record->subjectId() == subject && int(m_record->visitNumber()) == visit
           && int(m_record->plateNumber()) == plate;
}

QC_record *BatchEC::addressedQuery(int position, bool missingPageOnly, int problem) const
{
    if (!hasCurrentRecord())
        return nullptr;
    QList<int> codes;
    QList<QC_record *> queries;
    m_record->queriesOfField(queries, position);
    for (const QC_record *query : std::as_const(queries)) {
        if (!codes.contains(query->category()))
            codes.append(query->category());
    }
    const int code = addressedCode(orderedCodes(m_study, codes), missingPageOnly, problem,
                                   m_study && m_study->multipleQC());
    if (code < 0)
        return nullptr;
    Record *working = m_edit ? m_edit->workingCopy() : nullptr;
    QC_record *query = working ? working->queries.find(position, code) : nullptr;
    return query ? query : m_record->queries.find(position, code);
}

QString BatchEC::queryItems(int position, int item) const
{
    if (m_openingStudy || !hasCurrentRecord())
        return {};
    const int studyNumber = m_study ? m_study->studyNumber() : 0;
    QStringList lines;
    for (const QC_record *query : m_record->queries.queriesOfField(position, true))
        lines.append(query->toRecordLine(m_record, studyNumber, -1));
    return itemsOf(m_study, linesByCode(lines), codesInOrderSeen(lines), item);
}

QString BatchEC::queryInfoText(quint64 subject, int visit, int plate, int position, int item)
{
    if (m_openingStudy || !m_study)
        return {};
    if (isCurrentRecord(subject, visit, plate))
        return queryItems(position, item);
    if (plate == 0 || !m_job)
        return {};
    const QStringList lines = m_job->fieldQueryLines(subject, visit, plate, position);
    return itemsOf(m_study, linesByCode(lines), codesInOrderSeen(lines), item);
}

QString BatchEC::currentQueryLine(quint64 subject, int visit, int plate, int position, int problem)
{
    if (m_openingStudy || !m_study)
        return {};
    if (isCurrentRecord(subject, visit, plate)) {
        const QC_record *query = addressedQuery(position, false, problem);
        if (!query || query->status == 7)
            return {};
        return query->toRecordLine(m_record, m_study->studyNumber(), -1);
    }
    QString line;
    fetchQueryLine(subject, visit, plate, position, false, problem, &line);
    return line;
}

bool BatchEC::fetchQueryLine(quint64 subject, int visit, int plate, int position, bool missingPageOnly, int problem,
                             QString *line)
{
    line->clear();
    if (m_openingStudy || !m_study || plate == 0 || !m_job)
        return false;
    QStringList lines = m_job->fieldQueryLines(subject, visit, plate, position);
    // A missing-page query waiting for its deletion no longer counts.
    if (missingPageOnly)
        lines.removeIf([](const QString &text) { return QC_record(text).status == 7; });
    const CodeLines byCode = linesByCode(lines);
    const int code = addressedCode(orderedCodes(m_study, codesInOrderSeen(lines)), missingPageOnly, problem,
                                   m_study->multipleQC());
    if (code < 0)
        return false;
    *line = byCode.value(code);
    return !line->isEmpty();
}

bool BatchEC::fetchReasonLine(quint64 subject, int visit, int plate, int position, QString *line)
{
    line->clear();
    if (m_openingStudy || !m_study || plate == 0 || !m_job)
        return false;
    *line = m_job->fieldReasonLine(subject, visit, plate, position);
    return !line->isEmpty();
}

int BatchEC::reasonStatus(quint64 subject, int visit, int plate, int position)
{
    if (m_openingStudy || !m_study)
        return 0;
    if (isCurrentRecord(subject, visit, plate)) {
        const RSN_record *reason = m_record->findReason(position, false);
        return reason ? reasonStatusValue(reason->status) : 0;
    }
    QString line;
    if (!fetchReasonLine(subject, visit, plate, position, &line))
        return 0;
    return reasonStatusValue(RSN_record(line).status);
}

QString BatchEC::reasonLine(quint64 subject, int visit, int plate, int position)
{
    if (m_openingStudy || !m_study)
        return {};
    if (isCurrentRecord(subject, visit, plate)) {
        const RSN_record *reason = m_record->findReason(position, false);
        if (!reason || reason->status == 4)
            return {};
        return reason->toRecordLine(m_record, m_study->studyNumber());
    }
    QString line;
    fetchReasonLine(subject, visit, plate, position, &line);
    return line;
}
