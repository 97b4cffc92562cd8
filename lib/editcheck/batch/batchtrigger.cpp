#include "editcheck/batch/batchtrigger.h"

#include "batch/batchbase.h"
#include "editcheck/batch/triggerdata.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QCoreApplication>
#include <QDateTime>

static QString tr3(const char *text, quint64 subject, int visit, int plate)
{
    return QCoreApplication::translate("BatchTrigger", text).arg(subject).arg(visit).arg(plate);
}

BatchTrigger::BatchTrigger(BatchBase *job, QObject *parent)
    : QObject(parent)
    , m_study(job ? job->study.data() : nullptr)
    , m_job(job)
{
}

BatchTrigger::~BatchTrigger()
{
    clear();
}

TriggerData *BatchTrigger::at(int index) const
{
    return index >= 0 && index < m_queue.size() ? m_queue.at(index).data() : nullptr;
}

bool BatchTrigger::refuse(const QString &text)
{
    m_errorText = text;
    return false;
}

bool BatchTrigger::refuseAndUnlock(const QString &text)
{
    unlockRecord(m_subject, m_visit, m_plate);
    delete m_current.data();
    m_current = nullptr;
    return refuse(text);
}

Record *BatchTrigger::newRecordFor(quint64 subject, int visit, int plate) const
{
    Plate *definition = m_study ? m_study->getPlate(plate) : nullptr;
    if (!definition)
        return nullptr;
    const int count = int(definition->getFields().size()) + 9 - (definition->isSequenceCoded() ? 0 : 1);
    auto *record = new Record(count);
    record->isNew = true;
    record->setField(0, QStringLiteral("3"));
    record->setField(1, QStringLiteral("0"));
    record->setField(2, QStringLiteral("0000/0000000"));
    record->setField(3, QString::number(m_study->studyNumber()));
    record->setField(4, QString::number(plate));
    record->setField(5, QString::number(visit));
    record->setField(6, QString::number(subject));
    return record;
}

bool BatchTrigger::request(quint64 subject, int visit, int plate, int status, int level, const QString &names,
                           int action)
{
    m_subject = subject;
    m_visit = visit;
    m_plate = plate;
    m_status = status;
    m_level = level;
    m_current = nullptr;

    for (const QPointer<TriggerData> &queued : std::as_const(m_queue)) {
        if (queued && queued->subject == subject && queued->visit == visit && queued->plate == plate)
            return refuse(tr3("Record [%1,%2,%3] already exists in zttrigger queue.", subject, visit, plate));
    }
    if (!m_study || !m_study->getPlate(plate) || plate >= 501)
        return refuse(QCoreApplication::translate("BatchTrigger", "Invalid plate number %1.").arg(plate));
    if (visit > 65535 || visit < 0)
        return refuse(QCoreApplication::translate("BatchTrigger", "Invalid visit number %1.").arg(visit));
    if (status > 3)
        return refuse(QCoreApplication::translate("BatchTrigger", "Invalid status %1.").arg(status));
    if (level > 7)
        return refuse(QCoreApplication::translate("BatchTrigger", "Invalid level %1.").arg(level));
    EdcUserPerm *permissions = m_study->permissions();
    if (!permissions || !permissions->hasPermissionRecord(subject, visit, plate))
        return refuse(tr3("No permission on key [%1,%2,%3].", subject, visit, plate));
    if (!lockRecord(subject, visit, plate))
        return refuse(tr3("Record [%1,%2,%3] in use.", subject, visit, plate));
    if (!fetchRecord(subject, visit, plate)) {
        const QString message = m_errorText;
        return refuseAndUnlock(message);
    }

    Record *record = m_current.data();
    const bool missed = record && record->isMissed();
    if (!record || missed) {
        if (missed) {
            const int missedLevel = record->validationLevel();
            if (!permissions->hasRecordRight3(subject, visit, plate, missedLevel, missedLevel))
                return refuseAndUnlock(tr3("No permission to delete missed record [%1,%2,%3].", subject, visit, plate));
        }
        if (m_status <= 0 || m_level <= 0) {
            m_status = 3;
            m_level = 0;
        }
        if (!permissions->canCreateRecord(subject, visit, plate, m_level))
            return refuseAndUnlock(tr3("No permission to create record [%1,%2,%3].", subject, visit, plate));
        if (missed) {
            auto *reason = new RSN_record(6);
            reason->setKeys(subject, uint(plate), uint(visit));
            reason->status = 3;
            reason->level = m_level;
            reason->text = QCoreApplication::translate("BatchTrigger", "Lost record replaced by zttrigger").left(500);
            reason->created = reason->modified = QStringLiteral("*");
            reason->changed = true;
            record->addReason(reason);
        }
    } else {
        Plate *definition = m_study->getPlate(plate);
        const int expected = int(definition->getFields().size()) + 8 + (definition->isSequenceCoded() ? 1 : 0);
        if (record->fieldCount() != expected)
            return refuseAndUnlock(tr3("Record [%1,%2,%3] does not match plate definition.", subject, visit, plate));
        if (m_status <= 0)
            m_status = record->status();
        if (m_level <= 0)
            m_level = record->validationLevel();
        const int from = record->validationLevel();
        if (!permissions->canAccessPage(subject, visit, plate, from, m_level)
            && !permissions->canModifyRecord(subject, visit, plate, from, m_level))
            return refuseAndUnlock(tr3("No permission to modify record [%1,%2,%3].", subject, visit, plate));
    }

    if (!record)
        record = newRecordFor(subject, visit, plate);
    auto *queued = new TriggerData(subject, visit, plate, m_status, m_level, names, action, this);
    queued->locked = true;
    queued->setRecord(record);
    m_current = nullptr;
    m_queue.append(queued);
    return true;
}

