// Loading a study from the server, file by file or through the local cache,
// and the handler of every study-file reply.
#include "model/study.h"

#include "base/processstate.h"
#include "model/codemaps.h"
#include "model/ecsrccache.h"
#include "model/lutmap.h"
#include "model/lutpkgcache.h"
#include "model/plate.h"
#include "model/reqlist.h"
#include "model/sitelist.h"
#include "model/translation.h"
#include "model/visitmap.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/jsoncommand.h"
#include "net/localdb.h"
#include "net/ztidmap.h"
#include "records/edcuserperm.h"
#include "records/watermarklist.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

Study::EditCheckCompiler editCheckCompiler = nullptr;

// Qt's expansion of a compressed body; empty when the body is empty or broken.
QByteArray expand(const QByteArray &body)
{
    return body.isEmpty() ? QByteArray() : qUncompress(body);
}

const char *const replyPrefix = "nimbrel/";

// The request for one study file of the load sequence, for the study chosen with "setstudy".
// The condition maps are always sent compressed.
int requestStudyFile(DB *db, QObject *receiver, const QByteArray &kind, bool compress)
{
    if (kind == "setup")
        return db->getSetup(receiver, false, 0);
    if (kind == "pagemap")
        return db->getPageMap(receiver, compress, 0);
    if (kind == "visitmap")
        return db->getVisitMap(receiver, compress, 0);
    if (kind == "missingmap")
        return db->getMissingMap(receiver, compress, 0);
    if (kind == "centers")
        return db->getCenters(receiver, compress, 0);
    if (kind == "server.config")
        return db->getServerConfig(receiver);
    if (kind == "editchecks")
        return db->getEditChecks(receiver, 0, false);
    if (kind == "watermark")
        return db->getWatermark(receiver, compress, 0);
    if (kind == "qcproblemmap")
        return db->getQcProblemMap(receiver, compress, 0);
    if (kind == "crftypemap")
        return db->getCrfTypeMap(receiver, compress, 0);
    if (kind == "crfbkgdmap")
        return db->getCrfBkgdMap(receiver, compress, 0);
    if (kind == "ccyclemap")
        return db->getCCycleMap(receiver, 0);
    if (kind == "cvisitmap")
        return db->getCVisitMap(receiver, 0);
    if (kind == "cplatemap")
        return db->getCPlateMap(receiver, 0);
    if (kind == "ctermmap")
        return db->getCTermMap(receiver, 0);
    if (kind == "subjectaliasmap")
        return db->getSubjectAliasMap(receiver, compress);
    if (kind == "translations")
        return db->getTranslations(receiver, compress, 0);
    if (kind == "logo")
        return db->getStudyLogo(receiver, compress, 0);
    if (kind == "reportstyle")
        return db->getReportStyle(receiver, compress, 0);
    if (kind == "tips")
        return db->getTips(receiver);
    qWarning("No request for the study file %s", kind.constData());
    return -1;
}

} // namespace

void Study::setEditCheckCompiler(EditCheckCompiler compiler)
{
    editCheckCompiler = compiler;
}

bool Study::compileStudyEditChecks(QString &error)
{
    error.clear();
    if (!editCheckCompiler)
        return true;
    return editCheckCompiler(this, m_editChecks, error);
}

bool Study::connectionAlive() const
{
    const DB *db = m_db.data();
    return db && db->isConnected();
}

int Study::wait()
{
    return m_waitLoop->exec();
}

void Study::slotQuit(int code)
{
    m_waitLoop->exit(code);
}

void Study::slotLostConnection()
{
    m_waitLoop->exit(602);
}

void Study::loadFailed(int status, const QString &text)
{
    m_reqList->cancelAll();
    m_failureSignalled = true;
    emit StudyLoadFailed(status, text);
}

bool Study::openStudyOnServer()
{
    if (!connectionAlive())
        return false;
    m_reqList->clear();
    m_loadByParts = false;
    m_failureSignalled = false;
    m_reqList->append(m_db->setStudy(this, quint32(m_studyNumber), false));
    const int status = wait();
    if (status != 200 && status != 602 && !m_failureSignalled)
        loadFailed(status, m_lastError);
    return status == 200;
}

bool Study::useLocalCache() const
{
    return m_localCacheAllowed && connectionAlive() && !isVersionBelow5_4(m_db->getServerVersion());
}

int Study::sendStep(const LoadStep &step)
{
    const int id = requestStudyFile(m_db.data(), this, QByteArray(step.kind), step.compressed);
    m_reqList->append(id);
    if (!step.required)
        m_optionalRequests.insert(id);
    return id;
}

