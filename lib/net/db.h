#pragma once

#include "base/rangelist.h"
#include "net/bgqueue.h"

#include <QHash>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>

class CertificateAsker;
class DBEvent;
class QNetworkInformation;
class QNetworkReply;
class QNetworkRequest;
class ZTNetwork;

// A program's connection to one study server: the login state, the pending
// requests and one method per server command. Every command method returns a
// request id at once; the reply arrives later as a DBEvent posted to the
// receiver given with it.
class DB : public QObject
{
    Q_OBJECT
public:
    using Pairs = QList<QPair<QVariant, QVariant>>;

    explicit DB(const QString &userName = QString(), QObject *parent = nullptr);
    ~DB() override;

    // ---- connection -------------------------------------------------------
    // Replaces the transport; requests still pending on the old one end with
    // 602 for their receivers. Always 0.
    int connect(QObject *receiver, const QString &host);
    // Kept for the login window's remembered answer. It never lets an
    // unverified certificate through by itself: only a certificate the user
    // accepted for this host (pinned) passes without a question.
    void setAskOnCertificateError(bool ask) { askOnCertificateError = ask; }
    bool asksOnCertificateError() const { return askOnCertificateError; }
    // Authorities added to this connection's TLS configuration; defaults to
    // "CA.pem" in the application directory. Takes effect at the next connect.
    void setCaFilePath(const QString &path) { caFilePath = path; }
    // The CA file of connections constructed from now on (empty: the
    // application directory's "CA.pem").
    static void setDefaultCaFilePath(const QString &path);
    QString caFile() const { return caFilePath; }
    void setCertificateAsker(CertificateAsker *asker) { certificateAsker = asker; }
    // Host names whose certificate problems unattended runs accept (empty
    // unless configured).
    static void setUnattendedTrustedHosts(const QStringList &hosts);
    static QStringList unattendedTrustedHosts();
    // Server certificates (SHA-256) the user accepted, per host, for this process.
    static bool isCertificatePinned(const QString &host, const QSslCertificate &certificate);
    static void clearPinnedCertificates();

    // ---- sending ----------------------------------------------------------
    int get(QObject *receiver, const QString &path);
    int post(QObject *receiver, const QString &path, const QByteArray &body);
    static QString buildCommandPath(const QString &command, const Pairs &pairs,
                                    bool compress, bool json);
    int getCommand(QObject *receiver, const QString &command, const Pairs &pairs, bool compress);
    int pendingCount() const { return int(pending.size()); }
    // The receiver of request id gets its body in pieces as they arrive: each piece is sent
    // (not posted) as a DBEvent of PieceType while the server's status is 2xx. The reply
    // still ends with its DBEvent, with status, kind and text as always and a body of
    // what was not handed over; only that event says whether the reply arrived whole.
    void receiveInPieces(int id);

    // ---- login, heartbeat (see also the login-reply values below) ---------
    int authorize(QObject *receiver, const QString &userName, const QString &password,
                  const QString &program, int heartbeat, const QString &protocol,
                  const QString &authCode, bool getNewCode, bool trustDevice);
    int authorizeSso(QObject *receiver, const QByteArray &idToken, const QString &program,
                     int heartbeat, const QString &protocol);
    int checkPasswordSso(QObject *receiver, const QByteArray &idToken);
    void do_heartbeat();
    // The quiet interval the login requests set (45000 ms); tests shorten it.
    void setLoginHeartbeatInterval(int milliseconds) { loginHeartbeatInterval = milliseconds; }
    int currentHeartbeatInterval() const { return heartbeatInterval; }
    bool isHeartbeatRunning() const { return heartbeatTimer.isActive(); }
    // No heartbeat until the next login request: a login the server did not complete
    // (a code is asked for, or the user was refused) has no session to keep alive.
    void stopHeartbeat()
    {
        heartbeatInterval = 0;
        heartbeatTimer.stop();
    }

