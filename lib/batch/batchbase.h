#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class BatchEC;
class Record;
class Study;

// A record written by a batch run, kept so the run can report what it wrote.
struct WrittenRecordKey
{
    quint64 subject = 0;
    int visit = 0;
    int plate = 0;
    QString text;
};

// The batch job seen from the edit-check run-time: the study it works on and
// the server operations it performs. Every operation is empty here; the job
// class that owns a server connection overrides them.
class BatchBase : public QObject
{
    Q_OBJECT

public:
    explicit BatchBase(QObject *parent = nullptr);

    QPointer<Study> study;
    QPointer<BatchEC> batchHost;

    virtual QString errorText() const { return m_errorText; }
    // The login name of the connected user, used in the stamps the run writes.
    virtual QString userName() const { return {}; }
    virtual bool lockRecord(quint64 subject, int visit, int plate);
    virtual bool unlockRecord(quint64 subject, int visit, int plate);
    // The record from the server, owned by the caller; null when it does not
    // exist or on error (errorText tells which).
    virtual Record *fetchRecord(quint64 subject, int visit, int plate);
    virtual bool saveRecord(quint64 subject, int visit, int plate, const QByteArray &body);
    virtual QString newSequencePrefix();
    virtual QList<WrittenRecordKey> *writtenRecords() { return &m_written; }
    virtual bool mailMessage(const QString &to, const QString &replyTo, const QString &subject,
                             const QString &message);
    virtual QString runProgram(const QString &program, const QString &arguments);
    virtual QString metaStatusText(const QString &subject, const QString &visit, const QString &plate,
                                   const QString &type, const QString &status, const QString &problem,
                                   const QString &use);

    // Lookups, sequences and record keys for the information built-ins.
    // True, with the table's text, when the server holds the lookup table.
    virtual bool loadLookupTable(const QString & /*name*/, QByteArray * /*text*/) { return false; }
    // The next sequence text of subject and plate; empty on error (errorText tells).
    virtual QString nextSequenceText(quint64 /*subject*/, int /*plate*/) { return {}; }
    // Key-info lines with image information, as the server's reply body: of
    // every record of one subject visit, or of one record.
    virtual QByteArray visitKeysInfo(quint64 /*subject*/, int /*visit*/) { return {}; }
    virtual QByteArray keysInfo(quint64 /*subject*/, int /*visit*/, int /*plate*/) { return {}; }
    // Queries and reasons of records other than the one under check. field is
    // the position of the field's value in the record line.
    // The query lines the server holds for the field (without "q|"), in the
    // server's order; empty when there are none or on error.
    virtual QStringList fieldQueryLines(quint64 subject, int visit, int plate, int field);
    // The reason line of the field (without "r|"); empty when there is none or on error.
    virtual QString fieldReasonLine(quint64 subject, int visit, int plate, int field);

protected:
    void setErrorText(const QString &text) { m_errorText = text; }

private:
    QString m_errorText;
    QList<WrittenRecordKey> m_written;
};
