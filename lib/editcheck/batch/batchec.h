#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "editcheck/eccall.h"
#include "reports/recordkeymap.h"

class BatchBase;
class BatchEdit;
class EdcUserPerm;
class QC_record;
class BatchLog;
class BatchTrigger;
class FieldData;
class PageData;
class Plate;
class QTextStream;
class Record;
class Study;
class TriggerData;

// What a batch run tells the interpreter before each run of an edit check.
// The record text grows with the record: a long record line is never cut.
struct BatchRunContext
{
    quint64 subject = 0;
    int visit = 0;
    int plate = 0;
    int field = 0;
    int level = 0;
    int firstStorableField = 5;
    QByteArray recordText;
    QByteArray startText;
    bool recordChanged = false;
    int triggerKind = 0;
    QString moduleName;
    int moduleInstance = 0;
    // Changes whenever the record or field context changes (the record text and
    // trigger kind aside, which are read at every call).
    quint64 serial = 0;
};

// The host of the edit-check language in runs without a window: answers the
// built-ins from the study, the record under check and the batch job, and
// writes what it did to the batch log and the trace.
class BatchEC : public QObject
{
    Q_OBJECT

public:
    enum EventKind { PlateEnter = 0, FieldEnter = 1, FieldExit = 2, PlateExit = 3 };
    enum TriggerKind { OpenStudy = 1, PlateEnterTrigger, FieldEnterTrigger, FieldExitTrigger, PlateExitTrigger };
    enum MessageKind { Message = 111, Warning = 112, Error = 113, Help = 134, Trace = 140, Display = 152,
                       SystemMessage = 77 };

    // Runs one edit-check call text and gives the interpreter's status; the
    // interpreter installs it. Without a runner nothing runs.
    using CallRunner = std::function<int(const QString &call)>;
    // The same for a call the host keeps, made once per call list.
    using PreparedCallRunner = std::function<int(const QString &call, const EcCall &prepared)>;
    // True when the compiled edit checks define an edit of that name.
    using EditExists = std::function<bool(const QString &name)>;

    explicit BatchEC(QObject *parent = nullptr);

    virtual void resetBatch();
    virtual void clearCompileReport();

    void setCallRunner(CallRunner runner) { m_runner = std::move(runner); }
    void setPreparedCallRunner(PreparedCallRunner runner) { m_preparedRunner = std::move(runner); }
    void setEditExists(EditExists exists) { m_editExists = std::move(exists); }
    BatchRunContext &runContext() { return m_context; }
    int traceLevel() const { return m_traceLevel; }

    // Compile report.
    void appendMessage(const QString &text);
    void setCounts(int errors, int warnings) { m_errorCount = errors; m_warningCount = warnings; }
    void setCompiled(bool compiled) { m_compiled = compiled; }
    bool isCompiled() const { return m_compiled; }
    QString compileReport() const;

    // Set-up by the batch framework.
    void setBatch(BatchBase *job);
    void setBatchEdit(BatchEdit *edit);
    void setTrace(int level, QTextStream *stream);
    void setBatchLog(BatchLog *log);
    void setRunOnly(const QStringList &names) { m_runOnly = names; }
    void setAlwaysPerform(bool on) { m_alwaysPerform = on; }
    void startTrace();
    void endTrace();
    int runOpenStudy();

    // Per record and event.
    void setRecord(Record *record, PageData *page, TriggerData *filter);
    void setFieldContext(FieldData *field, int eventKind);
    int runEditChecks(const QString &calls, int eventKind);
    int moveToTarget() const { return m_moveTarget; }
    void setMoveTarget(int field) { m_moveTarget = field; }
    bool automaticReasonOff() const { return m_autoReasonOff; }
    QString currentCall() const { return m_currentCall ? *m_currentCall : QString(); }

    // Messages.
    void routeMessage(int kind, const QString &text);
    // The same for a text in UTF-8, as the edit checks give it.
    void routeMessage(int kind, const QByteArray &utf8);
    void traceLine(const QString &text);

