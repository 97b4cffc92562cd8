#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTextStream;
class Record;
class Study;

// One record key of a batch run: subject, visit and plate with the text the
// server gave with it.
struct BatchKey
{
    qint64 subject = 0;
    int visit = 0;
    int plate = 0;
    QString text;
};

// What the server returned for a batch run and for the console session's
// requests: the record keys selected by the run's criteria, the distinct
// subjects among them, the record last fetched, the queries kept for one field
// and the results of the session's text and file requests. The console session
// (DBconn) and the batch job base share it.
class BatchHelper
{
public:
    BatchHelper();
    ~BatchHelper();
    BatchHelper(const BatchHelper &) = delete;
    BatchHelper &operator=(const BatchHelper &) = delete;

    // Empties everything but the study and the current record.
    void reset();

    // The body of a "taskbyfields" request: one "keyword value" line (CR LF) per
    // criterion that is neither empty nor "*", "centers" only without "pids",
    // and "type data" last. Empty (refused) when a criterion holds a line break.
    static QByteArray criteriaBody(const QString &subjects, const QString &visits, const QString &plates,
                                   const QString &levels, const QString &statuses, const QString &creations,
                                   const QString &modifications, const QString &centers);
    // Reads a "taskbyfields" reply into the record keys and subject ids.
    void readKeys(QTextStream &stream);
    // Whether a field of the plate calls one of the run's edit checks (always
    // true without edit-check names); answers are cached per plate.
    bool plateCarriesChecks(int plate);
    // Reads a "record" reply into a new current record (deleting one nobody took).
    void readRecord(QTextStream &stream);
    // The current record, handed over to the caller; null when none.
    Record *takeRecord();
    // A kept query line: with firstSystem the first of the page categories
    // 21-23, else the given code's (the first code's when code <= 0).
    QString keptQuery(bool firstSystem, int code) const;
    // One column of every kept query line, "|"-separated, in category order.
    QString keptQueryColumn(int column) const;

    // The study of the run (kept in step by the session).
    QPointer<Study> studyModel;
    int studyNumber = 0;
    QString studyName;

    QString replyText;
    Record *currentRecord = nullptr;

    // The query lines of one field, without "q|", by problem code.
    bool keepQueries = false;
    int keptField = 0; // the query line's field number plus 2
    QHash<int, QString> keptQueries;

    // Key selection of a batch run.
    bool readingKeys = false;
    QList<BatchKey> recordKeys;
    QStringList editCheckNames;
    QList<int> platesWithChecks;
    QList<int> platesWithoutChecks;
    QList<qint64> subjectIds;
    QList<BatchKey> taskKeys;
    bool drfDriven = false;
    QStringList drfKeys; // "subject|visit|plate"

    // Results of the session's other requests.
    QByteArray keysInfo;
    QByteArray fileBuffer;
    QStringList batchNames;
    QStringList retrievalNames;
    bool batchListActive = false;
    bool retrievalListActive = false;

    // Lookup tables fetched for the session's own study: name -> has rows.
    QString lookupName;
    QHash<QString, bool> lookupCache;

private:
    QList<int> keptCodesInOrder() const;
};
