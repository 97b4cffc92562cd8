#pragma once

#include "net/proxysetting.h"
#include "net/studysetting.h"
#include "records/batchhelper.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class DB;
class DBEvent;
class QEventLoop;
class Record;
class Study;
class ZTsqlite;

// The server session of the programs without a login window (console tools,
// batch and export drivers): login, study selection and loading, and one
// blocking method per request the drivers need. Each request is sent through
// the session's DB and awaited in the session's own nested event loop; the
// reply handler (event) stores the result and ends the wait with the status it
// decided. errorString() tells why the last operation failed.
//
// The session reads no command line and no environment: its callers choose
// server, user, password and program name (see ConsoleLogin).
class DBconn : public QObject, public BatchHelper
{
    Q_OBJECT

public:
    explicit DBconn(QObject *parent = nullptr);
    ~DBconn() override;

    // ---- session and study --------------------------------------------------
    // True when the server authorized the user.
    bool login(const QString &server, const QString &user, const QString &password, const QString &program);
    // Ends the session: releases the study on the server and drops what the
    // session owns; a borrowed session is only let go.
    void logout();
    // Selects the study on the server and loads its definition.
    bool setStudy(int number);
    // Selects the study on the server and keeps the user's permissions in a
    // Study without loading its definition.
    bool selectStudy(int number);
    // Borrows an interactive client's session and study: no login of its own.
    bool attachStudy(Study *study);
    Study *study() const;
    DB *getDB() const;
    bool isConnected() const;
    bool hasOpenStudy() const;
    QString errorString() const { return errorText; }
    // Whether login installs the proxy saved by the login window (not for loopback hosts).
    void setUseProxy(bool enabled) { useProxy = enabled; }
    // Waits for a reply of a request sent through getDB() with the session as
    // receiver; true when the wait ended with status 200.
    bool waitForReply();
    // The user's saved settings for this server, login and study.
    bool loadStudySettings();
    int preference2() const { return studySetting.preference2; }
    QString bkgdType() const { return studySetting.bkgdType; }
    // The proxy read from the settings file (NoProxy when none is stored).
    QNetworkProxy storedProxy() const { return proxy; }

    // ---- requests ----------------------------------------------------------------
    // The record, owned by the caller; null when there is none, when the user
    // may not see the page, or on failure.
    Record *fetchRecord(qint64 id, int visit, int plate, bool collect);
    bool getRecordLine(qint64 id, int plate, int visit);
    bool collectRecordQueries(qint64 id, int plate, int visit, int field);
    bool getReasonLine(qint64 id, int plate, int visit, int field);
    bool putRecord(qint64 id, int visit, int plate, const QByteArray &body);
    bool lockRecord(qint64 id, int visit, int plate);
    bool unlockRecord(qint64 id, int visit, int plate);
    const QByteArray &getKeysInfo(qint64 id, int visit);
    const QByteArray &getKeysInfo(qint64 id, int visit, int plate);
    bool hasLookupTable(const QString &name) const;
    bool loadLookupTable(const QString &name);
    QString getSequences(qint64 id, int plate);
    QString nextSequence();
    QString getMetaStatus(const QString &subjects, const QString &visits, const QString &plates,
                          const QString &type, const QString &statuses, const QString &categories,
                          const QString &uses);
    bool sendMail(const QString &sendTo, const QString &replyTo, const QString &subject, const QString &message);
    QString runEditCheck(const QString &name, const QString &param);
    bool queryTasks(const QString &subjects, const QString &visits, const QString &plates, const QString &levels,
                    const QString &statuses, const QString &creations, const QString &modifications,
                    const QStringList &editChecks, const QString &sites, int keyFilter, const QStringList &keys);
    bool getBatchControlFile(const QString &name, QByteArray &out);
    bool getBatchLogFile(const QString &name, QByteArray &out);
    bool getRetrievalFile(const QString &name, QByteArray &out);
    bool putBatchLogFile(const QString &name, const QByteArray &body);
    bool putRetrievalFile(const QString &name, const QByteArray &body);
    bool listBatchFiles(QStringList &out);
    bool listRetrievalFiles(QStringList &out);
    bool runBatch(QByteArray &out, const QString &control, const QString &names, const QString &xsl,
                  const QString &output, bool task, bool runExecute);
    QList<BatchKey> &taskResults() { return recordKeys; }
    QList<qint64> &taskSubjects() { return subjectIds; }
    QList<BatchKey> &recordList() { return taskKeys; }

signals:
    void RequestProcessed(int exitCode);
    void BatchProcessed();

public slots:
    void slotQuit(int exitCode);
    void slotLostConnection();
    void slotServerValidationFailed();
    void slotStudyLoadFailed();
    void slotStudyLoadFailed(int errCode, const QString &errStr);
    void slotSetupLoadFailed(int errCode, const QString &errStr);
    void slotStudyReady();

protected:
    bool event(QEvent *e) override;

    QString errorText;

private:
    void readSettings();
    void readProxyLine(const QString &line);
    void dropStudy();
    void dropSession();
    void makeStudy();
    // Checks the connection and that the study list offers the study, then makes its Study.
    bool beginStudy(int number);
    bool requireConnection();
    int wait();
    bool waitOk() { return wait() == 200; }
    bool fetchFile(QByteArray &out, int (DB::*command)(QObject *, const QString &), const QString &name);
    bool listFiles(QStringList &out, bool retrieval);
    void readLookupTable(const QByteArray &text);
    void describeValidationFailure();

    // Reply handlers; each returns whether it handled the reply.
    bool handleFailureWithoutKind(const DBEvent *reply);
    bool handleKind(const DBEvent *reply);
    bool handleBatchRun(const DBEvent *reply);
    void handleAuthorization(const DBEvent *reply);
    void handleStudyList(const DBEvent *reply);
    void handleEnumerate(const QByteArray &body);
    void failWith(const DBEvent *reply);

    bool sessionBorrowed = false;
    bool studyBorrowed = false;
    QPointer<DB> db;
    QPointer<Study> openStudy;
    ZTsqlite *settingsFile = nullptr;
    QEventLoop *waitLoop = nullptr;
    StudySetting studySetting;
    ProxySetting proxySetting;
    QNetworkProxy proxy;
    bool useProxy = true;
    // The certificate check failed: its message stays until the next login.
    bool validationFailed = false;

    int runBatchId = 0;
    QByteArray *jsonOut = nullptr;
    QByteArray *fileOut = nullptr;
    QStringList *batchNamesOut = nullptr;
    QStringList *retrievalNamesOut = nullptr;
};