    // ---- commands kept with the core --------------------------------------
    int setLanguage(QObject *receiver, const QString &language);
    int getSetupAudit(QObject *receiver, const QString &types, const QString &styles,
                      const QString &modules, const QString &plates, const QString &fields,
                      int days, bool compress);
    int getNewRecords(QObject *receiver, const QString &lastRaster, const QString &plates,
                      const QString &visits, bool ascending, bool byFax, int count,
                      bool manual, bool readOnly);
    int newRecordOperation(QObject *receiver, const QByteArray &body, int operation);

    // ---- records, keys, locks, subjects -----------------------------------
    int getRecord(QObject *receiver, quint64 id, quint32 plate, quint32 visit);
    int putRecord(QObject *receiver, quint64 id, quint32 plate, quint32 visit, const QByteArray &body);
    int changeKeys(QObject *receiver, quint64 id, quint32 visit, quint32 plate,
                   const QString &keysText, const QString &reason, bool moveMeta,
                   bool becomeSecondary);
    int getRecordList(QObject *receiver, quint64 id, bool deref);
    int getSequences(QObject *receiver, quint64 id, quint32 plate);
    int getSequence(QObject *receiver);
    int lockSubject(QObject *receiver, quint64 id);
    int lockVisit(QObject *receiver, quint64 id, quint32 visit);
    int lockRecord(QObject *receiver, quint64 id, quint32 visit, quint32 plate);
    int unlockSubject(QObject *receiver, quint64 id);
    int unlockVisit(QObject *receiver, quint64 id, quint32 visit);
    int unlockRecord(QObject *receiver, quint64 id, quint32 visit, quint32 plate);
    int getRecordKeysInfo(QObject *receiver, quint64 id, quint32 visit, quint32 plate, bool imageInfo);
    int getVisitKeysInfo(QObject *receiver, quint64 id, quint32 visit, bool imageInfo);
    int getKeysInfo(QObject *receiver, bool imageInfo);
    int getSubjectsByField(QObject *receiver, quint32 plate, quint32 field, const QString &visits,
                           const QString &levels, const QString &statuses, int opcode,
                           const QString &value);
    int getSubjectList(QObject *receiver, quint32 site);
    int getSubjectAlias(QObject *receiver, quint64 id);
    int getSubjectIdForAlias(QObject *receiver, const QString &alias);
    int addSubjectAlias(QObject *receiver, quint64 id, const QString &alias);
    int changeSubjectAlias(QObject *receiver, quint64 id, const QString &alias);
    int useSubjectAlias(QObject *receiver, bool use);
    static QByteArray subjectSelectionDocument(quint32 plate, quint32 field, const QString &visits,
                                               const QString &levels, const QString &statuses,
                                               int opcode, const QString &value);

    // ---- study files -------------------------------------------------------
    // One study file ("studyinfo"). A study number 0 names no study.
    int getCCycleMap(QObject *receiver, quint32 study);
    int getCPlateMap(QObject *receiver, quint32 study);
    int getCTermMap(QObject *receiver, quint32 study);
    int getCVisitMap(QObject *receiver, quint32 study);
    int getCrfBkgdMap(QObject *receiver, bool compress, quint32 study);
    int getCrfTypeMap(QObject *receiver, bool compress, quint32 study);
    int getEproNotifications(QObject *receiver, bool compress, quint32 study);
    int getLutMap(QObject *receiver, bool compress, quint32 study);
    int getMissingMap(QObject *receiver, bool compress, quint32 study);
    int getPageMap(QObject *receiver, bool compress, quint32 study);
    int getQcCovers(QObject *receiver, bool compress, quint32 study);
    int getQcMessages(QObject *receiver, bool compress, quint32 study);
    int getQcSort(QObject *receiver, bool compress, quint32 study);
    int getQcTitles(QObject *receiver, bool compress, quint32 study);
    int getQcProblemMap(QObject *receiver, bool compress, quint32 study);
    int getReportStyle(QObject *receiver, bool compress, quint32 study);
    int getStudyLogo(QObject *receiver, bool compress, quint32 study);
    int getTranslations(QObject *receiver, bool compress, quint32 study);
    int getVisitMap(QObject *receiver, bool compress, quint32 study);
    int getWatermark(QObject *receiver, bool compress, quint32 study);
    // The study piece comes before "&compress" here, unlike the maps above.
    int getCenters(QObject *receiver, bool compress, quint32 study);
    int getEditChecks(QObject *receiver, quint32 study, bool refresh);
    int getSetup(QObject *receiver, bool checkWritePerm, quint32 study);
    int getSubjectAliasMap(QObject *receiver, bool compress);
    int getTips(QObject *receiver);
    int getServerConfig(QObject *receiver);
    int getFaxTasks(QObject *receiver);
    int getReportLists(QObject *receiver);
    int getTasks(QObject *receiver);
    int getViewLists(QObject *receiver);

