#include "fields/edcrequest.h"

#include "model/qcproblemmap.h"
#include "model/study.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/zteventloop.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QDateTime>

namespace {

// "3 resolved, 1 pending": the counts that are not 0, each with its word.
QString countedParts(const QList<QPair<int, QString>> &counts)
{
    QStringList parts;
    for (const auto &count : counts) {
        if (count.first != 0)
            parts << QString::number(count.first) + count.second;
    }
    return parts.join(QStringLiteral(", "));
}

const int kConnectionLost = 602;
// A reply the request cannot read: it ends the wait as a failure.
const int kUnusableReply = 500;

QStringList bodyLines(const QByteArray &body)
{
    QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The record position of the field a query or reason line (without its
// prefix) belongs to.
int fieldOfLine(const QString &line)
{
    return QC_record::fieldFromLine(line.section(QLatin1Char('|'), 7, 7));
}

} // namespace

EdcRequest::EdcRequest(DB *server, QObject *parent)
    : QObject(parent), m_server(server)
{
    m_waitLoop = new ZTeventLoop(this);
    m_waitLoop->setDB(m_server ? m_server.data() : nullptr);
    connect(this, &EdcRequest::RequestProcessed, m_waitLoop, &ZTeventLoop::slotQuit);
}

EdcRequest::~EdcRequest()
{
    delete m_record;
}

void EdcRequest::setRequester(Study *study)
{
    m_requester = study;
}

bool EdcRequest::isConnected() const
{
    return m_server && m_server->isConnected();
}

bool EdcRequest::refuseWithoutConnection()
{
    if (isConnected())
        return false;
    m_errorText = tr("Not connected");
    return true;
}

int EdcRequest::wait()
{
    const int status = m_waitLoop->exec(QEventLoop::ExcludeUserInputEvents, true);
    if (status == kConnectionLost && m_errorText.isEmpty())
        m_errorText = tr("The connection to the server was lost.");
    return status;
}

void EdcRequest::finish(int status)
{
    Q_EMIT RequestProcessed(status);
}

QString EdcRequest::noPermissionText(const RecordKey &key) const
{
    return tr("No permission on this page [%1,%2,%3].").arg(key.subject).arg(key.visit).arg(key.plate);
}

RecordLookup EdcRequest::lookupOutcome(int status, const RecordKey &key, bool noPermission)
{
    if (status == 200) {
        if (noPermission)
            m_errorText = noPermissionText(key);
        return RecordLookup::Found;
    }
    if (status == 404)
        return RecordLookup::Absent;
    // Whatever else ended the wait tells nothing about the record.
    if (m_errorText.isEmpty())
        m_errorText = tr("The server did not answer the request (status %1).").arg(status);
    return RecordLookup::Failed;
}

// ---- record look-ups ------------------------------------------------------------------

RecordLookup EdcRequest::recordExists(const RecordKey &key)
{
    m_extraction = DataLine;
    if (refuseWithoutConnection())
        return RecordLookup::Failed;
    m_server->getRecord(this, key.subject, quint32(key.plate), quint32(key.visit));
    const int status = wait();
    const bool hidden = status == 200 && m_resultText.section(QLatin1Char('|'), 0, 0) == QLatin1String("9");
    return lookupOutcome(status, key, hidden);
}

RecordLookup EdcRequest::readRecord(const RecordKey &key, int *level)
{
    m_extraction = WholeRecord;
    delete m_record;
    m_record = nullptr;
    if (refuseWithoutConnection())
        return RecordLookup::Failed;
    m_server->getRecord(this, key.subject, quint32(key.plate), quint32(key.visit));
    const int status = wait();
    if (status == 200 && m_record && level)
        *level = m_record->validationLevel();
    return lookupOutcome(status, key, status == 200 && m_record && m_record->isNoPermission());
}

RecordLookup EdcRequest::recordListed(const RecordKey &key)
{
    m_extraction = ListEntry;
    m_key = key;
    if (refuseWithoutConnection())
        return RecordLookup::Failed;
    m_server->getRecordList(this, key.subject, false);
    const int status = wait();
    const bool hidden = status == 200 && m_resultText.count(QLatin1Char('|')) >= 3
        && m_resultText.section(QLatin1Char('|'), 3, 3).toInt() == 9;
    return lookupOutcome(status, key, hidden);
}

RecordLookup EdcRequest::readQueries(const RecordKey &key, int field)
{
    m_extraction = FieldQueries;
    m_queryField = field;
    m_fieldQueries.clear();
    if (refuseWithoutConnection())
        return RecordLookup::Failed;
    m_server->getRecord(this, key.subject, quint32(key.plate), quint32(key.visit));
    return lookupOutcome(wait(), key, false);
}

RecordLookup EdcRequest::readReason(const RecordKey &key, int field)
{
    m_extraction = ReasonLine;
    m_reasonField = field;
    if (refuseWithoutConnection())
        return RecordLookup::Failed;
    m_server->getRecord(this, key.subject, quint32(key.plate), quint32(key.visit));
    return lookupOutcome(wait(), key, false);
}

QByteArray EdcRequest::recordBody(const RecordKey &key)
{
    m_extraction = RawBody;
    m_key = key;
    m_body.clear();
    if (!isConnected())
        return m_body;
    m_server->getRecord(this, key.subject, quint32(key.plate), quint32(key.visit));
    wait();
    return m_body;
}

// ---- writes and locks --------------------------------------------------------------------

bool EdcRequest::putRecord(const RecordKey &key, const QString &recordText)
{
    if (refuseWithoutConnection())
        return false;
    m_server->putRecord(this, key.subject, quint32(key.plate), quint32(key.visit), recordText.toUtf8());
    return waitFor200();
}

bool EdcRequest::lockRecord(quint64 subject)
{
    if (refuseWithoutConnection())
        return false;
    m_server->lockSubject(this, subject);
    return waitFor200();
}

bool EdcRequest::lockRecord(quint64 subject, int visit)
{
    if (refuseWithoutConnection())
        return false;
    m_server->lockVisit(this, subject, quint32(visit));
    return waitFor200();
}

bool EdcRequest::lockRecord(const RecordKey &key)
{
    if (refuseWithoutConnection())
        return false;
    m_server->lockRecord(this, key.subject, quint32(key.visit), quint32(key.plate));
    return waitFor200();
}

// Without a connection the server holds no lock of this session.
bool EdcRequest::unlockRecord(quint64 subject)
{
    if (!isConnected())
        return true;
    m_server->unlockSubject(this, subject);
    return waitFor200();
}

bool EdcRequest::unlockRecord(quint64 subject, int visit)
{
    if (!isConnected())
        return true;
    m_server->unlockVisit(this, subject, quint32(visit));
    return waitFor200();
}

bool EdcRequest::unlockRecord(const RecordKey &key)
{
    if (!isConnected())
        return true;
    m_server->unlockRecord(this, key.subject, quint32(key.visit), quint32(key.plate));
    return waitFor200();
}

bool EdcRequest::changeKeys(const RecordKey &key, const QString &bodyText, const QString &reason, bool moveMeta,
                            bool becomeSecondary)
{
    if (refuseWithoutConnection())
        return false;
    m_server->changeKeys(this, key.subject, quint32(key.visit), quint32(key.plate), bodyText, reason, moveMeta,
                         becomeSecondary);
    return waitFor200();
}

// ---- sequences, key information, status, checks, mail, receipts ---------------------------

bool EdcRequest::requestSequence()
{
    m_sequenceText.clear();
    if (refuseWithoutConnection())
        return false;
    m_server->getSequence(this);
    return waitFor200();
}

QString EdcRequest::getSeqs(quint64 subject, int plate)
{
    m_resultText.clear();
    if (refuseWithoutConnection())
        return m_resultText;
    m_server->getSequences(this, subject, quint32(plate));
    wait();
    return m_resultText;
}

QByteArray EdcRequest::keysInfo(quint64 subject, int visit)
{
    m_key = RecordKey {subject, visit, 0};
    m_body.clear();
    if (!isConnected())
        return m_body;
    m_server->getVisitKeysInfo(this, subject, quint32(visit), false);
    wait();
    return m_body;
}

QByteArray EdcRequest::keysInfo(const RecordKey &key)
{
    m_key = key;
    m_body.clear();
    if (!isConnected())
        return m_body;
    m_server->getRecordKeysInfo(this, key.subject, quint32(key.visit), quint32(key.plate), true);
    wait();
    return m_body;
}

QString EdcRequest::metaStatus(const QString &subjects, const QString &visits, const QString &plates,
                               const QString &type, const QString &statuses, const QString &categories,
                               const QString &uses)
{
    m_metaStatus.clear();
    if (refuseWithoutConnection())
        return m_metaStatus;
    m_server->getMetaStatus(this, subjects, visits, plates, type, statuses, categories, uses);
    wait();
    return m_metaStatus;
}

QString EdcRequest::runEditCheck(const QString &name, const QString &parameter)
{
    m_resultText.clear();
    if (refuseWithoutConnection())
        return m_resultText;
    m_server->runEditCheck(this, name, parameter, false);
    wait();
    return m_resultText;
}

bool EdcRequest::sendMail(const QString &sendTo, const QString &replyTo, const QString &subject,
                          const QString &message)
{
    if (refuseWithoutConnection())
        return false;
    m_server->sendMail(this, sendTo, replyTo, subject, message);
    return waitFor200();
}

QString EdcRequest::incomingReceipt(const QString &imageId)
{
    m_resultText.clear();
    if (imageId.size() >= 9 && imageId.at(4) == QLatin1Char('/') && isConnected()) {
        m_server->getIncomingReceipt(this, imageId.left(9));
        wait();
    }
    return m_resultText;
}

// ---- replies ---------------------------------------------------------------------------------

bool EdcRequest::event(QEvent *event)
{
    if (event->type() != DBEvent::EventType)
        return QObject::event(event);
    const auto *reply = static_cast<const DBEvent *>(event);
    const QString &kind = reply->kind;
    const int status = reply->status;
    const QByteArray body = reply->body();
    if (status != 200 && (kind.isEmpty() || kind == QLatin1String("application/json"))) {
        m_errorText = reply->text;
        finish(status);
        return true;
    }
    if (kind == QLatin1String("nimbrel/record")) {
        handleRecord(reply);
    } else if (kind == QLatin1String("nimbrel/recordlist")) {
        handleRecordList(reply);
    } else if (kind == QLatin1String("nimbrel/recordsaved") || kind == QLatin1String("nimbrel/keyschanged")
               || kind == QLatin1String("nimbrel/lock") || kind == QLatin1String("nimbrel/mail")) {
        if (status != 200)
            m_errorText = reply->text;
        finish(status);
    } else if (kind == QLatin1String("nimbrel/sequence")) {
        if (status == 200) {
            m_errorText.clear();
            const QStringList lines = bodyLines(body);
            if (!lines.isEmpty())
                m_sequenceText = lines.last();
        } else {
            m_errorText = reply->text;
        }
        finish(status);
    } else if (kind == QLatin1String("nimbrel/runeditcheck") || kind == QLatin1String("nimbrel/seqs")) {
        const QString separator = kind == QLatin1String("nimbrel/seqs") ? QStringLiteral(",") : QStringLiteral("\n");
        if (status == 200) {
            m_errorText.clear();
            m_resultText.clear();
            for (const QString &line : bodyLines(body)) {
                if (!m_resultText.isEmpty())
                    m_resultText += separator;
                m_resultText += line;
            }
        } else {
            m_errorText = reply->text;
        }
        finish(status);
    } else if (kind == QLatin1String("nimbrel/metastatus")) {
        if (status == 200) {
            m_errorText.clear();
            m_metaStatus.clear();
            for (const QString &line : bodyLines(body)) {
                if (!line.isEmpty()) {
                    m_metaStatus = line;
                    break;
                }
            }
        } else {
            m_errorText = reply->text;
        }
        finish(status);
    } else if (kind == QLatin1String("nimbrel/keysinfobyfield")) {
        if (status == 200)
            m_body = body.isEmpty() ? QByteArray() : qUncompress(body);
        else if (status != 404)
            m_errorText = reply->text;
        finish(status);
    } else if (kind == QLatin1String("nimbrel/incomingreceipt")) {
        handleIncomingReceipt(reply);
    } else {
        // Any reply ends the wait; one this request cannot read is a failure.
        m_errorText = tr("Unexpected reply \"%1\" from the server (status %2).").arg(kind).arg(status);
        finish(status == 200 || status == 404 ? kUnusableReply : status);
    }
    return true;
}

bool EdcRequest::endsOnRefusal(const DBEvent *reply)
{
    m_errorText.clear();
    m_resultText.clear();
    if (reply->status == 200)
        return false;
    m_errorText = reply->text;
    finish(reply->status);
    return true;
}

void EdcRequest::handleRecord(const DBEvent *reply)
{
    m_fieldQueries.clear();
    if (endsOnRefusal(reply))
        return;
    const QByteArray body = reply->body();
    if (m_extraction == RawBody) {
        m_body = body;
        finish(reply->status);
        return;
    }
    if (m_extraction == WholeRecord) {
        parseWholeRecord(body);
        finish(m_record ? 200 : 404);
        return;
    }
    bool found = false;
    for (const QString &line : bodyLines(body)) {
        const QString text = line.mid(2);
        if (m_extraction == DataLine && line.startsWith(QLatin1String("d|"))) {
            m_resultText = text;
            found = true;
            break;
        }
        if (m_extraction == FieldQueries && line.startsWith(QLatin1String("q|")) && fieldOfLine(text) == m_queryField) {
            m_fieldQueries.insert(text.section(QLatin1Char('|'), 14, 14).toInt(), text);
            found = true;
        }
        if (m_extraction == ReasonLine && line.startsWith(QLatin1String("r|")) && fieldOfLine(text) == m_reasonField) {
            m_resultText = text;
            found = true;
            break;
        }
    }
    finish(found ? 200 : 404);
}

void EdcRequest::parseWholeRecord(const QByteArray &body)
{
    for (const QString &line : bodyLines(body)) {
        const QString text = line.mid(2);
        switch (line.isEmpty() ? 0 : line.at(0).unicode()) {
        case 'd':
            if (line.size() > 2 && line.at(2) != QLatin1Char('0')) {
                delete m_record;
                m_record = new Record(text);
            }
            break;
        case 'i':
            if (m_record) {
                const QString imageId = text.section(QLatin1Char('|'), 3, 3);
                if (!m_record->imageIdSet().contains(imageId))
                    m_record->imageIdSet().insert(imageId, new Record(text));
            }
            break;
        case 'q':
            if (m_record)
                m_record->addQuery(new QC_record(text));
            break;
        case 'r':
            if (m_record)
                m_record->addReason(new RSN_record(text));
            break;
        default:
            break;
        }
    }
}

void EdcRequest::handleRecordList(const DBEvent *reply)
{
    if (endsOnRefusal(reply))
        return;
    for (const QString &line : bodyLines(reply->body())) {
        if (line.section(QLatin1Char('|'), 1, 1).toInt() == m_key.visit
            && line.section(QLatin1Char('|'), 2, 2).toInt() == m_key.plate) {
            m_resultText = line;
            finish(200);
            return;
        }
    }
    finish(404);
}

void EdcRequest::handleIncomingReceipt(const DBEvent *reply)
{
    if (reply->status == 200) {
        const QStringList lines = bodyLines(reply->body());
        const QStringList items = lines.isEmpty() ? QStringList()
                                                  : lines.last().split(QLatin1Char('|'), Qt::KeepEmptyParts);
        if (items.size() > 2) {
            QString when = items.at(1);
            const QDateTime stamp = QDateTime::fromString(when, Qt::TextDate);
            if (stamp.isValid())
                when = stamp.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
            m_resultText = QStringLiteral("%1|%2|%3").arg(items.at(0), when, items.at(2));
            m_resultText.remove(QLatin1Char('"'));
        }
    } else if (reply->status != 404) {
        m_errorText = reply->text;
    }
    finish(reply->status);
}

// ---- the field queries and the record summary ------------------------------------------

QList<int> EdcRequest::orderedCategories() const
{
    QList<int> categories = m_fieldQueries.keys();
    const Study *study = m_requester.data();
    if (study && study->qcProblemMap() && categories.size() > 1)
        categories = study->qcProblemMap()->orderCodes(categories);
    return categories;
}

QString EdcRequest::queryFieldValues(int index) const
{
    const QList<int> categories = orderedCategories();
    QString result;
    for (int i = 0; i < categories.size(); ++i) {
        QStringList parts = m_fieldQueries.value(categories.at(i)).split(QLatin1Char('|'), Qt::KeepEmptyParts);
        if (index < 0 || index >= parts.size())
            continue;
        if (parts.first() == QLatin1String("0"))
            parts.first() = QStringLiteral("6");
        result += parts.at(index);
        if (i < categories.size() - 1)
            result += QLatin1Char('|');
    }
    return result;
}

QString EdcRequest::queryLine(bool missingPageFirst, int category) const
{
    const QList<int> categories = orderedCategories();
    int chosen = category;
    if (missingPageFirst) {
        chosen = -1;
        for (int code : categories) {
            if (code == 21 || code == 22 || code == 23) {
                chosen = code;
                break;
            }
        }
        if (chosen < 0)
            return QString();
    } else if (category < 1) {
        if (categories.isEmpty())
            return QString();
        chosen = categories.first();
    }
    return m_fieldQueries.value(chosen);
}

QString EdcRequest::recordSummary(Study *study, const QString &currentImageId, QString *primaryImageId)
{
    if (!m_record)
        return QString();
    m_currentImageId = currentImageId;
    const QString primary = m_record->imageId();
    if (primaryImageId)
        *primaryImageId = primary;
    const int images = m_record->imageCount();
    QString html = tr("<b>Images:</b>&nbsp;&nbsp; ") + QString::number(images);
    if (images == 0) {
        html += tr(" - no images");
    } else if (study) {
        const int order = study->compareImageIds(primary, currentImageId);
        if (order < 0)
            html += tr(" - the primary is older than current");
        else if (order == 0)
            html += tr(" - the primary is same as current");
        else
            html += tr(" - the primary is newer than current");
    }
    QString status = tr("pending");
    if (m_record->isFinal())
        status = tr("final");
    else if (m_record->isIncomplete())
        status = tr("incomplete");
    html += tr("<br><b>Status:</b>&nbsp;&nbsp;&nbsp;&nbsp; ") + status;
    const auto stamp = [study](const QString &text) { return study ? study->formatServerTime(text, 0) : text; };
    html += tr("<br><b>Created:</b>&nbsp; ") + stamp(m_record->penultimateField());
    html += tr("<br><b>Modified:</b> ") + stamp(m_record->lastField());

    QList<QC_record *> queries;
    m_record->listQueries(queries);
    if (!queries.isEmpty()) {
        int resolved = 0;
        int outstanding = 0;
        int pending = 0;
        for (const QC_record *query : std::as_const(queries)) {
            if (query->isResolved(false))
                ++resolved;
            else if (query->isOutstanding())
                ++outstanding;
            else if (query->status == 0)
                ++pending;
        }
        html += tr("<br><b>Queries:</b>&nbsp; ")
            + countedParts({{resolved, tr(" resolved")}, {outstanding, tr(" outstanding")}, {pending, tr(" pending")}});
    }
    if (!m_record->reasons.isEmpty()) {
        int approved = 0;
        int rejected = 0;
        int pending = 0;
        for (const RSN_record *reason : std::as_const(m_record->reasons)) {
            if (reason->status == 1)
                ++approved;
            else if (reason->status == 2)
                ++rejected;
            else if (reason->status == 3 || reason->status == 0)
                ++pending;
        }
        html += tr("<br><b>Reasons:</b> ")
            + countedParts({{approved, tr(" approved")}, {rejected, tr(" rejected")}, {pending, tr(" pending")}});
    }
    return html;
}

#include "moc_edcrequest.cpp"