void BatchTrigger::clear()
{
    while (!m_queue.isEmpty()) {
        QPointer<TriggerData> queued = m_queue.takeFirst();
        if (!queued)
            continue;
        if (queued->locked) {
            unlockRecord(queued->subject, queued->visit, queued->plate);
            queued->locked = false;
        }
        delete queued.data();
    }
}

bool BatchTrigger::replaceMissedRecord(TriggerData *request, bool save)
{
    if (!m_job || !request || !request->record || !request->record->isMissed())
        return false;
    Record *missed = request->record.data();
    QByteArray body;
    if (RSN_record *reason = missed->findReason(6, true)) {
        RSN_record copy(reason->toRecordLine(missed, m_study ? m_study->studyNumber() : 0));
        copy.markChanges(nullptr);
        body += "r|" + copy.toRecordLine(missed, m_study ? m_study->studyNumber() : 0).toUtf8() + "\r\n";
    }
    Record deleted(missed->toLine() + QLatin1Char('|'));
    deleted.setField(0, QStringLiteral("7"));
    body += "d|" + deleted.toLine().toUtf8() + "|\r\n";
    if (save && !m_job->saveRecord(request->subject, request->visit, request->plate, body))
        return false;
    Record *fresh = newRecordFor(request->subject, request->visit, request->plate);
    if (fresh) {
        fresh->setField(0, QString::number(request->status));
        fresh->setField(1, QString::number(request->level));
        fresh->setField(2, request->imageId);
    }
    request->setRecord(fresh);
    return fresh != nullptr;
}

bool BatchTrigger::unlockRecord(quint64 subject, int visit, int plate)
{
    return m_job && m_job->unlockRecord(subject, visit, plate);
}

bool BatchTrigger::lockRecord(quint64 subject, int visit, int plate)
{
    return m_job && m_job->lockRecord(subject, visit, plate);
}

bool BatchTrigger::fetchRecord(quint64 subject, int visit, int plate)
{
    if (!m_job)
        return false;
    Record *record = m_job->fetchRecord(subject, visit, plate);
    if (record && record->field(0) == QLatin1String("9")) {
        delete record;
        return refuse(tr3("No permission on record [%1,%2,%3].", subject, visit, plate));
    }
    if (record) {
        m_current = record;
        return true;
    }
    m_errorText = m_job->errorText();
    return m_errorText.isEmpty();
}

#include "moc_batchtrigger.cpp"
