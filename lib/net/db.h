#pragma once

#include "model/rangelist.h"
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

    // ---- study list, selection and study files ----------------------------
    int getStudyList(QObject *receiver, bool admin, bool noSetup, bool compress);
    int setStudy(QObject *receiver, quint32 study, bool keepExisting);
    int releaseStudy(QObject *receiver);
    int getStudyPackage(QObject *receiver, const QMap<QString, QString> &timestamps, bool compress);
    int getSetup(QObject *receiver, bool checkWritePerm, quint32 study);
    int getServerConfig(QObject *receiver);
    // "studyinfo" for one study file ("pagemap", "centers", "logo" ...); study 0
    // means the study chosen with "setstudy".
    int getStudyInfo(QObject *receiver, const QString &info, bool compress, quint32 study = 0);
    int getImage(QObject *receiver, const QString &name, bool highResolution);
    int mail(QObject *receiver, const QString &sendTo, const QString &replyTo, const QString &subject,
             const QString &message);
    int clearStudyCache(QObject *receiver, const QString &name);
    // An empty map goes as it is; any other is compressed ("&compressed").
    int putSubjectAliasMap(QObject *receiver, const QByteArray &body);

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
    // The clock the server-time computations read; tests move it.
    void setClock(std::function<QDateTime()> clock);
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
    QString getCipherName() const { return cipherName; }
    QString getCipherProtocol() const { return cipherProtocol; }
    BGQueue &backgroundQueue() { return bgQueue; }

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

    ZTNetwork *network = nullptr;
    QNetworkInformation *reachability = nullptr;
    QHash<int, DBEvent *> pending;
    bool askOnCertificateError = true;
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
    std::function<QDateTime()> clock;
};
