#include "export/reqmoddata.h"

#include "base/processstate.h"
#include "export/expmoddata.h"
#include "export/loadprogress.h"
#include "export/replylines.h"
#include "model/study.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/zteventloop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

constexpr quint32 allSites = 65535;
constexpr int progressDelay = 800;

} // namespace

ReqModData::ReqModData(QObject *parent)
    : QObject(parent)
    , m_waitLoop(std::make_unique<ZTeventLoop>())
    , m_rows(new ExpModData(this))
{
    m_waitLoop->setWaitInterval(300000);
    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, &ReqModData::slotShowProgress);
    connect(this, &ReqModData::RequestProcessed, m_waitLoop.get(), &ZTeventLoop::slotQuit);
}

ReqModData::~ReqModData() = default;

void ReqModData::setStudy(Study *study)
{
    if (!study)
        return;
    m_study = study;
    m_rows->setStudy(study);
    m_waitLoop->setDB(study->getDB());
}

void ReqModData::setViewMap(const ViewEntryHash *views)
{
    m_rows->setViewMap(views);
}

bool ReqModData::connected() const
{
    const Study *study = m_study.data();
    const DB *db = study ? study->getDB() : nullptr;
    return db && db->isConnected();
}

// Every request is waited for as soon as it is sent; the reply's handler ends the wait.
int ReqModData::wait(int /*request*/)
{
    return m_waitLoop->exec();
}

void ReqModData::stopProgress()
{
    m_progressTimer.stop();
    if (m_progress)
        m_progress->close();
}

void ReqModData::slotShowProgress()
{
    m_progressTimer.stop();
    if (m_progress)
        m_progress->show();
}

void ReqModData::slotCanceled()
{
    m_progressTimer.stop();
    m_canceled = true;
}

bool ReqModData::requestModuleData(int moduleNumber, int site, const QString &viewName)
{
    m_moduleNumber = moduleNumber;
    m_error.clear();
    m_canceled = false;
    m_rows->clear();
    m_editCheckKeys.clear();
    if (!m_rows->prepareModule(moduleNumber, true)) {
        m_error = m_rows->errorString();
        return false;
    }
    DB *db = m_study ? m_study->getDB() : nullptr;
    if (db && !isVersionBelow5_5(db->getServerVersion()) && !viewName.isEmpty()) {
        // The whole module in one report request.
        if (!connected())
            return false;
        m_error.clear();
        m_progressTimer.start(progressDelay);
        const int status = wait(db->getListReport(this, quint32(site), viewName));
        stopProgress();
        return status == 200;
    }
    m_progressTimer.start(progressDelay);
    for (int plate : m_rows->platesToRequest(viewName)) {
        if (m_canceled)
            break;
        m_plate = plate;
        m_error.clear();
        const bool sent = connected();
        const int status = sent ? wait(db->exportPlate(this, quint32(plate), false, quint32(site), viewName, false))
                                : 602;
        if (status != 200 && status != 404) {
            m_canceled = false;
            stopProgress();
            return false;
        }
    }
    m_progressTimer.stop();
    m_rows->sortRows();
    stopProgress();
    m_canceled = false;
    return true;
}

bool ReqModData::refreshRecord(qint64 subject, int visit, int plate, int rowHint)
{
    m_error.clear();
    if (!connected())
        return false;
    m_subject = subject;
    m_visit = visit;
    m_plate = plate;
    m_rowHint = rowHint;
    const int status = wait(m_study->getDB()->getRecord(this, quint64(subject), quint32(plate), quint32(visit)));
    return status == 200 || status == 404;
}

QByteArray ReqModData::fetchKeysInformation()
{
    m_replyBytes.clear();
    if (connected())
        wait(m_study->getDB()->getKeysInfo(this, false));
    return m_replyBytes;
}

QByteArray ReqModData::fetchImageLog()
{
    m_replyBytes.clear();
    if (connected())
        wait(m_study->getDB()->getImageLog(this));
    return m_replyBytes;
}

bool ReqModData::requestPageContext(const QString &imageId)
{
    m_imageId = imageId;
    m_pageContext = tr("Unable to determine context for this page.");
    if (!connected())
        return false;
    m_quiet = true;
    const int status = wait(m_study->getDB()->getIncomingReceipt(this, imageId.left(9)));
    m_quiet = false;
    return status == 200;
}

