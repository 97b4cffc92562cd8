#include "net/dbhandler.h"

#include "base/busyindicator.h"
#include "net/db.h"
#include "net/zteventloop.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {

uint number(const QString &text)
{
    return text.toUInt(nullptr, 10);
}

bool nonZero(const QString &text)
{
    return number(text) != 0;
}

// Kinds whose body is the first text as Latin-1.
bool sendsFirstAsLatin1(DB_REQ kind)
{
    switch (kind) {
    case REQ_PUT_SERVER_CONFIG:
    case REQ_PUT_MASTER_CONFIG:
    case REQ_PUT_INBOUND_CONFIG:
    case REQ_PUT_OUTBOUND_CONFIG:
    case REQ_PUT_REPLYFAX_CONFIG:
    case REQ_PUT_STUDY_DB:
    case REQ_ADD_STUDY:
    case REQ_PUT_INBOUND_DB:
    case REQ_PUT_OUTBOUND_DB:
    case REQ_NOTIFY_RECEIPT:
    case REQ_COPY_STUDY_INFO:
    case REQ_COPY_STUDY_INFO_REVERSE:
        return true;
    default:
        return false;
    }
}

bool isLatin1(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    Q_UNUSED(decoded)
    return !decoder.hasError();
}

} // namespace

DBhandler::DBhandler(DB *session, QObject *parent)
    : QObject(parent)
    , db(session)
    , waitLoop(new ZTeventLoop(this))
{
    // Only a running wait ends here: a reply that arrives while nobody waits
    // must not pop the override cursor of whoever set one.
    ZTeventLoop *loop = waitLoop;
    connect(this, &DBhandler::RequestProcessed, loop, [loop](int status) {
        if (loop->isWaiting())
            loop->slotQuit(status);
    });
    waitLoop->setDB(session);
    if (session)
        sessions.append(session);
}

DBhandler::~DBhandler()
{
    reset();
    for (const QPointer<DB> &session : qAsConst(sessions)) {
        if (session)
            session->cancelRequestsFor(this);
    }
    delete waitLoop;
}

void DBhandler::setDB(DB *session)
{
    db = session;
    waitLoop->setDB(session);
    if (session && !sessions.contains(session))
        sessions.append(session);
}

bool DBhandler::refuse(const QString &reason)
{
    error = reason;
    return false;
}

bool DBhandler::request(DB_REQ kind, const QString &first, const QString &second,
                        const QByteArray &body, int flag)
{
    error.clear();
    if (!db || !db->isConnected())
        return refuse(tr("Not connected to the server."));
    if (kind == REQ_GET_SUBJECT_ALIAS_MAP && !first.isEmpty())
        return refuse(tr("Unknown request %1.").arg(int(kind)));
    // A text that the request's character set cannot hold is refused rather
    // than sent with "?" in place of the characters it cannot carry.
    if (sendsFirstAsLatin1(kind) && !isLatin1(first))
        return refuse(tr("The text holds characters that cannot be sent in this request."));
    if (kind == REQ_RESTRICT_STUDY && !isUtf8(body))
        return refuse(tr("The message is not valid UTF-8 text."));
    const std::function<int()> send = commandFor(kind, first, second, body, flag);
    if (!send)
        return refuse(tr("Unknown request %1.").arg(int(kind)));

    if (pendingIds.isEmpty())
        pushWaitCursor();
    const int id = send();
    pendingIds.append(id);
    requestKinds.insert(id, int(kind));
    return true;
}