bool Study::loadStudyFiles(bool withSetStudy)
{
    m_reqList->clear();
    m_optionalRequests.clear();
    m_loadByParts = false;
    m_failureSignalled = false;
    if (withSetStudy) {
        if (!connectionAlive())
            return false;
        m_reqList->append(m_db->setStudy(this, quint32(m_studyNumber), false));
        const int status = wait();
        if (status != 200) {
            if (status != 602 && !m_failureSignalled)
                loadFailed(status, m_lastError);
            return false;
        }
    }
    static const LoadStep steps[] = {
        {"setup", true, true},         {"pagemap", false, true},      {"visitmap", false, true},
        {"missingmap", false, true},   {"centers", false, true},      {"server.config", false, true},
        {"editchecks", false, false},  {"watermark", false, false},   {"qcproblemmap", false, false},
        {"crftypemap", false, false},  {"crfbkgdmap", false, false},  {"ccyclemap", true, false},
        {"cvisitmap", true, false},    {"cplatemap", true, false},    {"ctermmap", true, false},
        {"subjectaliasmap", true, false}, {"translations", true, false}, {"logo", false, false},
        {"reportstyle", false, false},
    };
    for (const LoadStep &step : steps) {
        if (!connectionAlive())
            continue;
        const QLatin1String kind(step.kind);
        if (kind == QLatin1String("logo")) {
            m_logo.clear();
            m_logoLoaded = true;
        } else if (kind == QLatin1String("reportstyle")) {
            m_reportStyle.clear();
            m_reportStyleLoaded = true;
        }
        sendStep(step);
        const int status = wait();
        if (status == 602)
            return false;
        if (step.required && status != 200) {
            // Every way a required file can fail reaches the owner once.
            if (!m_failureSignalled)
                loadFailed(status, m_lastError);
            return false;
        }
        if (kind == QLatin1String("server.config") && m_studyDir.isEmpty()) {
            loadFailed(503, tr("unable to load server config."));
            return false;
        }
    }
    m_optionalRequests.clear();
    if (!connectionAlive())
        return false;
    emit StudyLoaded();
    return true;
}

void Study::finishLoading(int status, const QString &text)
{
    if (status == 200 && text.isEmpty())
        emit StudyLoaded();
    else
        emit StudyLoadFailed(status, text);
}

bool Study::loadFromLocalCache()
{
    LocalDB *cache = m_localDB.data();
    if (!cache || !connectionAlive())
        return false;
    const QString server = m_db->hostName();
    QMap<QString, QString> timestamps;
    cache->fileTimestamps(server, m_studyNumber, timestamps);
    m_packageBody.clear();
    m_packageFiles.clear();
    m_failureSignalled = false;
    m_packageRequestId = m_db->getStudyPackage(this, timestamps, true);
    m_reqList->append(m_packageRequestId);
    const int status = wait();
    m_packageRequestId = -1;
    if (status == 602)
        return false;
    if (status != 200) {
        loadFailed(status, m_lastError);
        return false;
    }
    cache->loadFiles(server, m_studyNumber);
    cache->storeStudyPackage(server, m_studyNumber, m_packageBody);
    m_packageBody.clear();

    const QByteArray setup = cache->data(QStringLiteral("SETUP"));
    QTextStream setupStream(setup, QIODevice::ReadOnly);
    if (setup.size() <= 4) {
        finishLoading(503, tr("No setup defined"));
        return false;
    }
    // A setup from the cache is always checked: its critical lines refuse it.
    if (!readSetupJson(setupStream, true)) {
        QString text = lastSetupError().trimmed();
        if (text.isEmpty())
            text = m_setupVersionCompatible ? tr("Error: Unable to load study setup.")
                                            : tr("Incompatible study setup version");
        finishLoading(200, text);
        return false;
    }
    readCacheFiles();
    if (m_siteList->sites.isEmpty() || !setServerConfig(cache->data(QStringLiteral("SERVERCONFIG")))) {
        finishLoading(503, tr("unable to load server config."));
        return false;
    }
    const auto file = [cache](const char *key) { return cache->data(QLatin1String(key)); };
    setEditChecks(file("EDITCHECKS"));
    setWatermarks(file("WATERMARK"));
    setQueryCategoryMap(file("QUERYCATEGORYMAP"));
    setCrfTypeMap(file("CRFTYPEMAP"));
    setCrfBkgdMap(file("CRFBKGDMAP"));
    setSubjectAliasMap(file("SUBJECTALIASMAP"));
    setCcycleMap(file("CCYCLEMAP"));
    setCvisitMap(file("CVISITMAP"));
    setCplateMap(file("CPLATEMAP"));
    setCtermMap(file("CTERMMAP"));
    setLogo(file("LOGO"));
    setReportStyle(file("REPORTSTYLE"));
    setTranslations(file("TRANSLATIONS"));
    loadBuiltinLookupTables();
    finishLoading(200, QString());
    return true;
}