    // Values and records.
    void storeValue(int position);
    int markIllegal(int position);
    int isLegalValue(int plate, int field, const QString &value);
    bool missingValueLabel(const QString &code, QString *label);
    // The same for a UTF-8 code; asked for every value an edit check reads.
    bool missingValueLabel(const QByteArray &code, QByteArray *label);
    // The record's line, whole; false when there is none.
    bool fetchRecordLine(quint64 subject, int visit, int plate, QByteArray *line);
    int metaStatus(const QString &subject, const QString &visit, const QString &plate, const QString &type,
                   const QString &status, const QString &problem, const QString &use);
    int sendMail(const QString &to, const QString &replyTo, const QString &subject, const QString &message);
    QString executeProgram(const QString &program, const QString &arguments);
    int requestTrigger(quint64 subject, int visit, int plate, int status, int level, const QString &names,
                       int action);
    int moveTo(int field);
    int stayField(int field) { return field; }
    int moveDirection() const { return m_openingStudy ? 0 : 1; }
    int passwordPrompt(const QString &prompt, int flags);
    static QString runMode() { return QStringLiteral("batch"); }
    static QString accessInfo() { return QStringLiteral("normal"); }
    static bool isTool(const QString &name) { return name.toLower() == QLatin1String("ztbulk"); }
    static int askDefault(int defaultAnswer) { return defaultAnswer; }

    // Queries and reasons of the record under check.
    int addQuery(int position, int problem, const QString &detail, int usage, int refax, const QString &note);
    int queryStatus(int position, int problem) const;
    int deleteQuery(int position, int problem);
    // caller: the built-in on whose behalf the query is edited; "ztdelmapqc"
    // logs the deletion as a missing-page deletion.
    int editQuery(int position, const QList<QPair<int, QString>> &items, const QString &caller = QString());
    int replyQuery(int position, int problem, const QString &reply);
    QString addReason(int position, const QString &text, const QString &defaultSuffix);
    void setAutoReason(int flag)
    {
        if (!m_openingStudy)
            m_autoReasonOff = flag == 0;
    }

    // Query and reason information of any record, and missing-page queries.
    // Other records than the one under check are read through the batch job.
    int reasonStatus(quint64 subject, int visit, int plate, int position);
    QString reasonLine(quint64 subject, int visit, int plate, int position);
    // The query of a field of the record under check that a built-in addresses.
    QC_record *addressedQuery(int position, bool missingPageOnly, int problem) const;
    // Item n of each of the field's query lines, "|"-joined in problem-code order.
    QString queryItems(int position, int item) const;
    QString queryStatusList(int position) const { return queryItems(position, 0); }
    QString queryInfoText(quint64 subject, int visit, int plate, int position, int item);
    QString currentQueryLine(quint64 subject, int visit, int plate, int position, int problem);
    bool fetchQueryLine(quint64 subject, int visit, int plate, int position, bool missingPageOnly, int problem,
                        QString *line);
    bool fetchReasonLine(quint64 subject, int visit, int plate, int position, QString *line);
    int addMissingPageQuery(quint64 subject, int visit, int plate, const QString &detail, int usage, int refax,
                            const QString &note);
    int deleteMissingPageQuery(quint64 subject, int visit, int plate);
    int hasMissingPageQuery(quint64 subject, int visit, int plate);
    bool hasAccessEntry(quint64 subject, int visit, int plate) const;

    bool appliesData() const;
    bool appliesQueries() const;

public Q_SLOTS:
    virtual void slotCompile(bool) {}
    virtual void slotRunLongJob(bool) {}

private:
    bool hasCurrentRecord() const;
    int targetLevel() const;
    int newItemLevel() const;
    // The user's rights on the record under check, asked once per record and level.
    enum Right { CreateQuery, DeleteQuery, ModifyQuery, ReplyQuery, CreateReason, ModifyReason };
    bool permitted(Right right, int source, int target) const;
    void logQuery(const QC_record *query, int problem, int usage, int refax, int status, bool done, int position,
                  const QString &detail, const QString &note, const QString &reply, bool flag);
    void rebuildWorkingText(int position);
    QString fieldOfText(const QByteArray &text, int position) const;
    QString fieldLabel(const FieldData *field) const;
    QString fieldAlias(int position) const;

    // Queries and reasons of other records.
    bool isCurrentRecord(quint64 subject, int visit, int plate) const;
    bool permittedAt(quint64 subject, int visit, int plate,
                     const std::function<bool(EdcUserPerm *, quint64, int, int)> &check) const;
    // site: the site number to write, -1 to keep the query's own.
    bool saveMissingPage(quint64 subject, int visit, int plate, const QC_record &query, int site);