    // Writing one study file ("putstudyinfo"). These compress the content
    // themselves and say so with "&compressed" ...
    int putCCycleMap(QObject *receiver, const QByteArray &body);
    int putCPlateMap(QObject *receiver, const QByteArray &body);
    int putCrfBkgdMap(QObject *receiver, const QByteArray &body);
    int putCrfTypeMap(QObject *receiver, const QByteArray &body);
    int putCTermMap(QObject *receiver, const QByteArray &body);
    int putCVisitMap(QObject *receiver, const QByteArray &body);
    int putCenters(QObject *receiver, const QByteArray &body);
    int putLutMap(QObject *receiver, const QByteArray &body);
    int putMissingMap(QObject *receiver, const QByteArray &body);
    int putQcCovers(QObject *receiver, const QByteArray &body);
    int putQcMessages(QObject *receiver, const QByteArray &body);
    int putQcTitles(QObject *receiver, const QByteArray &body);
    int putQcProblemMap(QObject *receiver, const QByteArray &body);
    int putTranslations(QObject *receiver, const QByteArray &body);
    int putSchema(QObject *receiver, const QByteArray &body);
    int putSchemaStl(QObject *receiver, const QByteArray &body);
    int putSetup(QObject *receiver, const QByteArray &body);
    int putTips(QObject *receiver, const QByteArray &body);
    int putFileMap(QObject *receiver, const QByteArray &body);
    // ... these send the content as it is.
    int putEproNotifications(QObject *receiver, const QByteArray &body);
    int putPageMap(QObject *receiver, const QByteArray &body);
    int putQcSort(QObject *receiver, const QByteArray &body);
    int putVisitMap(QObject *receiver, const QByteArray &body);
    int putWatermark(QObject *receiver, const QByteArray &body);
    int putServerConfig(QObject *receiver, const QByteArray &body);
    int putFaxTasks(QObject *receiver, const QByteArray &body);
    int putReportLists(QObject *receiver, const QByteArray &body);
    int putTasks(QObject *receiver, const QByteArray &body);
    int putViewLists(QObject *receiver, const QByteArray &body);
    // An empty map goes as it is; any other is compressed ("&compressed").
    int putSubjectAliasMap(QObject *receiver, const QByteArray &body);

    // The editable study lists: a lock names the study, the unlock none.
    int lockStudyTasks(QObject *receiver, quint32 study);
    int unlockStudyTasks(QObject *receiver);
    int lockStudyFaxTasks(QObject *receiver, quint32 study);
    int unlockStudyFaxTasks(QObject *receiver);
    int lockStudyReportLists(QObject *receiver, quint32 study);
    int unlockStudyReportLists(QObject *receiver);
    int lockStudyViewLists(QObject *receiver, quint32 study);
    int unlockStudyViewLists(QObject *receiver);

    // The files newer than the cached timestamps (cache key -> timestamp).
    int getStudyPackage(QObject *receiver, const QMap<QString, QString> &timestamps, bool compress);
    // The logos newer than the cached ones (study number -> timestamp).
    int getStudyLogos(QObject *receiver, const QMap<QString, QString> &timestamps, bool admin,
                      bool compress);
    int getLookupTable(QObject *receiver, const QString &name, bool compress, const QString &key);
    int clearStudyCache(QObject *receiver, const QString &name);
    int copyStudyInfo(QObject *receiver, const QByteArray &body, bool reverse);

