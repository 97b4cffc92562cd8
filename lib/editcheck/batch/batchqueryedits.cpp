// The query and reason edits of BatchEdit: every change goes into the working
// copy, marked changed, so that the record's save sends exactly what the
// edit checks did.
#include "editcheck/batch/batchedit.h"

#include "batch/batchlog.h"
#include "editcheck/batch/batchec.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/fielddata.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

namespace {

// Already as cleaning leaves it: no "|", single spaces between words, nothing
// longer than 500 characters.
bool isClean(const QString &text)
{
    if (text.size() > 500)
        return false;
    bool afterSpace = true;
    for (const QChar c : text) {
        if (c == QLatin1Char('|'))
            return false;
        const bool space = c.isSpace();
        if (space && (afterSpace || c != QLatin1Char(' ')))
            return false;
        afterSpace = space;
    }
    return !afterSpace || text.isEmpty();
}

} // namespace

QString BatchEdit::cleanText(const QString &text)
{
    if (isClean(text))
        return text;
    QString out = text.simplified().left(500);
    out.replace(QLatin1Char('|'), QLatin1Char('?'));
    return out.left(500);
}

// The stamp of what the checks change in one record is read from the clock once
// for the record: asking the clock costs a time-zone look-up each time.
QString BatchEdit::now() const
{
    if (!m_stampValid) {
        const QString user = m_job ? m_job->userName() : QString();
        const QString time = m_study ? m_study->serverTimestamp() : QString();
        m_stamp = user.isEmpty() ? time : user + QLatin1Char(' ') + time;
        m_stampValid = true;
    }
    return m_stamp;
}

// The record's keys, read once for the record the checks run for.
const BatchEdit::RecordKeys &BatchEdit::keysOf(const Record *record)
{
    if (m_keys.record != record) {
        m_keys.record = record == m_record.data() ? record : nullptr;
        m_keys.subject = record->subjectId();
        m_keys.plate = record->plateNumber();
        m_keys.visit = record->visitNumber();
    }
    return m_keys;
}

static QString queriedValue(const QString &value)
{
    QString out = BatchEdit::cleanText(value).left(150);
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return out;
}

static bool usable(const FieldData *field, const Record *record)
{
    return field && field->field && record && record->fieldCount() > 0;
}

bool BatchEdit::addQuery(FieldData *field, Record *record, int category, const QString &detail, int usage,
                         int refax, const QString &note)
{
    if (!usable(field, record) || !m_working)
        return false;
    auto *query = new QC_record(field->number);
    const RecordKeys &keys = keysOf(record);
    query->subjectId = keys.subject;
    query->plate = keys.plate;
    query->visit = keys.visit;
    query->status = 1;
    query->level = m_level;
    query->setCategory(category);
    query->usage = usage;
    query->refax = refax;
    query->detail = cleanText(detail);
    query->note = cleanText(note);
    query->fieldDescription = field->field->getExpandedDescription();
    query->fieldValue = queriedValue(m_working->field(field->number));
    query->created = query->modified = now();
    query->autoAction = 0;
    query->changed = true;
    m_working->addQuery(query);
    return true;
}

int BatchEdit::chooseCategory(Record *record, int field) const
{
    QList<QC_record *> list;
    record->queriesOfField(list, field);
    QList<int> codes;
    for (const QC_record *query : std::as_const(list))
        codes.append(query->category());
    if (codes.isEmpty())
        return 0;
    if (m_study && m_study->qcProblemMap())
        codes = m_study->qcProblemMap()->orderCodes(codes);
    return codes.value(0);
}

bool BatchEdit::deleteQuery(FieldData *field, Record *record, int *category)
{
    if (!usable(field, record) || !m_working)
        return false;
    if (*category == 0)
        *category = chooseCategory(record, field->number);
    QC_record *query = m_working->queries.find(field->number, *category);
    if (!query) {
        QC_record *own = record->queries.find(field->number, *category);
        if (!own)
            return false;
        query = new QC_record(own->toRecordLine(record, m_study ? m_study->studyNumber() : 0, 0));
        m_working->addQuery(query);
    }
    query->status = 7;
    query->changed = true;
    return true;
}

