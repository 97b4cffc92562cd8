#include "editcheck/batch/batchbridge.h"

#include "batch/batchbase.h"
#include "batch/batchlog.h"
#include "editcheck/batch/batchec.h"
#include "editcheck/batch/batchedit.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "editcheck/batch/triggerdata.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/fielddata.h"
#include "records/record.h"
#include "editcheck/ecinterpreter.h"

namespace {

QString text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

int interpreterTrigger(int batchKind)
{
    switch (batchKind) {
    case BatchEC::OpenStudy: return EcTriggerOpenStudy;
    case BatchEC::PlateEnterTrigger: return EcTriggerPlateEnter;
    case BatchEC::FieldEnterTrigger: return EcTriggerFieldEnter;
    case BatchEC::FieldExitTrigger: return EcTriggerFieldExit;
    case BatchEC::PlateExitTrigger: return EcTriggerPlateExit;
    default: return EcTriggerUnknown;
    }
}

} // namespace

BatchBridge::BatchBridge(BatchEC *host)
    : m_host(host)
    , m_interpreter(this)
{
}

void BatchBridge::install()
{
    if (m_host) {
        m_host->setCallRunner([this](const QString &call) { return runCall(call.toUtf8()); });
        m_host->setPreparedCallRunner([this](const QString &, const EcCall &call) { return runCall(call); });
        m_host->setEditExists([this](const QString &name) { return m_interpreter.editExists(name.toUtf8()); });
    }
}

int BatchBridge::compileStudy(const EcSchemaSource &study, const QByteArray &tokens)
{
    return m_interpreter.compileStudy(study, tokens);
}

// The interpreter works on its own run context; the host's is copied in when it
// changed, the record text (which stores change) before every call and back
// after it.
int BatchBridge::runCall(const QByteArray &call)
{
    return runCall(EcCall(call));
}

int BatchBridge::runCall(const EcCall &call)
{
    BatchEC *host = m_host.data();
    if (!host)
        return 0;
    BatchRunContext &batch = host->runContext();
    EcRunContext &run = m_interpreter.context();
    if (batch.serial != m_contextSerial) {
        m_contextSerial = batch.serial;
        run.subjectKey = qint64(batch.subject);
        run.visit = batch.visit;
        run.plate = batch.plate;
        run.field = batch.field;
        run.level = batch.level;
        run.firstStorableField = batch.firstStorableField;
        if (!run.entryRecord.isSharedWith(batch.startText))
            run.entryRecord = batch.startText;
        if (m_moduleName != batch.moduleName) {
            m_moduleName = batch.moduleName;
            run.moduleName = batch.moduleName.toUtf8();
        }
        run.moduleInstance = batch.moduleInstance;
    }
    // The texts are mostly the same from call to call; sharing them again costs atomic counting.
    if (!run.record.isSharedWith(batch.recordText))
        run.record = batch.recordText;
    run.recordChanged = false;
    run.triggerKind = interpreterTrigger(batch.triggerKind);
    run.modeFlags = 0;
    run.traceLevel = host->traceLevel();
    const int status = m_interpreter.runEdit(call);
    if (!batch.recordText.isSharedWith(run.record))
        batch.recordText = run.record;
    batch.recordChanged = batch.recordChanged || run.recordChanged;
    return status;
}

int BatchBridge::message(int kind, const QByteArray &bytes)
{
    if (m_host)
        m_host->routeMessage(kind, bytes);
    return 0;
}

bool BatchBridge::missingCode(const QByteArray &code, QByteArray *label)
{
    return m_host && m_host->missingValueLabel(code, label);
}

QByteArray BatchBridge::recordLine(qint64 key, int visit, int plate)
{
    QByteArray line;
    if (m_host)
        m_host->fetchRecordLine(quint64(key), visit, plate, &line);
    return line;
}

int BatchBridge::queryStatus(int position, int problemOrKind)
{
    return m_host ? m_host->queryStatus(position, problemOrKind) : 0;
}

int BatchBridge::addQuery(int position, int problem, const QByteArray &detail, int usage, int refax,
                          const QByteArray &note, int)
{
    return m_host ? m_host->addQuery(position, problem, text(detail), usage, refax, text(note)) : 0;
}

int BatchBridge::editQuery(int position, const QList<QPair<int, QByteArray>> &items, int)
{
    if (!m_host)
        return 0;
    QList<QPair<int, QString>> pairs;
    for (const auto &item : items)
        pairs.append({item.first, text(item.second)});
    return m_host->editQuery(position, pairs);
}