std::function<int()> DBhandler::commandFor(DB_REQ kind, const QString &a, const QString &b,
                                           const QByteArray &body, int flag)
{
    DB *d = db;
    QObject *r = this;
    const bool compress = flag != 0;
    const QByteArray latin1 = a.toLatin1();
    switch (kind) {
    case REQ_LIST_USERS: return [=] { return d->listUsers(r, compress, a == QLatin1String("true")); };
    case REQ_GET_USER: return [=] { return d->getUser(r, a, b == QLatin1String("true")); };
    case REQ_LIST_USER_ROLES: return [=] { return d->listUserRoles(r, a); };
    case REQ_SAVE_USER:
        return [=] {
            return d->saveUser(r, a, !b.isEmpty(), int(number(b)), !body.isEmpty(),
                               nonZero(QString::fromLatin1(body)));
        };
    case REQ_SAVE_USER_ROLE: return [=] { return d->saveUserRole(r, a); };
    case REQ_GET_STUDY_LIST: return [=] { return d->getStudyList(r, nonZero(a), nonZero(b), compress); };
    case REQ_LIST_ROLES: return [=] { return d->listRoles(r, number(a), compress); };
    case REQ_LOCK_USER: return [=] { return d->lockUser(r, a); };
    case REQ_UNLOCK_USER: return [=] { return d->unlockUser(r); };
    case REQ_GET_ROLE: return [=] { return d->getRole(r, number(a)); };
    case REQ_SAVE_ROLE: return [=] { return d->saveRole(r, a); };
    case REQ_CHANGE_PASSWORD:
        return [=] { return d->changePassword(r, a, b, int(number(QString::fromLatin1(body)))); };
    case REQ_LOCK_ROLE: return [=] { return d->lockRole(r, number(a)); };
    case REQ_LIST_ROLE_PERMISSIONS: return [=] { return d->listRolePermissions(r, number(a)); };
    case REQ_SAVE_ROLE_PERMISSIONS: return [=] { return d->saveRolePermissions(r, a); };
    case REQ_NEXT_ROLE: return [=] { return d->nextRole(r); };
    case REQ_UNLOCK_ROLE: return [=] { return d->unlockRole(r); };
    case REQ_STUDY_REPORT_CATALOGUE: return [=] { return d->getReportCatalogue(r, true, compress); };
    case REQ_SYSTEM_REPORT_CATALOGUE: return [=] { return d->getReportCatalogue(r, false, compress); };
    case REQ_SET_STUDY: return [=] { return d->setStudy(r, number(a), false); };
    case REQ_GET_SERVER_CONFIG: return [=] { return d->getServerConfig(r); };
    case REQ_PUT_SERVER_CONFIG: return [=] { return d->putServerConfig(r, latin1); };
    case REQ_LIST_ROLE_USERS: return [=] { return d->listRoleUsers(r, number(a), compress); };
    case REQ_GET_STUDY_USERS: return [=] { return d->getStudyUsers(r); };
    case REQ_GET_CENTERS: return [=] { return d->getCenters(r, false, 0); };
    case REQ_GET_MASTER_CONFIG: return [=] { return d->getConfig(r, QStringLiteral("master.config")); };
    case REQ_PUT_MASTER_CONFIG: return [=] { return d->putConfig(r, QStringLiteral("master.config"), latin1); };
    case REQ_GET_INBOUND_CONFIG: return [=] { return d->getConfig(r, QStringLiteral("inbound.config")); };
    case REQ_PUT_INBOUND_CONFIG: return [=] { return d->putConfig(r, QStringLiteral("inbound.config"), latin1); };
    case REQ_GET_OUTBOUND_CONFIG: return [=] { return d->getConfig(r, QStringLiteral("outbound.config")); };
    case REQ_PUT_OUTBOUND_CONFIG: return [=] { return d->putConfig(r, QStringLiteral("outbound.config"), latin1); };
    case REQ_GET_REPLYFAX_CONFIG: return [=] { return d->getConfig(r, QStringLiteral("replyfax.config")); };
    case REQ_PUT_REPLYFAX_CONFIG: return [=] { return d->putConfig(r, QStringLiteral("replyfax.config"), latin1); };
    case REQ_ENABLE_STUDY: return [=] { return d->enableStudy(r, number(a), b); };
    case REQ_DISABLE_STUDY: return [=] { return d->disableStudy(r, a); };
    case REQ_ENABLE_INCOMING: return [=] { return d->enableIncoming(r, a); };
    case REQ_DISABLE_INCOMING: return [=] { return d->disableIncoming(r, a); };
    case REQ_GET_STUDY_DB: return [=] { return d->getStudyDb(r, number(a)); };
    case REQ_PUT_STUDY_DB: return [=] { return d->putStudyDb(r, latin1); };
    case REQ_START_OUTBOUND: return [=] { return d->startOutbound(r); };
    case REQ_STOP_OUTBOUND: return [=] { return d->stopOutbound(r); };
    case REQ_RELEASE_STUDY: return [=] { return d->releaseStudy(r); };
    case REQ_ADD_STUDY: return [=] { return d->addStudy(r, latin1); };
    case REQ_DELETE_STUDY: return [=] { return d->deleteStudy(r, number(a), false, false); };
    case REQ_GET_INBOUND_DB: return [=] { return d->getInboundDb(r); };
    case REQ_PUT_INBOUND_DB: return [=] { return d->putInboundDb(r, latin1); };
    case REQ_GET_OUTBOUND_DB: return [=] { return d->getOutboundDb(r); };
    case REQ_PUT_OUTBOUND_DB: return [=] { return d->putOutboundDb(r, latin1); };
    case REQ_GET_ROUTER_IDS: return [=] { return d->getRouterIds(r, a); };
    case REQ_GET_ROUTER_IMAGE: return [=] { return d->getRouterImage(r, a, b); };
    case REQ_NEW_ROUTER_IMAGE: return [=] { return d->newRouterImage(r, a, b, body); };
    case REQ_DELETE_ROUTER_IMAGE: return [=] { return d->deleteRouterImage(r, a); };
    case REQ_LOCK_ROUTER_FAX: return [=] { return d->lockRouterFax(r, a); };
    case REQ_UNLOCK_ROUTER_FAX: return [=] { return d->unlockRouterFax(r, a); };
    case REQ_GET_ROUTER_LOCKS: return [=] { return d->getRouterLocks(r, a); };
    case REQ_GET_INCOMING_RECEIPT: return [=] { return d->getIncomingReceipt(r, a); };
    case REQ_NOTIFY_RECEIPT: return [=] { return d->notifyReceipt(r, latin1); };
    case REQ_GET_FAX_ID: return [=] { return d->getFaxId(r, a); };
    case REQ_LOG_ROUTER_ACTION: return [=] { return d->logRouterAction(r, a, b); };
    case REQ_RESTRICT_STUDY: return [=] { return d->restrictStudy(r, number(a), int(number(b)), body); };
    case REQ_IDENTIFY_ROUTER_IMAGE: return [=] { return d->identifyRouterImage(r, a, b, body); };
    case REQ_GET_PLATE_INFO: return [=] { return d->getPlateInfo(r, number(a), number(b)); };
    case REQ_LOCK_STUDY: return [=] { return d->lockStudy(r, number(a)); };
    case REQ_UNLOCK_STUDY: return [=] { return d->unlockStudy(r); };
    case REQ_PUT_SETUP: return [=] { return d->putSetup(r, body); };
    case REQ_PUT_IMAGE: return [=] { return d->putImage(r, a, b, body); };
    case REQ_PUT_SCHEMA: return [=] { return d->putSchema(r, body); };
    case REQ_PUT_SCHEMA_STL: return [=] { return d->putSchemaStl(r, body); };
    case REQ_PUT_TIPS: return [=] { return d->putTips(r, body); };
    case REQ_PUT_FILE_MAP: return [=] { return d->putFileMap(r, body); };
    case REQ_GET_EC_FILE: return [=] { return d->getFile(r, QStringLiteral("ec"), a, number(b)); };
    case REQ_PUT_EC_FILE: return [=] { return d->putFile(r, QStringLiteral("ec"), a, body); };
    case REQ_CHECK_SYNTAX: return [=] { return d->checkSyntax(r, nonZero(a), b, body); };
    case REQ_GET_STUDY_CENTERS: return [=] { return d->getCenters(r, true, number(a)); };
    case REQ_PUT_CENTERS: return [=] { return d->putCenters(r, body); };
    case REQ_GET_VISIT_MAP: return [=] { return d->getVisitMap(r, true, number(a)); };
    case REQ_PUT_VISIT_MAP: return [=] { return d->putVisitMap(r, body); };
    case REQ_GET_CTERM_MAP: return [=] { return d->getCTermMap(r, number(a)); };
    case REQ_PUT_CTERM_MAP: return [=] { return d->putCTermMap(r, body); };
    case REQ_GET_CCYCLE_MAP: return [=] { return d->getCCycleMap(r, number(a)); };
    case REQ_PUT_CCYCLE_MAP: return [=] { return d->putCCycleMap(r, body); };
    case REQ_GET_CVISIT_MAP: return [=] { return d->getCVisitMap(r, number(a)); };
    case REQ_PUT_CVISIT_MAP: return [=] { return d->putCVisitMap(r, body); };
    case REQ_GET_CPLATE_MAP: return [=] { return d->getCPlateMap(r, number(a)); };
    case REQ_PUT_CPLATE_MAP: return [=] { return d->putCPlateMap(r, body); };
    case REQ_GET_CRF_TYPE_MAP: return [=] { return d->getCrfTypeMap(r, true, number(a)); };
    case REQ_PUT_CRF_TYPE_MAP: return [=] { return d->putCrfTypeMap(r, body); };
    case REQ_LIST_EC_FILES: return [=] { return d->enumerateFiles(r, QStringLiteral("ec"), number(a)); };
    case REQ_DELETE_EC_FILE: return [=] { return d->deleteFile(r, QStringLiteral("ec"), a); };
    case REQ_COMPILE_EDIT_CHECKS: return [=] { return d->compileEditChecks(r, true, nonZero(a)); };
    case REQ_GET_MISSING_MAP: return [=] { return d->getMissingMap(r, true, number(a)); };
    case REQ_PUT_MISSING_MAP: return [=] { return d->putMissingMap(r, body); };
    case REQ_GET_LUT_MAP: return [=] { return d->getLutMap(r, true, number(a)); };
    case REQ_PUT_LUT_MAP: return [=] { return d->putLutMap(r, body); };
    case REQ_GET_QC_SORT: return [=] { return d->getQcSort(r, true, number(a)); };
    case REQ_PUT_QC_SORT: return [=] { return d->putQcSort(r, body); };
    case REQ_GET_QC_TITLES: return [=] { return d->getQcTitles(r, true, number(a)); };
    case REQ_PUT_QC_TITLES: return [=] { return d->putQcTitles(r, body); };
    case REQ_GET_QC_COVERS: return [=] { return d->getQcCovers(r, true, number(a)); };
    case REQ_PUT_QC_COVERS: return [=] { return d->putQcCovers(r, body); };
    case REQ_GET_QC_MESSAGES: return [=] { return d->getQcMessages(r, true, number(a)); };
    case REQ_PUT_QC_MESSAGES: return [=] { return d->putQcMessages(r, body); };
    case REQ_GET_PAGE_MAP: return [=] { return d->getPageMap(r, true, number(a)); };
    case REQ_PUT_PAGE_MAP: return [=] { return d->putPageMap(r, body); };
    case REQ_RUN_REPORT: return [=] { return d->runReport(r, false, a, b, true); };
    case REQ_RUN_SITES_CHECK:
        return [=] { return d->runReport(r, false, QStringLiteral("ZT_ICcenters"), QString(), true); };
    case REQ_RUN_SCHEMA_CHECK:
        return [=] { return d->runReport(r, false, QStringLiteral("ZT_ICschema"), QString(), true); };
    case REQ_RUN_VISIT_MAP_CHECK:
        return [=] { return d->runReport(r, false, QStringLiteral("ZT_ICvisitmap"), QString(), true); };
    case REQ_GET_LUT_FILE: return [=] { return d->getFile(r, QStringLiteral("lut"), a, number(b)); };
    case REQ_PUT_LUT_FILE: return [=] { return d->putFile(r, QStringLiteral("lut"), a, body); };
    case REQ_LOCK_STUDY_DATA: return [=] { return d->lockStudyData(r, number(a)); };
    case REQ_UNLOCK_STUDY_DATA: return [=] { return d->unlockStudyData(r, number(a)); };
    case REQ_RENAME_EC_FILE: return [=] { return d->renameFile(r, QStringLiteral("ec"), a, b); };
    case REQ_LIST_BKGD_FILES: return [=] { return d->enumerateFiles(r, QStringLiteral("bkgd"), 0); };
    case REQ_LIST_LUT_FILES: return [=] { return d->enumerateFiles(r, QStringLiteral("lut"), number(a)); };
    case REQ_RENAME_LUT_FILE: return [=] { return d->renameFile(r, QStringLiteral("lut"), a, b); };
    case REQ_DELETE_LUT_FILE: return [=] { return d->deleteFile(r, QStringLiteral("lut"), a); };
    case REQ_PUT_BKGD_FILE: return [=] { return d->putFile(r, QStringLiteral("bkgd"), a, body); };
    case REQ_SET_STUDY_KEEP: return [=] { return d->setStudy(r, number(a), true); };
    case REQ_COPY_STUDY_INFO: return [=] { return d->copyStudyInfo(r, latin1, false); };
    case REQ_COPY_STUDY_INFO_REVERSE: return [=] { return d->copyStudyInfo(r, latin1, true); };
    case REQ_SERVER_FILE_INFO: return [=] { return d->getServerFileInfo(r, a, false, false); };
    case REQ_CHECK_SETUP_WRITABLE:
        return [=] { return d->getServerFileInfo(r, QStringLiteral("setup"), false, true); };
    case REQ_CHECK_FILE_WRITABLE: return [=] { return d->getServerFileInfo(r, a, false, true); };
    case REQ_IDENTIFY_ROUTER_FAXES:
        return [=] {
            const QStringList parts = a.split(QLatin1Char('|'));
            if (parts.size() > 3)
                return d->identifyRouterFaxes(r, a, QString(), QString(), b);
            return d->identifyRouterFaxes(r, parts.value(0), parts.value(1), parts.value(2), b);
        };
    case REQ_LIST_GEC_FILES: return [=] { return d->enumerateFiles(r, QStringLiteral("gec"), 0); };
    case REQ_GET_GEC_FILE: return [=] { return d->getFile(r, QStringLiteral("gec"), a, 0); };
    case REQ_LIST_GLUT_FILES: return [=] { return d->enumerateFiles(r, QStringLiteral("glut"), 0); };
    case REQ_GET_GLUT_FILE: return [=] { return d->getFile(r, QStringLiteral("glut"), a, 0); };
    case REQ_DELETE_BKGD_FILES: return [=] { return d->deleteFiles(r, QStringLiteral("bkgd"), body); };
    case REQ_GET_CRF_BKGD_MAP: return [=] { return d->getCrfBkgdMap(r, true, number(a)); };
    case REQ_PUT_CRF_BKGD_MAP: return [=] { return d->putCrfBkgdMap(r, body); };
    case REQ_RENAME_BKGD_FILES: return [=] { return d->renameFiles(r, QStringLiteral("bkgd"), body); };
    case REQ_PUT_GEC_FILE: return [=] { return d->putFile(r, QStringLiteral("gec"), a, body); };
    case REQ_PUT_GLUT_FILE: return [=] { return d->putFile(r, QStringLiteral("glut"), a, body); };
    case REQ_RENAME_GEC_FILE: return [=] { return d->renameFile(r, QStringLiteral("gec"), a, b); };
    case REQ_DELETE_GEC_FILE: return [=] { return d->deleteFile(r, QStringLiteral("gec"), a); };
    case REQ_RENAME_GLUT_FILE: return [=] { return d->renameFile(r, QStringLiteral("glut"), a, b); };
    case REQ_DELETE_GLUT_FILE: return [=] { return d->deleteFile(r, QStringLiteral("glut"), a); };
    case REQ_LOCK_DATA: return [=] { return d->lockData(r, number(a)); };
    case REQ_UNLOCK_DATA: return [=] { return d->unlockData(r, number(a)); };
    case REQ_GET_ALL_STUDIES: return [=] { return d->getAllStudies(r); };
    case REQ_GET_TOOL_STUDY_LIST: return [=] { return d->getToolStudyList(r, nonZero(a)); };
    case REQ_GET_STUDY_SPACES: return [=] { return d->getConfig(r, QStringLiteral("studyspaces")); };
    case REQ_DELETE_STUDY_DATA: return [=] { return d->deleteStudy(r, number(a), true, false); };
    case REQ_DELETE_STUDY_DATA_SETUP: return [=] { return d->deleteStudy(r, number(a), false, true); };
    case REQ_GET_LOGIN_BROADCAST: return [=] { return d->getBroadcast(r, QStringLiteral("login_html"), false); };
    case REQ_PUT_LOGIN_BROADCAST: return [=] { return d->putBroadcast(r, QStringLiteral("login_html"), body); };
    case REQ_GET_WATERMARK: return [=] { return d->getWatermark(r, false, 0); };
    case REQ_PUT_WATERMARK: return [=] { return d->putWatermark(r, body); };
    case REQ_GET_QC_PROBLEM_MAP: return [=] { return d->getQcProblemMap(r, true, number(a)); };
    case REQ_PUT_QC_PROBLEM_MAP: return [=] { return d->putQcProblemMap(r, body); };
    case REQ_GET_INBOUND_STATUS: return [=] { return d->getInboundStatus(r); };
    case REQ_GET_OUTBOUND_STATUS: return [=] { return d->getOutboundStatus(r); };
    case REQ_UPDATE_CONTACT_INFO: return [=] { return d->updateContactInfo(r, a, body); };
    case REQ_GET_COUNTRY_CODES: return [=] { return d->getCountryCodes(r, true); };
    case REQ_SYSTEM_REPORT_INFO: return [=] { return d->getReportInfo(r, false, compress); };
    case REQ_STUDY_REPORT_INFO: return [=] { return d->getReportInfo(r, true, compress); };
    case REQ_GET_SUBJECT_ALIAS_MAP: return [=] { return d->getSubjectAliasMap(r, true); };
    case REQ_PUT_SUBJECT_ALIAS_MAP: return [=] { return d->putSubjectAliasMap(r, body); };
    case REQ_LIST_USERS_BY_EMAIL: return [=] { return d->listUsersByEmail(r, a); };
    case REQ_GET_TRANSLATIONS: return [=] { return d->getTranslations(r, true, number(a)); };
    case REQ_PUT_TRANSLATIONS: return [=] { return d->putTranslations(r, body); };
    case REQ_GET_PERMISSION_LOG:
        return [=] {
            return d->getPermissionLog(r, body, a.isEmpty() ? -1 : int(number(a)),
                                       b.isEmpty() ? -1 : int(number(b)));
        };
    case REQ_COUNT_PERMISSION_LOG: return [=] { return d->countPermissionLog(r, body); };
    case REQ_LIST_QC_CATEGORY_RESTRICTIONS: return [=] { return d->listQcCategoryRestrictions(r, a, b, false); };
    case REQ_SAVE_QC_CATEGORY_RESTRICTIONS:
        return [=] { return d->saveQcCategoryRestrictions(r, number(a), number(b), body); };
    case REQ_SETUP_AUDIT: {
        const QString types = setupAuditTypes, styles = setupAuditStyles, modules = setupAuditModules,
                      plates = setupAuditPlates, fields = setupAuditFields;
        const int days = setupAuditDays;
        return [=] { return d->getSetupAudit(r, types, styles, modules, plates, fields, days, true); };
    }
    case REQ_GET_SETUP: return [=] { return d->getSetup(r, nonZero(a), 0); };
    case REQ_GET_EPRO_ADMIN: return [=] { return d->getEproAdmin(r, a, b, false); };
    case REQ_PUT_EPRO_ADMIN: return [=] { return d->putEproAdmin(r, a.toUtf8(), false); };
    case REQ_GET_EPRO_NOTIFICATIONS: return [=] { return d->getEproNotifications(r, true, number(a)); };
    case REQ_PUT_EPRO_NOTIFICATIONS: return [=] { return d->putEproNotifications(r, body); };
    case REQ_CONFIG_AUDIT: {
        const QString types = configAuditTypes;
        const int days = configAuditDays;
        return [=] { return d->getConfigAudit(r, types, days, true); };
    }
    case REQ_NONE:
        break;
    }
    return {};
}