    // ---- server files -----------------------------------------------------
    int getFile(QObject *receiver, const QString &type, const QString &name, quint32 study);
    int enumerateFiles(QObject *receiver, const QString &type, quint32 study);
    int putFile(QObject *receiver, const QString &type, const QString &name, const QByteArray &body);
    // A name is one line of the body: one holding a line break is refused
    // (status 400) rather than naming further files.
    int deleteFile(QObject *receiver, const QString &type, const QString &name);
    int deleteFiles(QObject *receiver, const QString &type, const QByteArray &body);
    // Refused (status 400) when a name holds "|" or a line break.
    int renameFile(QObject *receiver, const QString &type, const QString &oldName,
                   const QString &newName);
    int renameFiles(QObject *receiver, const QString &type, const QByteArray &body);
    int getBatchControlFile(QObject *receiver, const QString &name);
    int getBatchLogFile(QObject *receiver, const QString &name);
    int enumerateBatchFiles(QObject *receiver);
    int putBatchControlFile(QObject *receiver, const QString &name, const QByteArray &body);
    int putBatchLogFile(QObject *receiver, const QString &name, const QByteArray &body);
    int getRetrievalFile(QObject *receiver, const QString &name);
    int enumerateRetrievalFiles(QObject *receiver);
    int putRetrievalFile(QObject *receiver, const QString &name, const QByteArray &body);
    int getSasFile(QObject *receiver, const QString &name);
    int getSasZip(QObject *receiver, const QString &name);
    int enumerateSasFiles(QObject *receiver);
    int putSasFile(QObject *receiver, const QString &name, const QByteArray &body);
    int deleteSasFile(QObject *receiver, const QString &name);
    int getConfig(QObject *receiver, const QString &name);
    int putConfig(QObject *receiver, const QString &name, const QByteArray &body);
    int getServerFileInfo(QObject *receiver, const QString &name, bool checkRead, bool checkWrite);

