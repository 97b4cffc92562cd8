#pragma once

#include "records/recordkey.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class DB;
class DBEvent;
class Record;
class Study;
class ZTeventLoop;

// What a blocking look-up of a record found. A lost connection, a refused or
// failed request and a reply of an unexpected kind are failures, never a find.
enum class RecordLookup { Found, Absent, Failed };

// Blocking server requests for callers that need the answer before they go on
// (the edit-check host, the key-change and missed-page dialogs, batch runs):
// each call sends one request through the connection, waits for its reply in
// the request's own event loop and leaves what the reply held in the request.
// Record calls take the record's keys as one value.
class EdcRequest : public QObject
{
    Q_OBJECT

public:
    explicit EdcRequest(DB *server, QObject *parent = nullptr);
    ~EdcRequest() override;

    // The study whose query-category order the field queries follow.
    void setRequester(Study *study);

    QString errorText() const { return m_errorText; }
    QString resultText() const { return m_resultText; }
    QString sequenceText() const { return m_sequenceText; }
    Record *record() const { return m_record; }
    QByteArray body() const { return m_body; }

    // A user may not see a record the server marks with status 9: the look-ups
    // report it found, with "No permission on this page [...]" as error text.
    RecordLookup recordExists(const RecordKey &key);
    RecordLookup readRecord(const RecordKey &key, int *level);
    RecordLookup recordListed(const RecordKey &key);
    RecordLookup readQueries(const RecordKey &key, int field);
    RecordLookup readReason(const RecordKey &key, int field);
    QByteArray recordBody(const RecordKey &key);
    bool putRecord(const RecordKey &key, const QString &recordText);
    bool lockRecord(quint64 subject);
    bool lockRecord(quint64 subject, int visit);
    bool lockRecord(const RecordKey &key);
    bool unlockRecord(quint64 subject);
    bool unlockRecord(quint64 subject, int visit);
    bool unlockRecord(const RecordKey &key);
    bool changeKeys(const RecordKey &key, const QString &bodyText, const QString &reason, bool moveMeta,
                    bool becomeSecondary);
    bool requestSequence();
    QString getSeqs(quint64 subject, int plate);
    QByteArray keysInfo(quint64 subject, int visit);
    QByteArray keysInfo(const RecordKey &key);
    QString metaStatus(const QString &subjects, const QString &visits, const QString &plates, const QString &type,
                       const QString &statuses, const QString &categories, const QString &uses);
    QString runEditCheck(const QString &name, const QString &parameter);
    bool sendMail(const QString &sendTo, const QString &replyTo, const QString &subject, const QString &message);
    QString incomingReceipt(const QString &imageId);

    // From the field queries of the last readQueries.
    QString queryFieldValues(int index) const;
    QString queryLine(bool missingPageFirst, int category) const;
    // The held record's images, status, stamps, queries and reasons as HTML.
    QString recordSummary(Study *study, const QString &currentImageId, QString *primaryImageId);

Q_SIGNALS:
    void RequestProcessed(int code);

protected:
    bool event(QEvent *event) override;

private:
    enum Extraction { DataLine = 0, FieldQueries = 1, ReasonLine = 2, WholeRecord = 3, ListEntry = 4, RawBody = 5 };

    bool isConnected() const;
    bool refuseWithoutConnection();
    int wait();
    bool waitFor200() { return wait() == 200; }
    RecordLookup lookupOutcome(int status, const RecordKey &key, bool noPermission);
    QString noPermissionText(const RecordKey &key) const;
    // Clears the texts; a reply other than 200 keeps its text as the error and ends the wait.
    bool endsOnRefusal(const DBEvent *reply);
    void handleRecord(const DBEvent *reply);
    void handleRecordList(const DBEvent *reply);
    void handleIncomingReceipt(const DBEvent *reply);
    void parseWholeRecord(const QByteArray &body);
    QList<int> orderedCategories() const;
    void finish(int status);

    QPointer<Study> m_requester;
    QPointer<DB> m_server;
    ZTeventLoop *m_waitLoop = nullptr;
    QString m_errorText;
    QString m_resultText;
    QString m_sequenceText;
    QMap<int, QString> m_fieldQueries;
    int m_extraction = DataLine;
    int m_reasonField = 0;
    int m_queryField = 0;
    RecordKey m_key {quint64(-1), -1, -1};
    Record *m_record = nullptr;
    QString m_currentImageId;
    QString m_metaStatus;
    QByteArray m_body;
};