bool DBhandler::event(QEvent *e)
{
    // Everything but replies (deferred deletes, queued calls, timers) is Qt's.
    if (e->type() != DBEvent::EventType)
        return QObject::event(e);
    auto *reply = dynamic_cast<DBEvent *>(e);
    if (!reply || !pendingIds.removeOne(reply->id))
        return QObject::event(e);

    lastStatus = reply->status;
    if (pendingIds.isEmpty()) {
        restoreWaitCursor();
        emit RequestProcessed(reply->status);
    }
    const DB_REQ kind = DB_REQ(requestKinds.value(reply->id, 0));
    if (reply->status == 200)
        emit ResponseSuccess(kind, reply);
    else
        emit ResponseError(kind, reply);
    return true;
}

int DBhandler::execEventLoop()
{
    // With nothing outstanding no reply would ever end the wait: the answer
    // is the last reply's status (the caller may have let it arrive already).
    if (pendingIds.isEmpty())
        return db && db->isConnected() ? lastStatus : 602;
    return waitLoop->exec(QEventLoop::ExcludeUserInputEvents, true);
}

void DBhandler::reset()
{
    if (!pendingIds.isEmpty())
        restoreWaitCursor();
    db = nullptr;
    requestKinds.clear();
    pendingIds.clear();
}

void DBhandler::pushWaitCursor()
{
    BusyIndicator *indicator = BusyIndicator::installed();
    if (!indicator || cursorPushed)
        return;
    indicator->showWait();
    cursorPushed = true;
}

void DBhandler::restoreWaitCursor()
{
    if (!cursorPushed)
        return;
    cursorPushed = false;
    if (BusyIndicator *indicator = BusyIndicator::installed())
        indicator->hideWait();
}

#include "moc_dbhandler.cpp"