    // ---- study list, study and user administration ------------------------
    int getStudyList(QObject *receiver, bool admin, bool noSetup, bool compress);
    int getToolStudyList(QObject *receiver, bool noSetup);
    int getAllStudies(QObject *receiver);
    int setStudy(QObject *receiver, quint32 study, bool keepExisting);
    int releaseStudy(QObject *receiver);
    int getStudyUsers(QObject *receiver);
    int getPlateInfo(QObject *receiver, quint32 study, quint32 plate);
    int addStudy(QObject *receiver, const QByteArray &body);
    int deleteStudy(QObject *receiver, quint32 study, bool deleteData, bool deleteDataSetup);
    int enableStudy(QObject *receiver, quint32 study, const QString &key);
    int disableStudy(QObject *receiver, const QString &key);
    // op 2 "getstatus", 3 "setRO", 4 "setRW", 5 "getreadmode", else "restrict";
    // msg is UTF-8.
    int restrictStudy(QObject *receiver, quint32 study, int op, const QByteArray &msg);
    int lockStudy(QObject *receiver, quint32 study);
    int unlockStudy(QObject *receiver);
    int lockData(QObject *receiver, quint32 type);
    int unlockData(QObject *receiver, quint32 type);
    int lockStudyData(QObject *receiver, quint32 type);
    int unlockStudyData(QObject *receiver, quint32 type);
    int getStudyDb(QObject *receiver, quint32 study);
    int putStudyDb(QObject *receiver, const QByteArray &body);
    int getUser(QObject *receiver, const QString &userName, bool includeType);
    int listUsers(QObject *receiver, bool compress, bool includeType);
    int listUsersByEmail(QObject *receiver, const QString &email);
    // "&tfa_flag=" only on a logged-in connection whose server supports two
    // factors, and only when setTfa.
    int saveUser(QObject *receiver, const QString &userText, bool setTfa, int tfaFlag, bool setSso,
                 bool ssoFlag);
    int lockUser(QObject *receiver, const QString &userName);
    int unlockUser(QObject *receiver);
    int updateContactInfo(QObject *receiver, const QString &userName, const QByteArray &body);
    int listRoles(QObject *receiver, quint32 study, bool compress);
    int getRole(QObject *receiver, quint32 role);
    int nextRole(QObject *receiver);
    int listRolePermissions(QObject *receiver, quint32 role);
    int listRoleUsers(QObject *receiver, quint32 role, bool compress);
    int listUserRoles(QObject *receiver, const QString &userName);
    int saveRole(QObject *receiver, const QString &roleText);
    int saveRolePermissions(QObject *receiver, const QString &permText);
    int saveUserRole(QObject *receiver, const QString &text);
    int lockRole(QObject *receiver, quint32 role);
    int unlockRole(QObject *receiver);
    int listQcCategoryRestrictions(QObject *receiver, const QString &studies, const QString &roles,
                                   bool compress);
    int saveQcCategoryRestrictions(QObject *receiver, quint32 study, quint32 role,
                                   const QByteArray &body);
    int getPermissionLog(QObject *receiver, const QByteArray &body, int limit, int start);
    int countPermissionLog(QObject *receiver, const QByteArray &body);
    int getEproAdmin(QObject *receiver, const QString &userName, const QString &studies, bool compress);
    // The caller compresses the body when it sets compressed.
    int putEproAdmin(QObject *receiver, const QByteArray &body, bool compressed);
    // validity below 0 sends none.
    int changePassword(QObject *receiver, const QString &userName, const QString &password,
                       int validity);
    int checkPassword(QObject *receiver, const QString &password);
    int resetPassword(QObject *receiver, const QString &userName, const QString &email);
    int getBroadcast(QObject *receiver, const QString &type, bool json);
    int putBroadcast(QObject *receiver, const QString &type, const QByteArray &body);
    int getCountryCodes(QObject *receiver, bool compress);
    int sendMail(QObject *receiver, const QString &sendTo, const QString &replyTo,
                 const QString &subject, const QString &message);

    // ---- page images, image router, traffic services ----------------------
    int getImage(QObject *receiver, const QString &imageId, bool hdImage);
    int putImage(QObject *receiver, const QString &imageId, const QString &format,
                 const QByteArray &body);
    // Plate before visit, like getRecord; the path names the visit first.
    int attachSecondary(QObject *receiver, const QString &imageId, const QString &format, quint64 id,
                        quint32 plate, quint32 visit, const QByteArray &body);
    int notifyReceipt(QObject *receiver, const QByteArray &body);
    int getIncomingReceipt(QObject *receiver, const QString &faxId);
    int getFaxId(QObject *receiver, const QString &faxYyww);
    int getImageLog(QObject *receiver);
    int getNewRecordCount(QObject *receiver);
    // The caller compresses the body when it sets compressed.
    int submitPdf(QObject *receiver, const QByteArray &body, const QString &senderInfo,
                  bool compressed);
    // An empty body asks the server to use the image it holds.
    int newRouterImage(QObject *receiver, const QString &info, const QString &format,
                       const QByteArray &body);
    int newRouterImageFromServer(QObject *receiver, const QString &info);
    int getRouterImage(QObject *receiver, const QString &imgId, const QString &format);
    int identifyRouterImage(QObject *receiver, const QString &record, const QString &format,
                            const QByteArray &body);
    int identifyRouterFaxes(QObject *receiver, const QString &study, const QString &plate,
                            const QString &visit, const QString &faxList);
    int deleteRouterImage(QObject *receiver, const QString &imgId);
    int lockRouterFax(QObject *receiver, const QString &faxId);
    int unlockRouterFax(QObject *receiver, const QString &faxId);
    int logRouterAction(QObject *receiver, const QString &imgId, const QString &action);
    int getRouterLocks(QObject *receiver, const QString &genId);
    int getRouterIds(QObject *receiver, const QString &genId);
    int getInboundDb(QObject *receiver);
    int putInboundDb(QObject *receiver, const QByteArray &body);
    int getOutboundDb(QObject *receiver);
    int putOutboundDb(QObject *receiver, const QByteArray &body);
    int getInboundStatus(QObject *receiver);
    int getOutboundStatus(QObject *receiver);
    int enableIncoming(QObject *receiver, const QString &key);
    int disableIncoming(QObject *receiver, const QString &key);
    int startOutbound(QObject *receiver);
    int stopOutbound(QObject *receiver);

