#pragma once

#include "records/recordkey.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class EdcTask;
class FileEntryList;
class Record;
class Study;

// The dialogs of other parts of the client that the record tree opens: task
// definitions, visit, subject and missed-visit dialogs, printing and PDF
// output, e-mail, retrieval-file saving and choosing, batch signing and
// validation, document import and attachment, and the helpers of the selection
// dialog. The tree hands each what it collected and takes back what it needs;
// the requests the tree sends itself stay in the tree.
class TreeDialogs
{
public:
    virtual ~TreeDialogs() = default;

    // ---- task definitions ----------------------------------------------------
    // The number of tasks the task chooser offers for the task set's definitions.
    virtual int offeredTaskCount(EdcTask *task) = 0;
    // Runs the task chooser; true when a chosen task built the set.
    virtual bool chooseTask(EdcTask *task) = 0;
    virtual bool openTask(EdcTask *task, const QString &name) = 0;
    virtual void defineTasks(EdcTask *task) = 0;
    // The import of task definitions; the list is locked on the server meanwhile.
    virtual void importTasks(EdcTask *task) = 0;

    // ---- visits, subjects, missed visits -----------------------------------------
    virtual bool chooseVisits(Study *study, const QList<int> &existing, int preferences, QList<int> *chosen) = 0;
    // Adds a subject to the site; true with its id when accepted.
    virtual bool addSubject(Study *study, int site, qint64 *subject) = 0;
    // Changes the subject's alias; true with the new label when accepted.
    virtual bool changeSubject(Study *study, qint64 subject, QString *label) = 0;
    struct MissedVisit
    {
        bool unset = false;
        int level = 0;
        int mode = 0;
        qint64 subject = 0;
        int visit = 0;
        bool lockVisit = true;
        QList<int> changedPlates;
        QString title;
        QString resultText;
    };
    virtual bool setVisitMissed(Study *study, MissedVisit *request) = 0;

    // ---- printing and output ----------------------------------------------------
    // What the print dialog offers (in) and what the user chose (out).
    struct PrintOptions
    {
        bool toFile = false;
        bool blankBooksOnly = false;
        bool hasSubject = false;
        bool scopes[5] = {false, false, false, false, false};
        bool mayPrintData = false;
        bool mayPrintBlank = false;
        bool mayPrintImages = false;
        QString fileName;
        // chosen
        bool blankBooks = false;
        int scope = 0;
        int contents = 1;
        int outputMode = 0;
        bool allImages = false;
        QString expandPlates = QStringLiteral("0");
        bool bookmarked = false;
        QString subjects;
        QString visits;
        QString plates;
        bool printVisitNumbers = false;
        bool optionalVisits = false;
        bool optionalPlates = false;
    };
    virtual bool askPrintOptions(Study *study, PrintOptions *options) = 0;
    struct PrintJob
    {
        int outputMode = 0;
        int contents = 1;
        bool allImages = false;
        QString expandPlates = QStringLiteral("0");
        QString fileName;
        bool bookmarked = false;
        bool showPlateNumbers = true;
        // "%1|%2|%3": subject, plate, visit; empty with a task set.
        QStringList keys;
        EdcTask *taskSet = nullptr;
    };
    virtual void printPages(Study *study, const PrintJob &job) = 0;
    // Takes the records over.
    virtual void printBlankRecords(Study *study, const PrintJob &job, const QList<Record *> &records,
                                   bool visitNumbers) = 0;
    // The subject-package (bookmarked PDF) dialog; keysOfScope gives the page keys
    // of a scope (0 plate to 3 subject; scope 4 is the task set). Returns the
    // number of pages written.
    struct Bookmark
    {
        bool scopes[5] = {false, false, false, false, false};
        bool mayPrintData = false;
        bool mayPrintImages = false;
        bool showPlateNumbers = true;
        QString fileName;
        EdcTask *taskSet = nullptr;
        std::function<QStringList(int scope)> keysOfScope;
    };
    virtual int createBookmarkedPdf(Study *study, const Bookmark &bookmark) = 0;
    // E-mail of an attachment the tree produces; false when not sent.
    struct Email
    {
        bool pdf = false;
        bool bookmarkedPdf = false;
        bool taskSetPdf = false;
        std::function<bool(int format, const QString &path)> produce;
    };
    virtual void sendEmail(Study *study, const Email &email) = 0;
    // Writes the task set's records as a retrieval file at path (the save
    // dialog); true with the directory written to.
    virtual bool saveRetrievalFile(Study *study, EdcTask *task, const QString &path, QString *savedDirectory) = 0;
    virtual bool chooseServerRetrievalFile(const FileEntryList &files, QString *name, QString *info) = 0;
    // The shared text window; the size the user left it at comes back.
    virtual void showText(const QString &title, const QString &text, bool plain, QSize *size) = 0;

    // ---- batch sign and validate --------------------------------------------------
    struct BatchSign
    {
        QList<RecordKey> pages;
        EdcTask *taskSet = nullptr;
        Record *currentRecord = nullptr;
        qint64 lockedKey = -1;
        // results
        int total = 0;
        int signedCount = 0;
        int sameSignatures = 0;
        int noPermission = 0;
        int inUse = 0;
        bool currentSigned = false;
        QString startTime;
        QStringList signedList;
    };
    virtual bool runBatchSign(Study *study, BatchSign *run) = 0;
    struct BatchValidate
    {
        QList<RecordKey> pages;
        qint64 subject = -1;
        EdcTask *taskSet = nullptr;
        Record *currentRecord = nullptr;
        qint64 lockedKey = -1;
        bool wantMoved = false;
        // results
        int chosenLevel = 0;
        int currentPageLevel = -1;
        QList<RecordKey> moved;
    };
    virtual bool runBatchValidate(Study *study, BatchValidate *run) = 0;

    // ---- documents ------------------------------------------------------------------
    struct DocumentImport
    {
        qint64 subject = -1;
        int visit = -1;
        int plate = -1;
        bool lockHeld = false;
        EdcTask *taskSet = nullptr;
        // results
        bool importedIntoPage = false;
        bool primaryChanged = false;
        QStringList importedKeys;
        bool taskCreated = false;
    };
    virtual bool importDocuments(Study *study, DocumentImport *import) = 0;
    virtual bool attachDocument(Study *study, Record *record, int level, const QString &path,
                                bool *primaryChanged) = 0;

    // ---- helpers of the selection by data fields ----------------------------------
    // The subject selection by criteria: the setting in and out, the matched
    // subjects as a range text, their count and the result text.
    virtual bool selectSubjectsByCriteria(Study *study, EdcTask *task, QString *setting, QString *subjects,
                                          int *count, QString *resultText) = 0;
    // The query detail criteria: usage, types, status, problems, last-report dates,
    // query text, note, reply.
    virtual bool editQueryDetail(Study *study, QStringList *detail) = 0;
    virtual bool editExpression(Study *study, EdcTask *task, int plate, QString *expression) = 0;
    // "number - label" entries of the plate's fields for the field lookup.
    virtual QStringList fieldEntries(Study *study, EdcTask *task, int plate) = 0;
};