int BatchBridge::replyQuery(int position, int problem, const QByteArray &reply, int)
{
    return m_host ? m_host->replyQuery(position, problem, text(reply)) : 0;
}

// A reason the edit check asks for without a text is not made up: only a
// stored value gets the default reason.
QByteArray BatchBridge::addReason(int position, const QByteArray &reason, int)
{
    return m_host ? m_host->addReason(position, text(reason), QString()).toUtf8() : QByteArray();
}

int BatchBridge::anyReason(qint64 key, int visit, int plate, int position)
{
    return m_host ? m_host->reasonStatus(quint64(key), visit, plate, position) : 0;
}

void BatchBridge::autoReason(int on)
{
    if (BatchEC *host = m_host.data())
        host->setAutoReason(on);
}

void BatchBridge::fieldStored(int position, QByteArray &record)
{
    if (!m_host)
        return;
    m_host->runContext().recordText = record;
    m_host->storeValue(position);
    record = m_host->runContext().recordText;
}

void BatchBridge::illegal(int position, int)
{
    if (m_host)
        m_host->markIllegal(position);
}

int BatchBridge::legal(int plate, int position, const QByteArray &value)
{
    return m_host ? m_host->isLegalValue(plate, position, text(value)) : 0;
}

QByteArray BatchBridge::accessInfo(int)
{
    return BatchEC::accessInfo().toUtf8();
}

void BatchBridge::moveTo(int position)
{
    if (m_host)
        m_host->moveTo(position);
}

int BatchBridge::stay(int position)
{
    return m_host ? m_host->stayField(position) : 0;
}

int BatchBridge::password(const QByteArray &prompt, int extra)
{
    return m_host ? m_host->passwordPrompt(text(prompt), extra) : 0;
}

int BatchBridge::ask(const QByteArray &, int defaultAnswer, const QByteArray &, const QByteArray &, int, int)
{
    return BatchEC::askDefault(defaultAnswer);
}

int BatchBridge::mail(const QByteArray &to, const QByteArray &replyTo, const QByteArray &subject,
                      const QByteArray &message)
{
    return m_host ? m_host->sendMail(text(to), text(replyTo), text(subject), text(message)) : 0;
}

int BatchBridge::metaStatus(const QList<QByteArray> &texts)
{
    if (!m_host)
        return -1;
    auto at = [&texts](int i) { return text(texts.value(i)); };
    return m_host->metaStatus(at(0), at(1), at(2), at(3), at(4), at(5), at(6));
}

QByteArray BatchBridge::execute(const QByteArray &program, const QByteArray &arguments)
{
    return m_host ? m_host->executeProgram(text(program), text(arguments)).toUtf8() : QByteArray();
}

int BatchBridge::trigger(qint64 key, int visit, int plate, int status, int level, const QByteArray &names,
                         int action)
{
    return m_host ? m_host->requestTrigger(quint64(key), visit, plate, status, level, text(names), action) : 0;
}

int BatchBridge::tool(const QByteArray &name)
{
    return BatchEC::isTool(text(name)) ? 1 : 0;
}

QByteArray BatchBridge::mode()
{
    return BatchEC::runMode().toUtf8();
}

QByteArray BatchBridge::view()
{
    return BatchEC::runMode().toUtf8();
}

int BatchBridge::direction()
{
    return m_host ? m_host->moveDirection() : 1;
}

// ---- lookups, sequences and information ------------------------------------

QByteArray BatchBridge::lookup(const QByteArray &table, const QByteArray &key, const QByteArray &fallback, int)
{
    return m_host ? m_host->lookupValue(text(table), text(key), text(fallback)).toUtf8() : QByteArray();
}

QByteArray BatchBridge::getSeq(qint64 subject, int plate)
{
    return m_host ? m_host->nextSequence(quint64(subject), plate).toUtf8() : QByteArray();
}

QByteArray BatchBridge::whoAmI()
{
    return m_host ? m_host->whoAmI().toUtf8() : QByteArray();
}

QByteArray BatchBridge::userInfo(const QByteArray &key)
{
    return m_host ? m_host->userInfo(text(key)).toUtf8() : QByteArray();
}

QByteArray BatchBridge::role(qint64 subject, int visit, int plate)
{
    return m_host ? m_host->userRole(quint64(subject), visit, plate).toUtf8() : QByteArray();
}

int BatchBridge::center(qint64 subject)
{
    return m_host ? m_host->siteOfSubject(quint64(subject)) : 0;
}

QByteArray BatchBridge::siteInfo(qint64 subject, int item)
{
    return m_host ? m_host->siteInfo(quint64(subject), item).toUtf8() : QByteArray();
}