bool BatchEdit::editQuery(FieldData *field, Record *record, int *category, const QString &detail, int usage,
                          int refax, const QString &note, int status, const QString &reply, bool stampReply)
{
    if (!usable(field, record) || !m_working)
        return false;
    if (*category == 0)
        *category = chooseCategory(record, field->number);
    const bool multiple = m_study && m_study->multipleQC();
    const int studyNumber = m_study ? m_study->studyNumber() : 0;
    QC_record *q = multiple ? m_working->queries.find(field->number, *category) : m_working->firstQuery(field->number);
    QC_record *saved = multiple ? record->queries.find(field->number, *category) : record->firstQuery(field->number);
    if (!q) {
        if (!saved)
            return false;
        q = new QC_record(saved->toRecordLine(record, studyNumber, 0));
        m_working->addQuery(q);
    }
    q->autoAction = 0;
    q->status = uint(status);
    q->level = m_level;
    q->setCategory(*category);
    q->refax = refax;
    q->usage = usage;
    q->detail = detail.left(500);
    q->note = note.left(500);
    q->fieldDescription = field->field->getExpandedDescription();
    q->fieldValue = queriedValue(m_working->field(field->number));
    if (reply.isEmpty())
        q->reply.clear();
    else if (stampReply)
        q->setReply(reply, now());
    else if (saved)
        q->reply = saved->reply;

    const bool resolved = q->isResolved(false);
    if (!saved) {
        q->created = q->modified = now();
        q->resolved = resolved ? now() : QString();
        q->changed = true;
        return true;
    }
    bool material = q->fieldDescription != saved->fieldDescription || q->fieldValue != saved->fieldValue;
    if (q->category() != saved->category()) {
        // One query per field: the query of the old category goes, so the
        // server does not keep both.
        if (!multiple) {
            auto *old = new QC_record(saved->toRecordLine(record, studyNumber, 0));
            old->status = 7;
            old->changed = true;
            m_working->addQuery(old);
        }
        material = true;
    }
    material = material || q->usage != saved->usage || q->refax != saved->refax || q->detail != saved->detail
               || q->note != saved->note || q->replyText(true) != saved->replyText(true);
    if (material)
        q->modified = now();
    if (q->status != saved->status)
        q->resolved = resolved ? now() : QString();
    q->changed = q->status != saved->status || material;
    return true;
}

QString BatchEdit::setReason(FieldData *field, Record *record, const QString &text)
{
    if (!usable(field, record) || !m_working)
        return {};
    const quint64 subject = record->subjectId();
    const int visit = int(record->visitNumber());
    const int plate = int(record->plateNumber());
    EdcUserPerm *permissions = m_study ? m_study->permissions() : nullptr;
    const int from = record->isNew ? m_level : record->validationLevel();
    const bool approved = text.startsWith(QLatin1String("Set by edit check "))
                          || (permissions && permissions->canApproveReason(subject, visit, plate, from, m_level));
    RSN_record *reason = m_working->findReason(field->number, true);
    RSN_record *saved = record->findReason(field->number, true);
    const bool made = !reason;
    if (made) {
        reason = new RSN_record(field->number);
        reason->setKeys(subject, uint(plate), uint(visit));
    }
    QString stored = text;
    stored.replace(QLatin1Char('|'), QLatin1Char('?'));
    stored = stored.left(500);
    reason->text = stored;
    reason->code.clear();
    reason->level = m_level;
    const uint status = approved ? 1 : 3;
    if (made) {
        reason->created = reason->modified = now();
        reason->status = status;
        reason->changed = true;
        m_working->addReason(reason);
    } else if (!(saved && saved->status == reason->status && saved->code == reason->code && saved->text == stored)) {
        reason->created = reason->modified = now();
        reason->status = status;
        reason->changed = true;
    }
    if (!reason->changed)
        return {};
    updateFieldQueries(field, record, false, QString(), false, false);
    return stored;
}

