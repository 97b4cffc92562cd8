#include "editcheck/batch/batchedit.h"

#include "batch/batchlog.h"
#include "editcheck/batch/batchec.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "editcheck/batch/triggerdata.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "records/fielddata.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QSet>

#include <vector>

BatchEdit::BatchEdit(BatchBase *job, QObject *parent)
    : QObject(parent)
    , m_job(job)
    , m_host(job ? job->batchHost.data() : nullptr)
    , m_study(job ? job->study.data() : nullptr)
{
    m_pages = new PageDataMap(m_study, this);
    m_triggers = new BatchTrigger(job, this);
    m_written = job ? job->writtenRecords() : nullptr;
}

BatchEdit::~BatchEdit()
{
    delete m_working.data();
}

Record *BatchEdit::blankRecord(int plateNumber) const
{
    if (plateNumber <= 0 || !m_study)
        return nullptr;
    Plate *plate = m_study->getPlate(plateNumber);
    if (!plate)
        return nullptr;
    const int count = int(plate->getFields().size()) + 9 - (plate->isSequenceCoded() ? 0 : 1);
    auto *record = new Record(count);
    record->setField(0, QStringLiteral("3"));
    record->setField(1, QStringLiteral("0"));
    record->setField(4, QString::number(plateNumber));
    return record;
}

int BatchEdit::problemFieldCount() const
{
    if (!m_record || !m_page)
        return 0;
    int count = 0;
    for (FieldData *field : m_page->fields()) {
        const int state = field->fieldState(m_record, true);
        if (state == 3 || state == 4)
            ++count;
    }
    return count;
}

bool BatchEdit::newImageId(QString *id)
{
    if (!m_job)
        return false;
    // Image ids are only needed for records that have none yet; the job's
    // sequence prefix names a fresh series for this run.
    const QString prefix = m_job->newSequencePrefix();
    if (prefix.isEmpty())
        return false;
    static int sequence = 0;
    *id = prefix + QLatin1Char('/') + QStringLiteral("%1").arg(++sequence, 7, 10, QLatin1Char('0'));
    return true;
}

bool BatchEdit::prepareWorkingCopy(int plateNumber)
{
    delete m_working.data();
    m_working = blankRecord(plateNumber);
    if (!m_working)
        return false;
    m_record->setWorkingCopy(m_working);
    const QStringList &from = m_record->values;
    QStringList &to = m_working->values;
    const qsizetype n = qMin(to.size(), from.size());
    for (qsizetype i = 0; i < n; ++i)
        to[i] = from.at(i);
    // A record line longer than the plate expects keeps its extra values.
    for (qsizetype i = n; i < from.size(); ++i)
        to.append(from.at(i));
    return true;
}

void BatchEdit::runList(int index, FieldData *field, int kind)
{
    const QString &list = m_page->callList(index, kind);
    BatchEC *host = m_host.data();
    if (list.isEmpty() || !host)
        return;
    host->setFieldContext(field, kind);
    host->runEditChecks(list, kind);
}

bool BatchEdit::runPass(int kind)
{
    if (!m_host || !m_page || !m_record || m_record->fieldCount() == 0)
        return true;
    const QList<FieldData *> fields = m_page->fields();
    std::vector<quint8> visited(size_t(fields.size()), 0);
    int jumps = 0;
    int index = 0;
    while (index < fields.size()) {
        if (visited[size_t(index)]) {
            ++index;
            continue;
        }
        FieldData *field = fields.at(index);
        m_field = field;
        visited[size_t(index)] = 1;
        // A field without calls in this pass runs nothing and logs nothing,
        // unless the log shows every field.
        const bool none = kind == BatchEC::FieldExit ? m_page->callList(index, BatchEC::FieldEnter).isEmpty()
                                                           && m_page->callList(index, BatchEC::FieldExit).isEmpty()
                                                     : m_page->callList(index, kind).isEmpty();
        BatchLog *log = m_log.data();
        if (none && !(log && log->writesAll())) {
            if (kind != BatchEC::PlateExit) {
                m_host->setMoveTarget(0);
                jumps = 0;
            }
            ++index;
            continue;
        }
        const bool logged = log && log->beginField(field);
        if (kind == BatchEC::PlateEnter) {
            m_host->setMoveTarget(0);
            runList(index, field, BatchEC::PlateEnter);
        } else if (kind == BatchEC::FieldExit) {
            runList(index, field, BatchEC::FieldEnter);
            m_host->setMoveTarget(0);
            runList(index, field, BatchEC::FieldExit);
        } else {
            runList(index, field, BatchEC::PlateExit);
        }
        if (logged && m_log)
            m_log->endElement();
        if (kind == BatchEC::PlateExit) {
            ++index;
            continue;
        }
        const int target = m_host->moveToTarget();
        if (target == 0) {
            jumps = 0;
            ++index;
            continue;
        }
        m_host->setMoveTarget(0);
        if (++jumps > m_moveLimit) {
            m_errorText = tr("Too many ztmoveto jumps in one pass (more than %1).").arg(m_moveLimit);
            return false;
        }
        int next = -1;
        for (int i = 0; i < fields.size(); ++i) {
            if (!visited[size_t(i)] && fields.at(i)->number == target) {
                next = i;
                break;
            }
        }
        index = next >= 0 ? next : index + 1;
    }
    m_field = nullptr;
    return true;
}

