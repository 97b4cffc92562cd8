// The console session's requests and its reply dispatcher.
#include "records/dbconn.h"

#include "model/lutdata.h"
#include "model/lutmap.h"
#include "model/study.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/fileentrylist.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QEventLoop>
#include <QTextStream>

namespace {

// Qt's expansion of a compressed body; empty for an empty or broken body.
QByteArray expand(const QByteArray &body)
{
    return body.isEmpty() ? QByteArray() : qUncompress(body);
}

QStringList bodyLines(const QByteArray &body)
{
    QStringList lines;
    QTextStream stream(body);
    while (!stream.atEnd())
        lines.append(stream.readLine());
    return lines;
}

} // namespace

bool DBconn::requireConnection()
{
    if (openStudy && isConnected())
        return true;
    errorText = tr("Not connected");
    return false;
}

// ---- records and locks ------------------------------------------------------

Record *DBconn::fetchRecord(qint64 id, int visit, int plate, bool collect)
{
    delete takeRecord();
    if (!requireConnection())
        return nullptr;
    keepQueries = collect;
    db->getRecord(this, quint64(id), quint32(plate), quint32(visit));
    const int status = wait();
    keepQueries = false;
    Record *record = takeRecord();
    if (status != 200) {
        delete record;
        return nullptr;
    }
    // Status 9 stands for a page the user may not see: it is no record.
    if (record && record->isNoPermission()) {
        delete record;
        errorText = tr("No permission on this page [%1,%2,%3].").arg(id).arg(visit).arg(plate);
        return nullptr;
    }
    return record;
}

bool DBconn::getRecordLine(qint64 id, int plate, int visit)
{
    errorText.clear();
    replyText.clear();
    Record *record = fetchRecord(id, visit, plate, false);
    if (!record)
        return false;
    replyText = record->toLine();
    delete record;
    return true;
}

bool DBconn::collectRecordQueries(qint64 id, int plate, int visit, int field)
{
    keptQueries.clear();
    keptField = field;
    Record *record = fetchRecord(id, visit, plate, true);
    if (!record)
        keptQueries.clear();
    delete record;
    return !keptQueries.isEmpty();
}

bool DBconn::getReasonLine(qint64 id, int plate, int visit, int field)
{
    errorText.clear();
    replyText.clear();
    Record *record = fetchRecord(id, visit, plate, false);
    if (!record)
        return false;
    const RSN_record *reason = record->findReason(field, false);
    if (reason) {
        QString error;
        replyText = reason->toRecordLine(record, record->field(3).toInt(), &error);
        if (replyText.isEmpty())
            errorText = error;
    }
    delete record;
    return !replyText.isEmpty();
}

bool DBconn::putRecord(qint64 id, int visit, int plate, const QByteArray &body)
{
    if (!requireConnection())
        return false;
    db->putRecord(this, quint64(id), quint32(plate), quint32(visit), body);
    return waitOk();
}

bool DBconn::lockRecord(qint64 id, int visit, int plate)
{
    if (!requireConnection())
        return false;
    db->lockRecord(this, quint64(id), quint32(visit), quint32(plate));
    return waitOk();
}

bool DBconn::unlockRecord(qint64 id, int visit, int plate)
{
    if (!requireConnection())
        return false;
    db->unlockRecord(this, quint64(id), quint32(visit), quint32(plate));
    return waitOk();
}

const QByteArray &DBconn::getKeysInfo(qint64 id, int visit)
{
    keysInfo.clear();
    if (!requireConnection())
        return keysInfo;
    db->getVisitKeysInfo(this, quint64(id), quint32(visit), true);
    wait();
    return keysInfo;
}

const QByteArray &DBconn::getKeysInfo(qint64 id, int visit, int plate)
{
    keysInfo.clear();
    if (!requireConnection())
        return keysInfo;
    db->getRecordKeysInfo(this, quint64(id), quint32(visit), quint32(plate), true);
    wait();
    return keysInfo;
}

// ---- lookup tables ------------------------------------------------------------

bool DBconn::hasLookupTable(const QString &name) const
{
    if (studyBorrowed) {
        const LutData *table = openStudy && openStudy->lutMap() ? openStudy->lutMap()->getLut(name) : nullptr;
        return table && table->rowCount() > 0;
    }
    return lookupCache.value(name, false);
}