    // ---- runs, reports, lists, exports, audit trails ----------------------
    int runEditCheck(QObject *receiver, const QString &name, const QString &param, bool compress);
    int compileEditChecks(QObject *receiver, bool compress, bool supressUndef);
    int checkSyntax(QObject *receiver, bool supressUndef, const QString &file, const QByteArray &source);
    int runSasJob(QObject *receiver, const QString &name, const QString &param, bool createAll);
    int runSas(QObject *receiver, const QString &name, const QString &param);
    static QString buildRunReportPath(bool studyReport, const QString &name, const QString &param,
                                      bool compress);
    int runReport(QObject *receiver, bool studyReport, const QString &name, const QString &param,
                  bool compress);
    // Sends the local time of the call as the start time.
    int runBatchEditChecks(QObject *receiver, const QString &control, const QString &names,
                           const QString &xsl, const QString &output, bool task, bool runExecute);
    int getReportInfo(QObject *receiver, bool study, bool compress);
    int getReportCatalogue(QObject *receiver, bool study, bool compress);
    // Site 65535 means all sites.
    int getListView(QObject *receiver, quint32 site, const QString &name, bool metadata, bool rawData);
    // Servers below 5.6 (or of unknown version) get "getreport", newer ones a list view.
    int getListReport(QObject *receiver, quint32 site, const QString &list);
    int getQueries(QObject *receiver, quint32 site, const QString &list, bool excludeTest);
    int getReasons(QObject *receiver, quint32 site, const QString &list, bool excludeTest);
    int getQueryProblemCounts(QObject *receiver, const QString &centers, const QString &pids,
                              const QString &visits, const QString &plates);
    int getStatusCounts(QObject *receiver, const QString &centers, const QString &pids,
                        const QString &visits, const QString &plates);
    int getMetaStatus(QObject *receiver, const QString &subjects, const QString &visits,
                      const QString &plates, const QString &type, const QString &statuses,
                      const QString &categories, const QString &uses);
    int getTasksByFields(QObject *receiver, const QByteArray &body);
    // Negative site: none; idOrStart > 0 with limit 1 names one subject,
    // otherwise the first subject of a page of limit subjects.
    int getSchedule(QObject *receiver, qint32 site, qint64 idOrStart, qint32 limit, bool desc,
                    bool internal);
    int getSiteSchedule(QObject *receiver, quint32 site, bool internal);
    int getSubjectSchedule(QObject *receiver, quint64 id, bool internal);
    int getStudySchedule(QObject *receiver, bool internal);
    int exportMissedRecords(QObject *receiver, quint32 site, bool excludeTest);
    int exportPlate(QObject *receiver, quint32 plate, bool allStatus, quint32 site, const QString &list,
                    bool excludeTest);
    int exportOdm(QObject *receiver, const QString &events, const QString &sites,
                  const QString &subjects, const QString &description,
                  const QString &studyDescription, const QString &protocolName, bool systemFields,
                  bool fieldAlias, bool rawData);
    int getAuditTrace(QObject *receiver, const QString &subjects, const QString &visits,
                      const QString &plates);
    int getSubjectAuditTrace(QObject *receiver, quint64 id);
    int getVisitAuditTrace(QObject *receiver, quint64 id, quint32 visit);
    int getPlateAuditTrace(QObject *receiver, quint64 id, quint32 plate);
    int getRecordAuditTrace(QObject *receiver, quint64 id, quint32 visit, quint32 plate);
    // Field 0 asks for the whole record.
    int getFieldAuditTrace(QObject *receiver, quint64 id, quint32 visit, quint32 plate, quint32 field);
    // Negative days: no day limit.
    int getConfigAudit(QObject *receiver, const QString &types, int days, bool compress);
    // The four selection lines of the count commands.
    static QByteArray selectionLines(const QString &centers, const QString &pids,
                                     const QString &visits, const QString &plates);