QByteArray BatchBridge::protocol(qint64 subject, const QByteArray &date)
{
    return m_host ? m_host->siteProtocol(quint64(subject), text(date)).toUtf8() : QByteArray();
}

QByteArray BatchBridge::visitInfo(qint64 subject, int visit, int item)
{
    return m_host ? m_host->visitInfo(quint64(subject), visit, item).toUtf8() : QByteArray();
}

QByteArray BatchBridge::pageInfo(qint64 subject, int visit, int plate, int item)
{
    return m_host ? m_host->pageInfo(quint64(subject), visit, plate, item).toUtf8() : QByteArray();
}

QByteArray BatchBridge::imageInfo(qint64 subject, int visit, int plate, const QByteArray &imageId, int item)
{
    return m_host ? m_host->imageInfo(quint64(subject), visit, plate, text(imageId), item).toUtf8() : QByteArray();
}

QByteArray BatchBridge::studyInfo(int item)
{
    return m_host ? m_host->studyInfo(item).toUtf8() : QByteArray();
}

QByteArray BatchBridge::moduleInfo(int plate, int position, int item)
{
    return m_host ? m_host->moduleInfo(plate, position, item).toUtf8() : QByteArray();
}

QByteArray BatchBridge::fieldProperty(int plate, int position, int property, int code)
{
    return m_host ? m_host->fieldInfo(plate, position, property, code).toUtf8() : QByteArray();
}

QByteArray BatchBridge::plateProperty(int plate, int property)
{
    return m_host ? m_host->plateInfo(plate, property).toUtf8() : QByteArray();
}

QByteArray BatchBridge::idToAlias(qint64 subject)
{
    return m_host ? m_host->aliasOfSubject(quint64(subject)).toUtf8() : QByteArray();
}

qint64 BatchBridge::aliasToId(const QByteArray &alias)
{
    return m_host ? qint64(m_host->subjectIdOfAlias(text(alias))) : 0;
}

QByteArray BatchBridge::task(int, int, int, int)
{
    return BatchEC::taskName().toUtf8();
}

QByteArray BatchBridge::capture(const QByteArray &, const QByteArray &, const QByteArray &, int, int)
{
    return BatchEC::emptyText().toUtf8();
}

QByteArray BatchBridge::prefInfo(const QByteArray &)
{
    return BatchEC::emptyText().toUtf8();
}

// Preferences belong to a user's window; a batch run has none to set.
void BatchBridge::pref(const QByteArray &, const QByteArray &, int)
{
}

// The host tells the record under check from other records itself, so both
// query-line services come to the same operation; the query kind is the
// problem code the built-in asks for.
QByteArray BatchBridge::queryLine(qint64 key, int visit, int plate, int position, int queryKind)
{
    return m_host ? m_host->currentQueryLine(quint64(key), visit, plate, position, queryKind).toUtf8() : QByteArray();
}

QByteArray BatchBridge::currentQueryLine(qint64 key, int visit, int plate, int position, int queryKind)
{
    return queryLine(key, visit, plate, position, queryKind);
}

QByteArray BatchBridge::queryInfo(int position)
{
    return m_host ? m_host->queryStatusList(position).toUtf8() : QByteArray();
}

// The query kind is the item number of the query line to give.
QByteArray BatchBridge::queryInfoOther(qint64 key, int visit, int plate, int position, int queryKind)
{
    return m_host ? m_host->queryInfoText(quint64(key), visit, plate, position, queryKind).toUtf8() : QByteArray();
}

bool BatchBridge::recordAllowed(qint64 key, int visit, int plate)
{
    return m_host && m_host->hasAccessEntry(quint64(key), visit, plate);
}

int BatchBridge::addMissedPageQuery(qint64 key, int visit, int plate, const QByteArray &detail, int usage, int refax,
                                    const QByteArray &note)
{
    return m_host ? m_host->addMissingPageQuery(quint64(key), visit, plate, text(detail), usage, refax, text(note))
                  : 0;
}

int BatchBridge::deleteMissedPageQuery(qint64 key, int visit, int plate)
{
    return m_host ? m_host->deleteMissingPageQuery(quint64(key), visit, plate) : 0;
}

int BatchBridge::anyMissedPageQuery(qint64 key, int visit, int plate)
{
    return m_host ? m_host->hasMissingPageQuery(quint64(key), visit, plate) : 0;
}

QByteArray BatchBridge::reasonLine(qint64 key, int visit, int plate, int position)
{
    return m_host ? m_host->reasonLine(quint64(key), visit, plate, position).toUtf8() : QByteArray();
}