bool DBconn::loadLookupTable(const QString &name)
{
    if (!requireConnection())
        return false;
    lookupName = name;
    db->getLookupTable(this, name, true, QString());
    // A table that did not arrive is neither made nor remembered: a later
    // attempt may still fetch it.
    if (!waitOk())
        return false;
    errorText.clear();
    return true;
}

void DBconn::readLookupTable(const QByteArray &text)
{
    LutMap *map = openStudy ? openStudy->lutMap() : nullptr;
    if (!map)
        return;
    LutData *table = map->getLut(lookupName);
    const bool created = !table;
    if (created)
        table = new LutData(lookupName);
    QTextStream stream(text);
    table->read(stream);
    if (created)
        map->addLut(table);
    if (!lookupCache.contains(lookupName))
        lookupCache.insert(lookupName, table->rowCount() > 0);
}

// ---- text requests ------------------------------------------------------------

QString DBconn::getSequences(qint64 id, int plate)
{
    replyText.clear();
    if (!requireConnection())
        return {};
    db->getSequences(this, quint64(id), quint32(plate));
    wait();
    return replyText;
}

QString DBconn::nextSequence()
{
    replyText.clear();
    if (!requireConnection())
        return {};
    db->getSequence(this);
    wait();
    return replyText;
}

QString DBconn::getMetaStatus(const QString &subjects, const QString &visits, const QString &plates,
                              const QString &type, const QString &statuses, const QString &categories,
                              const QString &uses)
{
    replyText.clear();
    if (!requireConnection())
        return {};
    db->getMetaStatus(this, subjects, visits, plates, type, statuses, categories, uses);
    wait();
    return replyText;
}

bool DBconn::sendMail(const QString &sendTo, const QString &replyTo, const QString &subject, const QString &message)
{
    if (!requireConnection())
        return false;
    db->sendMail(this, sendTo, replyTo, subject, message);
    return waitOk();
}

QString DBconn::runEditCheck(const QString &name, const QString &param)
{
    replyText.clear();
    if (!requireConnection())
        return {};
    db->runEditCheck(this, name, param, false);
    wait();
    return replyText;
}

bool DBconn::queryTasks(const QString &subjects, const QString &visits, const QString &plates,
                        const QString &levels, const QString &statuses, const QString &creations,
                        const QString &modifications, const QStringList &editChecks, const QString &sites,
                        int keyFilter, const QStringList &keys)
{
    recordKeys.clear();
    editCheckNames = editChecks;
    drfDriven = keyFilter != 0;
    drfKeys = keys;
    platesWithChecks.clear();
    platesWithoutChecks.clear();
    subjectIds.clear();
    if (!requireConnection())
        return false;
    const QByteArray body = criteriaBody(subjects, visits, plates, levels, statuses, creations, modifications, sites);
    if (body.isEmpty()) {
        errorText = tr("Invalid criteria: a criterion holds a line break.");
        return false;
    }
    readingKeys = true;
    db->getTasksByFields(this, body);
    const bool ok = waitOk();
    readingKeys = false;
    return ok;
}

// ---- server files -------------------------------------------------------------

bool DBconn::fetchFile(QByteArray &out, int (DB::*command)(QObject *, const QString &), const QString &name)
{
    out.clear();
    if (!requireConnection())
        return false;
    fileOut = &out;
    (db.data()->*command)(this, name);
    const bool ok = waitOk();
    fileOut = nullptr;
    return ok;
}

bool DBconn::getBatchControlFile(const QString &name, QByteArray &out)
{
    return fetchFile(out, &DB::getBatchControlFile, name);
}

bool DBconn::getBatchLogFile(const QString &name, QByteArray &out)
{
    return fetchFile(out, &DB::getBatchLogFile, name);
}

bool DBconn::getRetrievalFile(const QString &name, QByteArray &out)
{
    return fetchFile(out, &DB::getRetrievalFile, name);
}

bool DBconn::putBatchLogFile(const QString &name, const QByteArray &body)
{
    if (!requireConnection())
        return false;
    db->putBatchLogFile(this, name, body);
    return waitOk();
}