    // ---- cancelling -------------------------------------------------------
    void cancelRequest(int id);
    void cancelRequestsFor(QObject *receiver);
    void cancelAllRequests();

    // ---- values of the login reply ----------------------------------------
    bool isConnected() const { return connected; }
    void setConnected(bool on) { connected = on; }
    static bool isSessionLost();
    QString hostName() const { return host; }
    QString getUserName() const { return userName; }
    void setUserName(const QString &name) { userName = name; }
    QString getUserEmail() const { return userEmail; }
    void setUserEmail(const QString &email) { userEmail = email.trimmed(); }
    QString getUserFullName() const { return userFullName; }
    void setUserFullName(const QString &name) { userFullName = name.trimmed(); }
    QString userFullNameLeft(int n) const { return userFullName.left(n); }
    bool isSsoSignedIn() const { return ssoSignedIn; }
    void setSsoSignedIn(bool on) { ssoSignedIn = on; }
    void setSysAdmin(bool on) { sysAdmin = on; }
    void setRouterUser(bool on) { routerUser = on; }
    void setMultiTenant(bool on) { multiTenant = on; }
    void setTwoFactorSupported(bool on) { twoFactorSupported = on; }
    void setSmsSupported(bool on) { smsSupported = on; }
    bool isMultiTenant() const { return multiTenant; }
    bool isTwoFactorSupported() const { return twoFactorSupported; }
    bool isSmsSupported() const { return smsSupported; }
    void setStudyAdmins(const QString &text);
    const RangeList &getStudyAdmins() const { return studyAdmins; }
    void setPasswordRules(const QString &text);
    QString getPasswordRules() const { return passwordRules; }
    int getPasswordRuleValue() const { return passwordRuleValue; }
    QString getPasswordRuleText() const { return passwordRuleText; }
    void setServerTime(const QString &text);
    int getServerTimeOffset() const { return serverTimeOffset; }
    bool isServerClockValid() const { return serverClockValid; }
    QString getServerTime() const { return serverTime; }
    QString getServerTimeZone() const { return serverTimeZone; }
    QString getLocalTimeZone() const { return localTimeZone; }
    QString serverDate(const QString &format) const;
    QString serverTimeText(const QString &format) const;
    bool isSysAdmin(bool requireConnected) const { return sysAdmin && (!requireConnected || connected); }
    bool isStudyAdmin(int study, bool requireConnected) const;
    bool isRouterUser() const { return connected && routerUser; }
    QString getLastLoginTime() const { return lastLoginTime; }
    void setLastLoginTime(const QString &text) { lastLoginTime = text.simplified(); }
    QString getServerVersion() const { return serverVersion; }
    void setServerVersion(const QString &text) { serverVersion = text.simplified(); }
    bool isVersionStrict() const { return versionStrict; }
    void setVersionStrict(const QString &text) { versionStrict = text.trimmed().toLower() == QLatin1String("true"); }
    int getMinVersionSupported() const { return minVersionSupported; }
    void setMinVersionSupported(const QString &text) { minVersionSupported = text.trimmed().toInt(); }
    bool isEarlyAccess() const { return earlyAccess; }
    void setEarlyAccess(const QString &text) { earlyAccess = text.trimmed().toLower() == QLatin1String("true"); }
    QString getContentServerUrl() const { return contentServerUrl; }
    void setContentServerUrl(const QString &url) { contentServerUrl = url.trimmed(); }
    int getMaxMediaSize() const { return maxMediaSize; }
    void setMaxMediaSize(const QString &text) { maxMediaSize = text.trimmed().toInt(); }
    QStringList getCertificateErrors() const { return certificateErrors; }
    QSslCertificate getPeerCertificate() const { return peerCertificate; }
    // True when this connection's server certificate failed verification and was let
    // through (accepted by the user, pinned before, or a trusted host of an unattended
    // run): such a connection is encrypted but not known to be secure.
    bool isCertificateAcceptedAfterWarning() const { return certificateWarned; }
    QString getCipherName() const { return cipherName; }
    QString getCipherProtocol() const { return cipherProtocol; }
    BGQueue &backgroundQueue() { return bgQueue; }
    // A background request taken at the next heartbeat tick instead of the heartbeat;
    // a type already queued is not queued twice.
    void queueBGRequest(int type, int mode)
    {
        if (!bgQueue.contains(type))
            bgQueue.add(type, mode);
    }