void Study::readCacheFiles()
{
    LocalDB *cache = m_localDB.data();
    setPageMap(cache->data(QStringLiteral("PAGEMAP")));
    setVisitMap(cache->data(QStringLiteral("VISITMAP")));
    if (!m_visitMap->isEmpty())
        setMissingMap(cache->data(QStringLiteral("MISSINGMAP")));
    setSites(cache->data(QStringLiteral("SITES")));
    pruneSites();
}

void Study::readServerConfig(QTextStream &stream)
{
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("AUTO_LOGOUT"))) {
            int defaultMinutes = value.section(QLatin1Char('|'), 0, 0).trimmed().toInt();
            int maximumMinutes = value.section(QLatin1Char('|'), 1, 1).trimmed().toInt();
            if (maximumMinutes == 0)
                maximumMinutes = 10;
            if (defaultMinutes == 0 || defaultMinutes > maximumMinutes)
                defaultMinutes = maximumMinutes;
            m_autoLogoutDefault = defaultMinutes;
            m_autoLogoutMaximum = maximumMinutes;
        } else if (line.startsWith(QLatin1String("STUDY_DIR"))) {
            m_studyDir = value.trimmed();
        }
    }
}

void Study::release()
{
    if (!connectionAlive())
        return;
    m_db->cancelAllRequests();
    m_reqList->clear();
    m_db->releaseStudy(this);
    m_studyOpen = false;
    wait();
}

int Study::reloadLookupTables()
{
    m_lutMap->deleteAll();
    if (!connectionAlive())
        return 602;
    m_reqList->append(m_db->clearStudyCache(this, QStringLiteral("lut")));
    return wait();
}

// ---- replies ----------------------------------------------------------------

bool Study::event(QEvent *event)
{
    if (event->type() != DBEvent::EventType)
        return QObject::event(event);
    handleReply(static_cast<DBEvent *>(event));
    return true;
}

void Study::finishedCheck()
{
    if (m_loadByParts && m_reqList->isEmpty())
        emit StudyLoaded();
}

void Study::handleReply(DBEvent *reply)
{
    const QString &kind = reply->kind;
    const int status = reply->status;
    const QByteArray body = reply->body();

    if (kind.isEmpty()) {
        if (status != 200 && m_optionalRequests.remove(reply->id)) {
            // An optional file the server cannot give leaves its part empty.
            m_reqList->remove(reply->id);
            emit RequestProcessed(status);
            return;
        }
        if (status != 200) {
            m_lastError = reply->text;
            const bool pending = !m_reqList->isEmpty();
            if (pending)
                loadFailed(status, reply->text);
            emit RequestProcessed(status);
            return;
        }
        handleImageReply(reply);
        return;
    }
    if (kind == QLatin1String("nimbrel/setstudy")) {
        m_reqList->remove(reply->id);
        if (status != 200) {
            m_lastError = reply->text;
            loadFailed(status, reply->text);
            emit RequestProcessed(status);
            return;
        }
        QString message;
        int code = 200;
        EdcUserPerm *permissions = m_permissions.get();
        if (!permissions) {
            setPermissions(new EdcUserPerm(this, m_db ? m_db->getUserName() : QString()));
            permissions = m_permissions.get();
        }
        const bool accepted = permissions->parsePermissionReply(body, m_loadByParts, message, code);
        if (!accepted) {
            // A refused reply ends the load; its code, never a success code, goes with it.
            loadFailed(code, tr("You do not have permission on this study."));
            emit RequestProcessed(code);
            return;
        }
        if (code != 200 || !message.isEmpty()) {
            const int failure = code == 200 ? 403 : code;
            loadFailed(failure, message);
            emit RequestProcessed(failure);
            return;
        }
        emit RequestProcessed(200);
        return;
    }
    if (kind == QLatin1String("nimbrel/setup")) {
        handleSetupReply(reply, body);
        return;
    }
    if (kind == QLatin1String("application/json")) {
        const QByteArray expanded = expand(body);
        if (reply->id == m_packageRequestId) {
            m_reqList->remove(reply->id);
            if (status == 200)
                m_packageBody = expanded;
            else
                m_lastError = reply->text;
            m_packageFiles.clear();
            const QJsonDocument document = QJsonDocument::fromJson(m_packageBody);
            for (const QJsonValue &value : document.array())
                m_packageFiles.append(value.toObject().value(QLatin1String("name")).toString());
        } else if (status == 200) {
            if (m_ecsrcPending && m_ecsrcCache)
                m_ecsrcCache->update(m_ecsrcKind, expanded);
            else if (m_lutPkgPending && m_lutPkgCache)
                m_lutPkgCache->update(m_lutPkgKind, expanded);
        }
        m_ecsrcPending = false;
        m_lutPkgPending = false;
        emit RequestProcessed(status);
        return;
    }
    if (kind.startsWith(QLatin1String(replyPrefix))) {
        handleMapReply(reply, body);
        return;
    }
    handleImageReply(reply);
}