    int m_warningCount = 0;
    int m_errorCount = 0;
    QString m_compileMessages;
    QByteArray m_startText;
    QByteArray m_workingText;
    QByteArray m_savedLine;
    // The working copy's fields joined, valid until a value is stored or the record changes.
    QByteArray m_joinedText;
    bool m_workingTextValid = false;
    // A field's call list split once: each call's text, edit name and UTF-8 text.
    struct PreparedCall
    {
        QString text;
        QString name;
        EcCall call;
        bool opening = false; // a study or binder opening, never run from a field event
    };
    QHash<QString, QList<PreparedCall>> m_callLists;
    // The same lists by the storage of their texts, which each entry keeps.
    struct StoredCallList
    {
        QString text;
        QList<PreparedCall> calls;
    };
    QHash<const QChar *, StoredCallList> m_callListsByStorage;
    QList<PreparedCall> preparedCalls(const QString &calls);
    QList<PreparedCall> preparedCallsOfField(const QString &calls, int eventKind);
    static QString moduleNameOf(const FieldData *field);
    // The study's missing-value labels as UTF-8, made again when the study's map changes.
    QMap<QString, QString> m_missingSource;
    QHash<QByteArray, QByteArray> m_missingLabels;
    QString m_moduleName;
    // What setFieldContext needs of the record, worked out once per record.
    struct RecordKeys
    {
        bool usable = false;
        quint64 subject = 0;
        int visit = 0;
        int plate = 0;
        int level = 0;
        int firstStorableField = 5;
    } m_keys;
    // The module name of each field of the page, as the context gives it.
    // by the field's record position, for the page m_namesPage
    struct FieldSlot
    {
        const FieldData *field = nullptr;
        QString moduleName;
        QString lists[4];                   // the field's call lists by event, as last run
        QList<PreparedCall> prepared[4];    // and as prepared
    };
    std::vector<FieldSlot> m_fieldSlots;
    FieldSlot *fieldSlot(const FieldData *field);
    mutable QHash<quint64, bool> m_rights;
    mutable QHash<int, QString> m_aliases; // of the page's fields, by position
    bool m_recordCurrent = false;
    bool m_recordPending = false;
    int m_recordLevel = 0;
    QPointer<PageData> m_namesPage;
    bool m_alwaysPerform = false;
    bool m_compiled = false;
    bool m_fieldContextReady = false;
    int m_eventKind = 0;
    QPointer<Study> m_study;
    QPointer<BatchBase> m_job;
    QPointer<BatchLog> m_log;
    QPointer<BatchTrigger> m_triggers;
    QPointer<BatchEdit> m_edit;
    QPointer<Record> m_record;
    QPointer<Plate> m_plate;
    QPointer<PageData> m_page;
    FieldData *m_field = nullptr; // the page's, set for each field's calls
    QPointer<TriggerData> m_filter;
    bool m_openingStudy = false;
    QStringList m_runOnly;
    int m_moveTarget = 0;
    int m_moveRequest = 0;
    bool m_autoReasonOff = false;
    bool m_keyLinePending = false;
    QTextStream *m_trace = nullptr;
    int m_traceLevel = 0;
    // The call text running, in the host's list of calls; none between calls.
    const QString *m_currentCall = nullptr;
    BatchRunContext m_context;
    CallRunner m_runner;
    PreparedCallRunner m_preparedRunner;
    EditExists m_editExists;

    // Lookups, sequences and information about the user, the study, its sites,
    // visits, pages, plates, modules, fields and images (batchinfo.cpp).
public:
    QString lookupValue(const QString &table, const QString &key, const QString &fallback);
    QString nextSequence(quint64 subject, int plate);
    QString whoAmI() const;
    QString userInfo(const QString &key) const;
    QString userRole(quint64 subject, int visit, int plate) const;
    int siteOfSubject(quint64 subject) const;
    QString siteInfo(quint64 subject, int item) const;
    QString siteProtocol(quint64 subject, const QString &date) const;
    QString visitInfo(quint64 subject, int visit, int item);
    QString pageInfo(quint64 subject, int visit, int plate, int item);
    QString plateInfo(int plate, int property) const;
    QString moduleInfo(int plate, int field, int item) const;
    QString studyInfo(int item) const;
    QString fieldInfo(int plate, int field, int property, int code) const;
    QString imageInfo(quint64 subject, int visit, int plate, const QString &imageId, int item);
    QString aliasOfSubject(quint64 subject) const;
    quint64 subjectIdOfAlias(const QString &alias) const;
    // Empties the record key cache, so keys and images are asked anew.
    void forgetRecordKeys();
    static QString taskName() { return {}; }
    static QString emptyText() { return {}; }

private:
    RecordKeyMap *recordKeys();

    RecordKeyMap m_recordKeys;
    // Subject visits whose keys were asked of the server since the cache was emptied.
    QSet<QPair<quint64, int>> m_visitKeysAsked;
};