    // The question shown for certificate problems: host, certificate table and
    // error list, every outside text HTML-escaped. Records the error texts.
    QString certificateQuestion(const QList<QSslError> &errors);
    // The subject text of a certificate with its "\xNN" and "\UNNNN" escapes decoded.
    static QString decodeCertificateText(const QString &text);

signals:
    void disconnected();
    void serverValidationFailed();
    void WaitForConfirm(bool waiting);
    void DoBGRequest(BGQueue::BG_Req type);

public slots:
    void slotReqFinished(int id, QNetworkReply *reply);
    void slotReqSslError(int id, QNetworkReply *reply, const QList<QSslError> &errors);
    void slotReqPiece(int id, QNetworkReply *reply);
    void slotCheckConnection();
    void slotHeartbeat();

private:
    QNetworkRequest buildRequest(const QString &path) const;
    int send(QObject *receiver, const QString &path, const QByteArray *body);
    void endSession();
    void abandonPending();
    void refuseCertificate(int id, QNetworkReply *reply);
    void acceptCertificate(int id, QNetworkReply *reply, const QList<QSslError> &errors);
    void beginLogin(const QString &name);
    QSslConfiguration makeTlsConfiguration() const;
    // Answers a request that must not be sent: the receiver gets a DBEvent
    // with status 400 and the reason, as it would a server's refusal.
    int refuse(QObject *receiver, const QString &path, const QString &reason);
    int getStudyInfo(QObject *receiver, const char *file, const QString &pieces);
    int putStudyInfo(QObject *receiver, const char *file, const QByteArray &body, bool compress);

    ZTNetwork *network = nullptr;
    QNetworkInformation *reachability = nullptr;
    QHash<int, DBEvent *> pending;
    bool askOnCertificateError = true;
    bool certificateWarned = false;
    QSslCertificate peerCertificate;
    QString host;
    QString userName;
    QString userEmail;
    QTimer heartbeatTimer;
    int heartbeatInterval = 0;
    bool ssoSignedIn = false;
    bool connected = false;
    int serverTimeOffset = 0;
    bool serverClockValid = true;
    QString serverTime;
    QString serverTimeZone;
    QString localTimeZone;
    bool routerUser = false;
    bool sysAdmin = false;
    bool versionStrict = false;
    int minVersionSupported = 0;
    bool earlyAccess = false;
    int passwordRuleValue = 3;
    QString passwordRuleText;
    QString passwordRules;
    RangeList studyAdmins;
    bool multiTenant = false;
    bool twoFactorSupported = false;
    bool smsSupported = false;
    QString serverVersion;
    QString userFullName;
    QString contentServerUrl;
    int maxMediaSize = 0;
    QStringList certificateErrors;
    QString cipherName;
    QString cipherProtocol;
    QString lastLoginTime;
    BGQueue bgQueue;

    // Seams and the safe forms of connection state.
    QString caFilePath;
    QSslConfiguration tlsConfiguration;
    bool tlsConfigured = false;
    CertificateAsker *certificateAsker = nullptr;
    int loginHeartbeatInterval = 45000;
    // Highest request id any transport of this connection handed out.
    int lastRequestId = 0;
};