void BatchEdit::updateFieldQueries(FieldData *field, Record *record, bool storeCall, const QString &value,
                                   bool valueOk, bool isMissingCode)
{
    if (!usable(field, record) || !m_working)
        return;
    const int levelUsed = m_levelMode == KeepRecordLevel ? record->validationLevel() : m_level;
    EdcUserPerm *permissions = m_study ? m_study->permissions() : nullptr;
    const quint64 subject = record->subjectId();
    const int visit = int(record->visitNumber());
    const int plate = int(record->plateNumber());
    QList<QC_record *> list;
    record->queriesOfField(list, field->number);
    for (QC_record *listed : std::as_const(list)) {
        const int category = listed->category();
        QC_record *q = m_working->queries.find(field->number, category);
        QC_record *saved = record->queries.find(field->number, category);
        if (q && q->status == 7)
            continue;
        if (!q && (!saved || saved->isResolved(true)))
            continue;
        const QC_record *source = q ? q : saved;
        if (source->usage == 2)
            continue;
        if (q && q->isResolved(true) && (!storeCall || valueOk || (q->autoAction != 3 && q->autoAction != 4)))
            continue;
        bool go = false;
        if (category == 1 || category == 2) {
            if (!storeCall)
                go = true;
            else if (source->refax == 1)
                go = false;
            else
                go = !( !valueOk && q && !q->isResolved(true));
        } else if (category >= 3 && category <= 6) {
            go = !storeCall;
        } else if (category >= 30 && category <= 99) {
            go = !storeCall && m_study && m_study->qcProblemMap()
                 && m_study->qcProblemMap()->isAutoResolve(category);
        }
        if (!go)
            continue;
        if (permissions) {
            const bool allowed = saved ? (permissions->canModifyQuery(subject, visit, plate, record->validationLevel(), levelUsed)
                                          || permissions->hasQueryRight8(subject, visit, plate, record->validationLevel(), levelUsed))
                                       : (permissions->canCreateQuery(subject, visit, plate, levelUsed)
                                          || permissions->hasQueryRight7(subject, visit, plate, levelUsed));
            if (!allowed)
                continue;
        }
        if (!q) {
            q = new QC_record(saved->toRecordLine(record, m_study ? m_study->studyNumber() : 0, 0));
            m_working->addQuery(q);
        }
        const bool open = !q->isResolved(true);
        if (category == 1 || category == 2) {
            if (!storeCall && open) {
                q->status = 0;
                q->resolved.clear();
                q->autoAction = 2;
            } else if (storeCall && !valueOk && !open) {
                q->status = (!saved || saved->isResolved(true)) ? 1 : saved->status;
                q->resolved.clear();
                q->autoAction = 0;
            } else if (storeCall && valueOk && open) {
                q->status = isMissingCode ? 3 : 5;
                q->autoAction = isMissingCode ? 4 : 3;
                q->resolved = now();
            }
        } else if (!storeCall && open) {
            q->status = 0;
            q->resolved.clear();
            q->autoAction = 2;
        }
        q->level = levelUsed;
        q->fieldValue = queriedValue(value);
        q->changed = true;
        if (saved) {
            const bool same = q->status == saved->status && q->fieldDescription == saved->fieldDescription
                              && q->fieldValue == saved->fieldValue && q->category() == saved->category()
                              && q->usage == saved->usage && q->refax == saved->refax && q->detail == saved->detail
                              && q->note == saved->note && q->replyText(true) == saved->replyText(true);
            if (same)
                q->changed = false;
            else
                q->modified = QStringLiteral("*");
            q->created = saved->created;
        }
    }
}

bool BatchEdit::reasonNeeded(int fieldNumber) const
{
    if (!m_study || !m_page || !m_record || !m_page->fieldData(fieldNumber))
        return false;
    if (fieldNumber >= 4 && fieldNumber <= 6)
        return false;
    const int levelUsed = m_levelMode == KeepRecordLevel ? m_record->validationLevel() : m_level;
    EdcUserPerm *permissions = m_study->permissions();
    const quint64 subject = m_record->subjectId();
    const int visit = int(m_record->visitNumber());
    const int plate = int(m_record->plateNumber());
    RSN_record *own = m_record->findReason(fieldNumber, true);
    RSN_record *working = m_working ? m_working->findReason(fieldNumber, true) : nullptr;
    const bool ownLive = own && own->status != 4;
    const bool workingLive = working && working->status != 4;
    if (!ownLive && !workingLive) {
        if (m_record->isNew)
            return false;
        return m_host && !m_host->automaticReasonOff() && permissions
               && permissions->canCreateReason(subject, visit, plate, levelUsed);
    }
    if (!ownLive)
        return true;
    return permissions && permissions->canModifyReason(subject, visit, plate, m_record->validationLevel(), levelUsed);
}