bool DBconn::putRetrievalFile(const QString &name, const QByteArray &body)
{
    if (!requireConnection())
        return false;
    db->putRetrievalFile(this, name, body);
    return waitOk();
}

bool DBconn::listFiles(QStringList &out, bool retrieval)
{
    out.clear();
    if (!requireConnection())
        return false;
    if (retrieval) {
        retrievalNamesOut = &out;
        retrievalListActive = true;
        db->enumerateRetrievalFiles(this);
    } else {
        batchNamesOut = &out;
        batchListActive = true;
        db->enumerateBatchFiles(this);
    }
    const bool ok = waitOk();
    retrievalListActive = false;
    batchListActive = false;
    retrievalNamesOut = nullptr;
    batchNamesOut = nullptr;
    return ok;
}

bool DBconn::listBatchFiles(QStringList &out)
{
    return listFiles(out, false);
}

bool DBconn::listRetrievalFiles(QStringList &out)
{
    return listFiles(out, true);
}

bool DBconn::runBatch(QByteArray &out, const QString &control, const QString &names, const QString &xsl,
                      const QString &output, bool task, bool runExecute)
{
    errorText.clear();
    out.clear();
    if (!requireConnection())
        return false;
    runBatchId = 0;
    jsonOut = &out;
    runBatchId = db->runBatchEditChecks(this, control, names, xsl, output, task, runExecute);
    const bool ok = waitOk();
    jsonOut = nullptr;
    runBatchId = 0;
    return ok;
}

// ---- reply dispatch ---------------------------------------------------------------

bool DBconn::event(QEvent *e)
{
    if (e->type() != DBEvent::EventType)
        return QObject::event(e);
    const auto *reply = static_cast<const DBEvent *>(e);
    if (handleBatchRun(reply))
        return true;
    bool handled = handleFailureWithoutKind(reply);
    handled = handleKind(reply) || handled;
    if (!handled) {
        // A reply nobody here reads must still end the wait: a console tool
        // waiting for it would otherwise never finish.
        if (reply->status == 200)
            errorText = tr("Unexpected reply from the server: %1").arg(reply->kind);
        else
            errorText = reply->text;
        emit RequestProcessed(reply->status == 200 ? 503 : reply->status);
    }
    return true;
}

void DBconn::failWith(const DBEvent *reply)
{
    errorText = reply->text;
    emit RequestProcessed(reply->status);
}

bool DBconn::handleFailureWithoutKind(const DBEvent *reply)
{
    if (!reply->kind.isEmpty() || reply->status == 200)
        return false;
    emit RequestProcessed(reply->status);
    // The certificate message names the failed check; the transport's own
    // "request failed" must not replace it.
    if (validationFailed)
        return true;
    switch (reply->status) {
    case 400:
    case 403:
    case 500:
        errorText = reply->text;
        break;
    case 409:
        errorText = reply->text.contains(QLatin1String("acquire lock")) ? tr("Record in use by another user.")
                                                                         : reply->text;
        break;
    case 600:
        errorText = tr("The Quorvane server is not reachable.Confirm the server name and network connection.");
        break;
    case 601:
        errorText = tr("Unable to connect to the Quorvane server. Confirm that Quorvane is available.");
        break;
    default:
        if (isConnected())
            errorText = tr("%1. Confirm that Quorvane is available.").arg(reply->text);
        else if ((reply->id == 0 && reply->status != 602) || errorText.isEmpty())
            errorText = reply->text;
        break;
    }
    return true;
}