void BatchEdit::convertDataPositions()
{
    if (!m_page || !m_working)
        return;
    for (int position = 7; position <= m_working->fieldCount() - 4; ++position) {
        FieldData *field = m_page->fieldData(position);
        if (!field)
            continue;
        const QString value = m_working->field(position);
        if (value.isEmpty() || field->isMissingCode(value))
            continue;
        // A field's stored form depends on its definition and the value alone.
        const StoredFormCache::Form stored = m_storedForms.find(field, value);
        if (!stored.same && (stored.status == FieldData::Accepted || stored.status == FieldData::Changed))
            m_working->setField(position, *stored.value);
    }
}

QByteArray BatchEdit::dataLine(bool markStamps) const
{
    Record copy(m_working->toLine() + QLatin1Char('|'));
    if (copy.fieldCount() > m_working->fieldCount())
        copy.values.resize(m_working->fieldCount());
    if (markStamps)
        copy.markStampsForSave(m_record, m_study ? m_study->getPlate(m_working->plateNumber()) : nullptr);
    return "d|" + copy.toLine().toUtf8() + "|\r\n";
}

QByteArray BatchEdit::queryLines(bool levelFromRequest, bool write, int *count) const
{
    QByteArray out;
    QList<QC_record *> list;
    m_record->collectQueries(list);
    const int studyNumber = m_study ? m_study->studyNumber() : 0;
    // the keys every line takes, read from the working copy once
    const Record *working = m_working.data();
    const uint plate = working ? working->plateNumber() : 0;
    const uint visit = working ? working->visitNumber() : 0;
    const quint64 subject = working ? working->subjectId() : 0;
    for (QC_record *query : std::as_const(list)) {
        QC_record *own = m_record->queries.find(query->field, query->category());
        const int category = query->category();
        // The server keeps missing-page queries itself; only one an edit
        // check added or changed on this page is sent.
        if (QCProblemMap::isSystemCode(category) && !query->changed)
            continue;
        if (own && !query->changed)
            continue;
        if (levelFromRequest && m_request)
            query->level = m_request->level;
        else
            query->level = (own && m_levelMode != BatchLevel) ? own->level : m_level;
        if (!write)
            continue;
        // The query as the line it is sent as: its keys those of the record, no site.
        QC_record copy(*query);
        if (query == own)
            copy.modified = QStringLiteral("*");
        copy.markStampsForSave(own);
        if (working) {
            copy.plate = plate;
            copy.visit = visit;
            copy.subjectId = subject;
        }
        out += "q|" + copy.toRecordLine(nullptr, studyNumber, 0).toUtf8() + "\r\n";
        ++*count;
    }
    return out;
}

QByteArray BatchEdit::reasonLines(bool levelFromRequest, bool write, int *count) const
{
    QByteArray out;
    QList<RSN_record *> list;
    m_record->mergedReasons(list);
    const int studyNumber = m_study ? m_study->studyNumber() : 0;
    for (RSN_record *reason : std::as_const(list)) {
        RSN_record *own = m_record->findReason(reason->field, true);
        if (own && !reason->changed)
            continue;
        if (levelFromRequest && m_request)
            reason->level = m_request->level;
        else
            reason->level = (own && m_levelMode != BatchLevel) ? own->level : m_level;
        if (!write)
            continue;
        RSN_record copy(reason->toRecordLine(m_working, studyNumber));
        if (reason == own)
            copy.modified = QStringLiteral("*");
        copy.markChanges(own);
        out += "r|" + copy.toRecordLine(m_working, studyNumber).toUtf8() + "\r\n";
        ++*count;
    }
    return out;
}

