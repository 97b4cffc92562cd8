#pragma once

#include "base/numberrangelist.h"
#include "export/cellformat.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdio>
#include <memory>
#include <vector>

class AuditData;
class DB;
class DBEvent;
class ExpInfoExt;
class ExportInfo;
class ExportRecord;
class ExportSession;
class FieldData;
class ImageLogMap;
class JsonConvertExt;
class Module;
class ModuleRef;
class OutDataList;
class PltEval;
class PltFieldMap;
class QIODevice;
class QTemporaryDir;
class QTextStream;
class RecordKeyMap;
class ReplyLines;
class ScheduleData;
class Study;
class XlsxWriter;
struct ColumnSpec;

// The export engine: prepares the jobs of an export run (columns, expressions, cross-plate
// criteria), asks the server for each job's records through its session, and turns every
// accepted record of a reply into one row of text or one workbook row. Replies arrive in
// event() while the session waits; nothing there gives events a turn of their own.
class ExportEngine : public QObject
{
    Q_OBJECT

public:
    explicit ExportEngine(QObject *parent = nullptr);
    ~ExportEngine() override;

    // ---- the run around the jobs -------------------------------------------------------
    void setSession(ExportSession *session) { m_session = session; }
    void setStudy(Study *study);
    Study *study() const;
    QString errorString() const { return m_errorText; }
    void setErrorString(const QString &text) { m_errorText = text; }
    void setExcludeTest(bool on) { m_excludeTest = on; }
    void setCachePlates(bool on) { m_cachePlates = on; }
    bool cachesPlates() const { return m_cachePlates; }
    // Pre-defined views the user may run: name to description.
    QMap<QString, QString> &views() { return m_views; }
    // Where listings go (standard output unless a test sets another stream).
    void setListingStream(QTextStream *stream) { m_listingStream = stream; }

    void setOutputStream(QTextStream *stream) { m_outStream = stream; }
    // Where ODM documents go as they arrive (not owned).
    void setRawOutput(QIODevice *device) { m_rawOutput = device; }
    void setWorkbook(XlsxWriter *workbook) { m_workbook = workbook; }

    // ---- job entries: rows written, 0 when criteria matched nobody, -1 on failure ------
    int exportPlateJob(ExpInfoExt *job);
    int exportModuleJob(ExpInfoExt *job);
    int exportViewJob(ExpInfoExt *job);
    int exportModulePlate(int plate);
    QList<int> modulePlateNumbers() const;
    const QList<ModuleRef *> *moduleRefsOfPlate(int plate) const;

    // ---- the special exports: true on success ----------------------------------------------
    bool exportOdm(const QString &events, const QString &sites, const QString &subjects, const QString &description,
                   const QString &studyDescription, const QString &protocolName, bool systemFields, bool fieldAlias,
                   bool rawData);
    // Subject -1 and site -1: every subject.
    bool exportSchedule(const QString &path, qint64 subject, int site, bool internal, bool rowColour,
                        bool statusColour);
    // Visit below 0 and plate below 1: every record of the subject.
    bool exportHistory(const QString &path, qint64 subject, int visit, int plate);

    // ---- preparing jobs --------------------------------------------------------------
    bool prepareModuleJob(ExpInfoExt *job);
    bool preparePlateJob(ExpInfoExt *job);
    bool resolveModuleColumns();
    bool resolvePlateColumns();
    bool collectModulePlates(int moduleId);
    bool preparePlateEvaluation(int plate);
    bool applyCriteria();
    bool requestCriterionSubjects(int plate, int fieldId, int opcode, const QString &value);
    bool expandEventList(const QString &text, QString &result);

    // ---- requests ---------------------------------------------------------------------
    bool requestPlateRecords(int kind);
    bool requestReport(int site, const QString &viewName);
    void requestKeyInfo(bool wantKeyInfo, bool wantImageLog, bool mergeImageLog);
    bool requestViewLists();

    // ---- listings on standard output: the count listed, -1 for a bad plate list --------
    int listModules(const QString &plateText, bool withFields);
    int listPlates(const QString &plateText, bool withFields);

    // ---- rows -------------------------------------------------------------------------
    QString headerLine(bool withUserData);
    QString plateRowLine(const ExportRecord &record);
    QString moduleRowLine(const ExportRecord &row);
    QString plateColumnValue(const ExportRecord &record, const ColumnSpec &column, CellFormat &cell);
    QString moduleColumnValue(const ExportRecord &row, const ColumnSpec &column, CellFormat &cell);
    QString formatFieldValue(const FieldData *definition, const ColumnSpec &column, const QString &value,
                             bool rawMode, CellFormat &cell, const ExportRecord &record);
    void writeCell(const QString &text, const CellFormat &cell);

    // ---- reply readers ------------------------------------------------------------------
    void writePlateRows(ReplyLines &lines);
    void writeMissedRows(ReplyLines &lines);
    void writeNewRecordRows(ReplyLines &lines);
    void writeQueryRows(ReplyLines &lines);
    void writeReasonRows(ReplyLines &lines);
    void writeModuleRows(ReplyLines &lines);
    void readModulePlate(const QByteArray &compressedBody);
    void readViewLists(ReplyLines &lines);