bool ReqModData::runEditCheckKeys(const QString &command)
{
    const QString trimmed = command.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    const QString name = blank < 0 ? trimmed : trimmed.left(blank);
    const QString parameter = blank < 0 ? QString() : trimmed.mid(blank + 1);
    m_editCheckKeys.clear();
    if (!connected() || name.isEmpty())
        return false;
    const int status = wait(m_study->getDB()->runEditCheck(this, name, parameter, false));
    return status == 200 || status == 404;
}

bool ReqModData::hasEditCheckKey(qint64 subject, int visit, int plate) const
{
    return !m_editCheckKeys.isEmpty()
        && m_editCheckKeys.contains(QStringLiteral("%1|%2|%3").arg(subject).arg(visit).arg(plate));
}

// ---- replies --------------------------------------------------------------------------------

bool ReqModData::event(QEvent *event)
{
    if (event->type() != DBEvent::EventType)
        return QObject::event(event);
    return handle(*static_cast<DBEvent *>(event)) || QObject::event(event);
}

bool ReqModData::handle(const DBEvent &reply)
{
    const QString &kind = reply.kind;
    const int status = reply.status;
    if (kind.isEmpty() && status != 200) {
        stopProgress();
        int reported = status;
        if (m_quiet)
            reported = 200;
        else
            m_error = reply.text;
        emit RequestProcessed(reported);
        return true;
    }
    if (kind == QLatin1String("application/json")) {
        stopProgress();
        if (status == 200) {
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(ReplyLines::inflated(reply.body()), &error);
            if (error.error == QJsonParseError::NoError && document.isArray()) {
                for (const QJsonValue &element : document.array()) {
                    const QJsonObject object = element.toObject();
                    if (object.isEmpty())
                        continue;
                    const QString plate = object.constBegin().key();
                    QString text = object.constBegin().value().toString();
                    QTextStream stream(&text);
                    m_rows->readPlateData(plate.toInt(), stream);
                }
            }
        } else {
            m_error = reply.text;
        }
        emit RequestProcessed(status);
        return true;
    }
    static const char *const kinds[] = {"nimbrel/exportplate", "nimbrel/record", "nimbrel/incomingreceipt",
                                        "nimbrel/runeditcheck", "nimbrel/keysinfobyfield", "nimbrel/imagelog"};
    int which = -1;
    for (int i = 0; i < 6; ++i) {
        if (kind == QLatin1String(kinds[i]))
            which = i;
    }
    if (which < 0)
        return false;
    if (status == 200) {
        const QByteArray body = reply.body();
        switch (which) {
        case 0: {
            const QByteArray text = ReplyLines::inflated(body);
            QTextStream stream(text);
            m_rows->readPlateData(m_plate, stream);
            break;
        }
        case 1: {
            QTextStream stream(body);
            m_rows->updateRecordRows(m_subject, m_visit, m_plate, stream, m_rowHint);
            break;
        }
        case 2:
            readPageContext(body);
            break;
        case 3:
            readEditCheckKeys(body);
            break;
        default:
            m_replyBytes = ReplyLines::inflated(body);
            break;
        }
    } else if (status != 404) {
        m_error = reply.text;
    }
    emit RequestProcessed(status);
    return true;
}

void ReqModData::readPageContext(const QByteArray &body)
{
    QStringList fields;
    for (const QByteArray &line : body.split('\n')) {
        if (!line.trimmed().isEmpty())
            fields = QString::fromUtf8(line).split(QLatin1Char('|'));
    }
    if (fields.size() <= 2)
        return;
    const int page = m_imageId.mid(9).toInt();
    QString context = tr("<b>Image:</b> %1").arg(m_imageId)
        + tr("<br><b>Page:</b> %1 of %2").arg(page).arg(fields.value(2))
        + tr("<br><b>Sender:</b> %1").arg(fields.value(0))
        + tr("<br><b>Received on:</b> %1").arg(fields.value(1));
    context.remove(QLatin1Char('"'));
    m_pageContext = context;
}

void ReqModData::readEditCheckKeys(const QByteArray &body)
{
    const QList<int> modulePlates = m_rows->platesToRequest(QString());
    for (const QByteArray &raw : body.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.count(QLatin1Char('|')) <= 1 || !line.at(0).isDigit())
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        const qint64 subject = parts.value(0).toLongLong();
        const int visit = parts.value(1).toInt();
        const int plate = parts.value(2).toInt();
        if (modulePlates.contains(plate))
            m_editCheckKeys.append(QStringLiteral("%1|%2|%3").arg(subject).arg(visit).arg(plate));
    }
}

#include "moc_reqmoddata.cpp"