bool BatchEdit::save(const QByteArray &body)
{
    if (body.isEmpty())
        return true;
    if (!m_job)
        return false;
    const quint64 subject = m_record->subjectId();
    const int visit = int(m_record->visitNumber());
    const int plate = int(m_record->plateNumber());
    if (!m_job->saveRecord(subject, visit, plate, body)) {
        m_errorText = m_job->errorText();
        return false;
    }
    if (m_collectWritten && m_written)
        m_written->append({subject, visit, plate, QString()});
    return true;
}

bool BatchEdit::checkRecord(Record *record)
{
    m_errorText.clear();
    m_stampValid = false;
    m_keys = RecordKeys();
    m_record = record;
    m_field = nullptr;
    m_request = nullptr;
    m_page = nullptr;
    if (m_host)
        m_host->setRecord(nullptr, nullptr, nullptr);
    m_triggers->clear();

    if (!record || record->fieldCount() == 0)
        return false;
    m_page = m_pages->pageData(int(record->plateNumber()));
    if (!prepareWorkingCopy(int(record->plateNumber())))
        return false;
    if (m_host)
        m_host->setRecord(record, m_page, nullptr);

    if (!runPass(BatchEC::PlateEnter) || !runPass(BatchEC::FieldExit) || !runPass(BatchEC::PlateExit))
        return false;

    const int problems = problemFieldCount();
    const bool final = record->status() == 1;
    const bool changed = record->differsFromWorkingCopy();
    QByteArray data;
    if (changed) {
        const int n = m_working->fieldCount();
        m_working->setField(n - 1, QStringLiteral("*"));
        if (m_levelMode == BatchLevel)
            m_working->setField(1, QString::number(m_level));
        if (final && problems > 0) {
            m_working->setField(0, QStringLiteral("2"));
            m_working->setField(n - 3, QStringLiteral("2"));
        }
        convertDataPositions();
        if (m_applySet & ApplyData)
            data = dataLine(true);
    }
    int written = 0;
    const bool writeQueries = m_applySet & (ApplyData | ApplyQueries);
    QByteArray rest = queryLines(false, writeQueries, &written);
    rest += reasonLines(false, m_applySet & ApplyData, &written);
    if (final && problems > 0 && !changed && written > 0) {
        const int n = m_working->fieldCount();
        if (m_levelMode == BatchLevel)
            m_working->setField(1, QString::number(m_level));
        m_working->setField(0, QStringLiteral("2"));
        m_working->setField(n - 3, QStringLiteral("2"));
        m_working->setField(n - 1, QStringLiteral("*"));
        if (m_applySet & ApplyData)
            data = dataLine(true);
    }
    return save(data + rest);
}

bool BatchEdit::fireTriggers(bool recordOk)
{
    bool result = true;
    // Applying a request sets the batch level and mode from the request; the
    // batch's own settings come back afterwards so that the next record of
    // the batch is written at the level the batch was started with.
    const int savedLevel = m_level;
    const int savedMode = m_levelMode;
    if (recordOk && m_triggers->count() > 0) {
        if (m_host)
            m_host->traceLine(QStringLiteral("\n> Firing triggers:"));
        for (int i = 0; i < m_triggers->count(); ++i) {
            TriggerData *request = m_triggers->at(i);
            if (!request || !request->record)
                continue;
            if ((m_applySet & (ApplyData | ApplyQueries)) && request->record->field(2).startsWith(QLatin1String("0000"))) {
                QString id;
                if (!newImageId(&id))
                    break;
                request->record->setField(2, id);
                request->imageId = id;
            }
            Record copy(request->record->toLine() + QLatin1Char('|'));
            if (request->record->isMissed()) {
                copy.setField(0, QStringLiteral("3"));
                copy.setField(1, QStringLiteral("0"));
            }
            if (m_log)
                m_log->beginRecord(&copy);
            result = fireTrigger(request);
            if (m_log)
                m_log->endRecord(result ? QString() : (m_job ? m_job->errorText() : QString()));
        }
        if (m_host)
            m_host->traceLine(QStringLiteral("\n> End of triggers"));
    }
    m_triggers->clear();
    m_level = savedLevel;
    m_levelMode = savedMode;
    m_request = nullptr;
    m_record = nullptr;
    return result;
}