    int rowCount() const { return m_rowCount; }
    int currentPlate() const { return m_currentPlate; }
    ExpInfoExt *currentJob() const { return m_job; }
    const NumberRange *criteriaSubjects() const { return m_criteriaSubjects; }
    bool criteriaPrepared() const { return m_prepared; }

    bool event(QEvent *event) override;

signals:
    // The status of each reply the engine handled; ends the session's wait.
    void RequestProcessed(int status);

protected:
    // The handling of one reply; false when its kind is not the engine's.
    bool receive(const DBEvent &reply);

private:
    struct Criterion
    {
        int plate = 0;
        int fieldId = 0;
        int opcode = 0;
        QString value;
    };

    void bind(ExpInfoExt *job);
    void readReply(const DBEvent &reply, bool compressed, void (ExportEngine::*reader)(ReplyLines &));
    void readPlateInPieces(DB *db, int requestId);
    void receivePiece(const DBEvent &piece);
    void readPlatePiece(ReplyLines &lines, const QByteArray &piece, bool last);
    bool finishPlateRows(ReplyLines &lines, const QByteArray &rest);
    void writePlateLines(ReplyLines &lines);
    bool connected() const;
    bool waitFor(int requestId);
    int setUpJobOutput(bool moduleJob);
    bool acceptsSubjectByCriteria(qint64 subject) const;
    bool permitsLevel(const ExportRecord &record) const;
    bool permitsBlinded(int plate, int fieldNumber, qint64 subject, int visit) const;
    bool startRows();
    PltEval *plateEvaluator() const;
    bool acceptsKeys(const ExportRecord &record, const ExportInfo &filters) const;
    void writeRow(const QString &line);
    // Puts the rows kept back into the output.
    void flushRows();
    bool readRecordLine(const QString &line, ExportRecord &record) const;
    void missedAsDataRecord(const ExportRecord &missed, ExportRecord &record, QString &storage) const;
    void writeMetadataRows(ReplyLines &lines, int kind);
    bool buildModuleRows(const ExportRecord &record);
    QString columnValue(const ExportRecord &record, const ColumnSpec &column, CellFormat &cell, bool moduleRow);
    QString variableValue(const ExportRecord &record, const ColumnSpec &column, CellFormat &cell, bool moduleRow);
    QString fieldColumnValue(const ExportRecord &record, const ColumnSpec &column, CellFormat &cell, bool moduleRow);
    const QString &rowLine(const ExportRecord &record, bool moduleRow);
    void appendColumn(QStringView text, bool csv, bool &first);
    void prepareTextPlan();
    QString visitDateValue(const ExportRecord &record, const ColumnSpec &column);
    bool resolveColumns(bool moduleJob);
    QString parseCriterion(const QString &criterion, Criterion *parsed);
    void listOut(const QString &text);
    void writeRaw(const QByteArray &data);

    QPointer<Study> m_study;
    ExportSession *m_session = nullptr;
    QString m_errorText;
    QString m_reportName;
    int m_currentPlate = -1;
    int m_rowCount = 0;
    QTextStream *m_outStream = nullptr;
    QTextStream *m_listingStream = nullptr;
    ExpInfoExt *m_job = nullptr;
    int m_jobPlate = 0;
    int m_jobModule = 0;
    bool m_moduleMode = false;
    bool m_excludeTest = false;
    QPointer<Module> m_module;
    QList<Criterion> m_criteria;
    NumberRange *m_criteriaSubjects = nullptr;
    bool m_haveCriteriaSubjects = false;
    bool m_prepared = false;
    QString m_subjectReply;
    XlsxWriter *m_workbook = nullptr;
    quint32 m_sheet = 0;
    std::unique_ptr<RecordKeyMap> m_recordKeys;
    std::unique_ptr<ImageLogMap> m_imageLog;
    QMap<int, QString> m_plateFiles;
    std::unique_ptr<QTemporaryDir> m_plateFolder; // private, removed with the engine
    bool m_cachePlates = false;
    QMap<QString, QString> m_views;
    JsonConvertExt *m_viewConverter = nullptr;
    std::unique_ptr<PltFieldMap> m_plateColumnMap;
    int m_lastRequestId = 0;
    QIODevice *m_rawOutput = nullptr;
    bool m_odmMode = false;
    bool m_rawWriteOk = true;
    // A plate reply read as it arrives: its request, its lines so far, whether its rows
    // were started (and are wanted), and what stopped them.
    int m_plateRequestId = 0;
    std::unique_ptr<ReplyLines> m_plateLines;
    bool m_plateRowsStarted = false;
    bool m_plateRowsWanted = false;
    QString m_pieceError;
    QPointer<ScheduleData> m_schedule;
    QPointer<AuditData> m_history;
    // Text rows of plate records: which columns are the record's own text unchanged (by
    // field index, -1 for the others), built once per reply; and the row being written.
    struct TextColumn
    {
        int fieldIndex = -1;
        bool blinded = false;
    };
    std::vector<TextColumn> m_textPlan;
    bool m_textPlanReady = false;
    QString m_rowText;
    QByteArray m_cellBytes;
    QByteArray m_outBytes;
    QByteArray m_formatBytes;
};