void Study::handleMapReply(DBEvent *reply, const QByteArray &body)
{
    const QString kind = reply->kind.mid(int(qstrlen(replyPrefix)));
    const int status = reply->status;
    const int id = reply->id;
    const bool optional = m_optionalRequests.contains(id);

    struct Handler
    {
        const char *kind;
        void (Study::*apply)(const QByteArray &);
        bool compressed;
    };
    static const Handler handlers[] = {
        {"pagemap", &Study::setPageMap, false},         {"visitmap", &Study::setVisitMap, false},
        {"watermark", &Study::setWatermarks, false},    {"missingmap", &Study::setMissingMap, false},
        {"crftypemap", &Study::setCrfTypeMap, false},   {"crfbkgdmap", &Study::setCrfBkgdMap, false},
        {"qcproblemmap", &Study::setQueryCategoryMap, false}, {"centers", &Study::setSites, false},
        {"ccyclemap", &Study::setCcycleMap, true},      {"cvisitmap", &Study::setCvisitMap, true},
        {"cplatemap", &Study::setCplateMap, true},      {"ctermmap", &Study::setCtermMap, true},
        {"subjectaliasmap", &Study::setSubjectAliasMap, true},
    };
    for (const Handler &handler : handlers) {
        if (kind != QLatin1String(handler.kind))
            continue;
        emit RequestProcessed(status);
        m_reqList->remove(id);
        m_optionalRequests.remove(id);
        if (status == 200) {
            (this->*handler.apply)(handler.compressed ? expand(reply->body()) : body);
            finishedCheck();
        } else if (optional) {
            (this->*handler.apply)(QByteArray());
        } else {
            m_lastError = reply->text;
            m_reqList->cancelAll();
            m_failureSignalled = true;
            emit StudyLoadFailed();
        }
        return;
    }

    if (kind == QLatin1String("tips")) {
        emit RequestProcessed(status);
        m_reqList->remove(id);
        if (status == 200) {
            const QByteArray tips = expand(body);
            QTextStream stream(tips, QIODevice::ReadOnly);
            readTips(stream);
            finishedCheck();
        } else {
            qDebug("unable to load tips");
        }
    } else if (kind == QLatin1String("translations")) {
        emit RequestProcessed(status);
        m_reqList->remove(id);
        m_optionalRequests.remove(id);
        if (status == 200)
            setTranslations(expand(body));
    } else if (kind == QLatin1String("editchecks")) {
        emit RequestProcessed(status);
        m_reqList->remove(id);
        m_optionalRequests.remove(id);
        if (status == 200)
            m_editChecks = body;
        finishedCheck();
    } else if (kind == QLatin1String("server.config")) {
        emit RequestProcessed(status);
        m_reqList->remove(id);
        if (status == 200)
            setServerConfig(body);
        else
            m_lastError = reply->text;
        finishedCheck();
    } else if (kind == QLatin1String("logo") || kind == QLatin1String("reportstyle")) {
        emit RequestProcessed(status);
        m_reqList->remove(id);
        m_optionalRequests.remove(id);
        if (status == 200)
            (kind == QLatin1String("logo") ? m_logo : m_reportStyle) = body;
    } else if (kind == QLatin1String("mail") || kind == QLatin1String("clearstudycache")) {
        emit RequestProcessed(status);
        m_reqList->remove(id);
    } else if (kind == QLatin1String("usesubjectalias") || kind == QLatin1String("setlanguage")
               || kind == QLatin1String("releasestudy")) {
        emit RequestProcessed(status);
    } else if (kind == QLatin1String("subjectalias")) {
        emit RequestProcessed(status);
        m_reqList->remove(id);
        if (status == 200) {
            const QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
            for (const QString &line : lines) {
                if (line.trimmed().isEmpty())
                    continue;
                m_aliasText = line.trimmed();
                bool ok = false;
                m_aliasSubject = m_aliasText.toULongLong(&ok);
                if (!ok)
                    m_aliasSubject = 0;
                break;
            }
            m_lastError.clear();
        } else {
            m_lastError = reply->text;
        }
    } else if (kind == QLatin1String("idaliasop")) {
        emit RequestProcessed(status);
        m_reqList->remove(id);
        if (status == 200) {
            quint64 subject = 0;
            QString alias;
            JsonCommand::parseSubjectAliasReply(body, subject, alias);
            m_aliasSubject = subject;
            m_aliasText = alias;
            prepareIdMap();
            if (m_aliasOperation == 1)
                m_idMap->addAlias(subject, alias);
            else if (m_aliasOperation == 2)
                m_idMap->replaceAlias(subject, alias);
            else if (m_aliasOperation == 3)
                m_idMap->removeAlias(subject);
            m_lastError.clear();
        } else {
            m_lastError = reply->text;
        }
    } else {
        handleImageReply(reply);
    }
}

