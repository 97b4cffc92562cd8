#pragma once

#include "loginpage.h"
#include "receivedrequest.h"
#include "scriptedreply.h"
#include "serverlimits.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDateTime;

// The local study server: a small stand-in for the real study server, speaking the
// "/ZAzid?cmd=..." protocol over HTTPS on loopback. It runs in the caller's thread and
// event loop, so a test can drive a client and the server together.
//
// Replies come from two places: scripted replies a test registers per command (they
// win), and the stateful handlers that answer from an SQLite file seeded with study
// folders (users, sessions, studies, study files, records, locks).
//
// A client that misbehaves must not stop it: handshakes, requests and idle connections
// have time limits, connections and request bodies have size limits, a client that does
// not read its replies is not read either, and failed logins are paced per address
// (ServerLimits).
class StudyServer : public QObject
{
    Q_OBJECT
public:
    struct User
    {
        QString name;
        QString password;
    };

    explicit StudyServer(QObject *parent = nullptr);
    ~StudyServer() override;

    // The certificate for new connections; the chain holds the issuing authority.
    void setCertificate(const QSslCertificate &certificate, const QSslKey &key,
                        const QList<QSslCertificate> &chain = {});

    // The SQLite state file; without one the server keeps its state in memory. Set it
    // before adding users and studies.
    bool setDatabasePath(const QString &path);

    // Adds (or refreshes) a study from a folder: "study.json" gives its "number", "name"
    // and, for a study that is not available, a "status"; every other file is one study
    // file named as "studyinfo" asks for it ("setup", "centers", "visitmap", ...).
    bool addStudyFolder(const QString &folder);
    // Seeds the records of an added study's folder ("records/": records, the queue of new
    // pages, the image log, the audit trail); a record saved since keeps what was saved.
    bool addStudyRecords(const QString &folder);

    // The state file keeps a salted hash of the password only.
    bool addUser(const QString &name, const QString &password);
    // Lines "name:password"; blank lines and lines starting with '#' are skipped. A file
    // that others than its owner may read or change is refused.
    bool loadUsersFile(const QString &path);
    // The users added in this run, with their passwords (for tests to log in with).
    QList<User> users() const;

    // What a user's account says besides the password. A user added by addUser() has no
    // e-mail address, no administration rights, a password valid for 90 days and one factor.
    struct Account
    {
        QString fullName; // empty keeps the name
        QString email;
        bool sysAdmin = false;
        QString studyAdmins;  // range text, "*" for all
        bool passwordExpired = false;
        bool twoFactor = false; // logins need a code "sent" to the user (twoFactorCode())
    };
    bool updateAccount(const QString &name, const Account &account);
    // The code the last two-factor step of the user "sent"; empty when none is pending.
    QString twoFactorCode(const QString &user) const;
    // The password reset mails "sent" so far, each "<user> <address>".
    QStringList passwordResetMails() const;

    // The login page the clients fetch ("getbroadcast" of "login_html"). With a tenant
    // and a client the server also plays the identity provider of single sign-on on its
    // own address (https://<host>/<tenant>/oauth2/v2.0/authorize and .../logout); it
    // sends tokens only to the redirect address given here, which it serves as a page.
    using LoginPage = ::LoginPage;
    void setLoginPage(const LoginPage &page);
    // The user signed in at the identity provider; empty: every sign-in is refused.
    void setSingleSignOnUser(const QString &name);
    // The version the server reports ("5.11.2" unless set).
    void setServerVersion(const QString &version);

    // After this many failed logins in a row a user name is locked out for five minutes;
    // 0 (the default) never locks anybody out.
    void setFailedLoginLimit(int limit);

    // Times and sizes that protect the server; connections made later use them.
    void setLimits(const ServerLimits &limits);
    ServerLimits limits() const;

    // Where sessions and lockouts read the time; the system clock by default.
    void setClock(std::function<QDateTime()> now);

    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString hostString() const; // "127.0.0.1:<port>"

    // Scripted replies: a standing reply answers every request of the command; one-shot
    // replies are used first, in the order registered.
    void script(const QString &command, const ScriptedReply &reply);
    void scriptOnce(const QString &command, const ScriptedReply &reply);
    void clearScripts();

    // The log keeps nothing until it is given room (tests do, the server program never),
    // then the latest requests that fit. Secret parameters ("password", "authcode", "key")
    // are kept only in requests a script answered: there the script stands in for the
    // server and the test checks what its client sent.
    void setRequestLogLimits(int maxEntries, qint64 maxBytes);
    QList<ReceivedRequest> requestLog() const;
    void clearRequestLog();

    // Ends every session: the next request that needs one gets 401.
    void endAllSessions();

    // Prints each request (secrets redacted) on standard error.
    void setVerbose(bool verbose);

    QString errorString() const;

    // The request path with the values of "password", "authcode" and "key" replaced.
    static QByteArray redacted(const QByteArray &path);

signals:
    void requestReceived(const ReceivedRequest &request);

private:
    class Private;
    std::unique_ptr<Private> d;
};