bool DBconn::handleKind(const DBEvent *reply)
{
    const QString &kind = reply->kind;
    const int status = reply->status;
    const bool ok = status == 200;
    if (kind == QLatin1String("nimbrel/authorization")) {
        handleAuthorization(reply);
    } else if (kind == QLatin1String("nimbrel/studylist")) {
        handleStudyList(reply);
    } else if (kind == QLatin1String("nimbrel/taskbyfields")) {
        if (!ok) {
            failWith(reply);
            return true;
        }
        emit RequestProcessed(200);
        if (readingKeys) {
            QTextStream stream(reply->body());
            readKeys(stream);
        }
    } else if (kind == QLatin1String("nimbrel/lock")) {
        if (ok) {
            emit RequestProcessed(200);
        } else if (status == 409 || status == 423) {
            errorText = tr("Record in use by another user.");
            emit RequestProcessed(409);
        } else {
            // Refused for another reason: the caller sees that reason and its status.
            failWith(reply);
        }
    } else if (kind == QLatin1String("nimbrel/record")) {
        if (!ok) {
            failWith(reply);
            return true;
        }
        QTextStream stream(reply->body());
        readRecord(stream);
        emit RequestProcessed(200);
    } else if (kind == QLatin1String("nimbrel/setstudy") || kind == QLatin1String("nimbrel/recordsaved")
               || kind == QLatin1String("nimbrel/mail") || kind == QLatin1String("nimbrel/putfile")) {
        if (!ok)
            failWith(reply);
        else
            emit RequestProcessed(200);
    } else if (kind == QLatin1String("nimbrel/sequence") || kind == QLatin1String("nimbrel/seqs")
               || kind == QLatin1String("nimbrel/metastatus") || kind == QLatin1String("nimbrel/runeditcheck")) {
        if (!ok) {
            failWith(reply);
            return true;
        }
        const QStringList lines = bodyLines(reply->body());
        if (kind == QLatin1String("nimbrel/sequence")) {
            replyText = lines.isEmpty() ? QString() : lines.last();
        } else if (kind == QLatin1String("nimbrel/seqs")) {
            replyText = lines.join(QLatin1Char(','));
        } else if (kind == QLatin1String("nimbrel/runeditcheck")) {
            replyText = lines.join(QLatin1Char('\n'));
        } else {
            replyText.clear();
            for (const QString &line : lines) {
                if (!line.isEmpty()) {
                    replyText = line;
                    break;
                }
            }
        }
        emit RequestProcessed(200);
    } else if (kind == QLatin1String("nimbrel/getlut")) {
        if (!ok) {
            failWith(reply);
            return true;
        }
        readLookupTable(expand(reply->body()));
        emit RequestProcessed(200);
    } else if (kind == QLatin1String("nimbrel/enumerate")) {
        if (!ok) {
            failWith(reply);
            return true;
        }
        handleEnumerate(reply->body());
        emit RequestProcessed(200);
    } else if (kind == QLatin1String("nimbrel/getfile")) {
        if (!ok) {
            failWith(reply);
            return true;
        }
        if (fileOut)
            *fileOut = expand(reply->body());
        emit RequestProcessed(200);
    } else if (kind == QLatin1String("nimbrel/keysinfobyfield")) {
        if (ok) {
            keysInfo = expand(reply->body());
            emit RequestProcessed(200);
        } else if (status == 404) {
            emit RequestProcessed(404);
        } else {
            failWith(reply);
        }
    } else {
        return false;
    }
    return true;
}

bool DBconn::handleBatchRun(const DBEvent *reply)
{
    if (reply->kind != QLatin1String("application/json") || runBatchId == 0 || reply->id != runBatchId)
        return false;
    if (reply->status == 200) {
        if (jsonOut)
            *jsonOut = expand(reply->body());
    } else {
        errorText = reply->text;
        errorText.replace(QLatin1String("<br>"), QLatin1String("\n"));
    }
    emit RequestProcessed(reply->status);
    emit BatchProcessed();
    runBatchId = 0;
    return true;
}

void DBconn::handleEnumerate(const QByteArray &body)
{
    if (retrievalListActive) {
        retrievalListActive = false;
        if (retrievalNamesOut) {
            FileEntryList list;
            for (const QString &line : bodyLines(body))
                list.addServerEntry(line);
            retrievalNamesOut->append(list.names());
        }
    } else if (batchListActive) {
        batchListActive = false;
        if (!batchNamesOut)
            return;
        for (const QString &rawLine : bodyLines(body)) {
            const QString line = rawLine.trimmed();
            if (line.isEmpty() || !line.startsWith(QLatin1String("L|")))
                continue;
            batchNamesOut->append(line.section(QLatin1Char('|'), 2, 2));
        }
    }
}