void Study::handleSetupReply(DBEvent *reply, const QByteArray &body)
{
    const int status = reply->status;
    if (!m_loadByParts && status == 200 && body.size() <= 4) {
        emit RequestProcessed(503);
        m_reqList->remove(reply->id);
        m_failureSignalled = true;
        emit SetupLoadFailed(503, tr("No setup defined"));
        return;
    }
    if (m_loadByParts)
        emit RequestProcessed(status);
    m_reqList->remove(reply->id);
    if (status != 200) {
        m_lastError = reply->text;
        m_reqList->cancelAll();
        m_failureSignalled = true;
        emit StudyLoadFailed();
        emit SetupLoadFailed(status, reply->text);
        if (!m_loadByParts)
            emit RequestProcessed(503);
        return;
    }
    const QByteArray expanded = expand(body);
    QTextStream stream(expanded, QIODevice::ReadOnly);
    const bool read = !expanded.isEmpty() && readSetupJson(stream, !m_loadByParts);
    if (read) {
        if (!m_loadByParts) {
            emit RequestProcessed(200);
            return;
        }
        if (m_oldAtMost3_8 && connectionAlive())
            m_reqList->append(m_db->getTips(this));
        finishedCheck();
        return;
    }
    m_reqList->cancelAll();
    m_failureSignalled = true;
    if (expanded.isEmpty()) {
        // A body that does not expand is no setup at all: one failure, never an empty study.
        m_setupEmpty = true;
        emit StudyLoadFailed(200, tr("Error: Unable to load study setup"));
        emit SetupLoadFailed(200, QString());
    } else {
        QString text;
        if (lastSetupError().isEmpty())
            text = m_setupVersionCompatible ? tr("Error: Unable to load study setup.")
                                            : tr("Incompatible study setup version");
        else if (probeOldSetupHeader(expanded))
            text = tr("Old study setup: Study migration required");
        else
            text = tr("Error: Unable to load study setup file");
        emit StudyLoadFailed(200, text);
        emit SetupLoadFailed(200, text);
    }
    if (!m_loadByParts)
        emit RequestProcessed(503);
}

void Study::handleImageReply(DBEvent *reply)
{
    QString name;
    bool found = false;
    for (int i = 0; i < m_pendingImages.size(); ++i) {
        if (m_pendingImages.at(i).first == reply->id) {
            name = m_pendingImages.takeAt(i).second;
            found = true;
            break;
        }
    }
    if (!found) {
        // A reply of a kind nobody expects still ends the wait of its request.
        if (m_reqList->contains(reply->id)) {
            m_reqList->remove(reply->id);
            m_optionalRequests.remove(reply->id);
            m_lastError = tr("Unexpected reply \"%1\" from the server.").arg(reply->kind);
            emit RequestProcessed(reply->status == 200 ? 500 : reply->status);
        }
        return;
    }
    if (!m_imageTypes.contains(name))
        m_imageTypes.insert(name, reply->kind.mid(6).toLower());
    m_imageFetchedHighRes.insert(name, m_highResolution);
    const QByteArray body = reply->body();
    if (reply->status == 200)
        m_imageCache.insert(name, new QByteArray(body), qMax<qsizetype>(1, body.size() / 1048576));
    else
        m_imageCache.insert(name, new QByteArray(), 1);
    emit ImageAvailable(name);
}