// Visit and subject id of a triggered record are written at their field's
// width: right-justified with "0", without leading zeros beyond the width.
void BatchEdit::writeKeyAtWidth(int position)
{
    Plate *plate = m_study ? m_study->getPlate(m_working->plateNumber()) : nullptr;
    Field *field = plate ? plate->getField(position) : nullptr;
    if (!field)
        return;
    const QString format = field->getFormat();
    const int width = format.isEmpty() ? int(field->getStore()) : int(format.size());
    if (width <= 0)
        return;
    QString value = m_working->field(position).rightJustified(width, QLatin1Char('0'));
    while (value.size() > width && value.startsWith(QLatin1Char('0')))
        value.remove(0, 1);
    m_working->setField(position, value);
}

bool BatchEdit::fireTrigger(TriggerData *request)
{
    m_stampValid = false;
    m_keys = RecordKeys();
    m_page = nullptr;
    m_field = nullptr;
    if (m_host)
        m_host->setRecord(nullptr, nullptr, nullptr);
    if (!request || !request->record)
        return false;
    m_request = request;
    m_page = m_pages->pageData(request->plate);
    if (request->record->isMissed()
        && !m_triggers->replaceMissedRecord(request, m_applySet & (ApplyData | ApplyQueries)))
        return false;
    m_record = request->record.data();
    if (!prepareWorkingCopy(request->plate))
        return false;
    m_level = request->level;
    m_levelMode = TriggerLevel;

    Record *record = m_record.data();
    const int n = m_working->fieldCount();
    const bool setsRecord = record->isNew || record->status() == 8
                            || (record->status() == 3 && record->validationLevel() == 0);
    auto applyRequestStatus = [&] {
        m_working->setField(0, QString::number(request->status));
        m_working->setField(1, QString::number(request->level));
        m_working->setField(n - 3, QString::number(request->status));
    };
    if (setsRecord)
        applyRequestStatus();
    if (m_host)
        m_host->setRecord(record, m_page, request);
    if ((request->allChecks || !request->editCheckNames.isEmpty()) && !runPass(BatchEC::PlateEnter))
        return false;

    QByteArray data;
    const bool unchanged = !record->differsFromWorkingCopy();
    if (!(unchanged && record->status() == request->status && !setsRecord
          && record->validationLevel() == request->level)) {
        applyRequestStatus();
        if (m_working->field(2).startsWith(QLatin1String("0000"))) {
            QString id;
            if (!newImageId(&id))
                return false;
            m_working->setField(2, id);
        }
        writeKeyAtWidth(5);
        writeKeyAtWidth(6);
        if (request->status == 1 && problemFieldCount() > 0) {
            m_working->setField(0, QStringLiteral("2"));
            m_working->setField(n - 3, QStringLiteral("2"));
        }
        convertDataPositions();
        if (record->differsFromWorkingCopy() && (m_applySet & ApplyData)) {
            m_working->setField(n - 1, QStringLiteral("*"));
            data = dataLine(false);
        }
    }
    int written = 0;
    const bool writeQueries = (m_applySet & ApplyData) || ((m_applySet & ApplyQueries) && !setsRecord);
    QByteArray rest = queryLines(true, writeQueries, &written);
    rest += reasonLines(true, m_applySet & ApplyData, &written);
    return save(data + rest);
}

void BatchEdit::setBatchLog(BatchLog *log)
{
    m_log = log;
}

BatchTrigger *BatchEdit::triggerQueue() const
{
    return m_triggers.data();
}

PageDataMap *BatchEdit::pageDataMap() const
{
    return m_pages.data();
}

Record *BatchEdit::record() const
{
    return m_record.data();
}

Record *BatchEdit::workingCopy() const
{
    return m_working.data();
}

PageData *BatchEdit::pageData() const
{
    return m_page.data();
}

Study *BatchEdit::study() const
{
    return m_study.data();
}

#include "moc_batchedit.cpp"
