#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class Document;
class Study;

// A subject's printable change history: the subject's audit trail split into one buffer
// per record, composed into one HTML document in the order of the study's visit map.
class SubjectLog : public QObject
{
    Q_OBJECT
public:
    explicit SubjectLog(QObject *parent = nullptr);

    void setStudy(Study *study);
    Study *study() const;
    Document *document() const { return m_document; }

    // Builds the document from the body of the subject's audit-trail reply.
    void setAuditTrail(const QByteArray &lines);
    // The records' histories as one HTML document; empty without records.
    QString historyHtml() const;

    // The buffer of a record, made when missing.
    QByteArray &recordBuffer(qint64 subject, int visit, int plate);
    // The record keys of the subject in the order the visit map lists visits and plates.
    QStringList recordKeys() const;
    void clearRecords();
    void clear();

    static QString recordKey(qint64 subject, int visit, int plate);

    qint64 subjectId = -1;
    // Record key to the record's audit lines, each in UTF-8 followed by CR LF.
    QMap<QString, QByteArray> recordBuffers;

private:
    QPointer<Study> m_study;
    Document *m_document = nullptr;
};
