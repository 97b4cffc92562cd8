// The export engine's job entries, its requests and the dispatch of their replies.
#include "export/exportengine.h"

#include "base/processstate.h"
#include "export/exportrecord.h"
#include "export/exportsession.h"
#include "export/expinfoext.h"
#include "export/jsonconvertext.h"
#include "export/modfield.h"
#include "records/pltfieldmap.h"
#include "export/replylines.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/study.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "audit/auditdata.h"
#include "reports/imagelogmap.h"
#include "reports/scheduledata.h"
#include "reports/recordkeymap.h"
#include "workbook/xlsxwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int allSites = 65535;

bool isStudyPlate(int plate)
{
    return plate > 0 && plate <= 500;
}

} // namespace

ExportEngine::ExportEngine(QObject *parent)
    : QObject(parent)
{
}

ExportEngine::~ExportEngine()
{
    freeNumberRangeList(m_criteriaSubjects);
    delete m_viewConverter;
}

void ExportEngine::setStudy(Study *study)
{
    m_study = study;
}

Study *ExportEngine::study() const
{
    return m_study.data();
}

bool ExportEngine::connected() const
{
    return m_session && m_study && m_session->connection() && m_session->isConnected();
}

// Every request is waited for at once; the reply's handler ends the wait.
bool ExportEngine::waitFor(int requestId)
{
    m_lastRequestId = requestId;
    return m_session->waitReply();
}

void ExportEngine::bind(ExpInfoExt *job)
{
    m_job = job;
    m_jobPlate = job->plateNumber;
    m_jobModule = job->moduleNumber;
    m_module = job->module;
}

// ---- job entries --------------------------------------------------------------------------

int ExportEngine::exportPlateJob(ExpInfoExt *job)
{
    bind(job);
    m_moduleMode = false;
    if (!m_outStream && !m_workbook) {
        m_errorText = tr("No output device.");
        return -1;
    }
    setUpJobOutput(false);
    if (job->criteriaSubjectCount == 0)
        return 0;
    return requestPlateRecords(m_jobPlate) ? m_rowCount : -1;
}

int ExportEngine::exportModuleJob(ExpInfoExt *job)
{
    bind(job);
    m_moduleMode = true;
    const QList<int> plates = modulePlateNumbers();
    if (!m_outStream && !m_workbook) {
        m_errorText = tr("No output device.");
        return -1;
    }
    if (job->joinMode)
        job->rows.setup(true, true, job->joinKind ? int(job->joinPlates.size()) : 0);
    setUpJobOutput(true);
    if (job->joinMode && job->joinKind && !job->joinPlates.isEmpty()) {
        for (int plate : job->joinPlates) {
            if (!plates.contains(plate))
                return 0;
        }
    }
    if (plates.isEmpty() || job->criteriaSubjectCount == 0)
        return 0;
    int total = 0;
    for (int plate : plates) {
        if (!job->filters().acceptsPlate(plate) && !(job->joinMode && job->acceptsPlate(plate)))
            continue;
        const int rows = exportModulePlate(plate);
        if (rows < 0)
            return -1;
        total += rows;
    }
    if (job->joinMode)
        return job->rows.writeRows(job->csvOutput, job->trailingPipe);
    return total;
}

QList<int> ExportEngine::modulePlateNumbers() const
{
    return m_job ? m_job->modulePlates.keys() : QList<int>();
}

const QList<ModuleRef *> *ExportEngine::moduleRefsOfPlate(int plate) const
{
    if (!m_job)
        return nullptr;
    const auto it = m_job->modulePlates.constFind(plate);
    return it == m_job->modulePlates.constEnd() ? nullptr : &it.value();
}

int ExportEngine::exportModulePlate(int plate)
{
    m_rowCount = 0;
    m_reportName.clear();
    if (m_cachePlates && m_plateFiles.contains(plate)) {
        QFile cached(m_plateFiles.value(plate));
        if (cached.open(QIODevice::ReadOnly)) {
            const QByteArray body = cached.readAll();
            m_currentPlate = plate;
            ReplyLines lines(body, true);
            writeModuleRows(lines);
            flushRows();
            return m_rowCount;
        }
    }
    return requestPlateRecords(plate) ? m_rowCount : -1;
}

int ExportEngine::exportViewJob(ExpInfoExt *job)
{
    bind(job);
    delete m_viewConverter;
    m_viewConverter = new JsonConvertExt(this);
    m_viewConverter->setJob(job);
    m_viewConverter->setStudy(m_study.data());
    return requestReport(allSites, job->viewName) ? 0 : -1;
}

// The job's sheet, its link from the table of contents, column widths and header row.
int ExportEngine::setUpJobOutput(bool moduleJob)
{
    ExpInfoExt *job = m_job;
    const bool join = moduleJob && job->joinMode;
    if (m_workbook && job->workbook) {
        m_sheet = m_workbook->AddSheet(job->sheetName.toUtf8());
        if (job->headerRecord)
            m_workbook->FreezeRows(1, m_sheet);
        if (job->tocLinks) {
            const qint64 cell = job->tocLinks->value(job->sheetName, 0);
            const quint32 row = quint32(quint64(cell) >> 32);
            const quint32 column = quint32(cell & 0xFFFFFFFF);
            if (row > 0 && column > 0)
                m_workbook->Hyperlink(column, row, m_sheet, 0);
        }
        quint32 next = 1;
        if (join) {
            m_workbook->ColWidth(1, 3, 15, m_sheet);
            next = 4;
        }
        for (const auto &column : job->columnItems) {
            int width = column->width;
            const bool decodedKey = column->decode
                && ((column->fieldIndex > 6 && isStudyPlate(moduleJob ? 1 : m_jobPlate))
                    || (m_jobPlate == 511 && (column->fieldIndex == 0 || column->fieldIndex == 14)));
            if (decodedKey && width < 25) {
                width = 25;
                column->width = width;
            }
            m_workbook->ColWidth(next, next, qMin(width, 60), m_sheet);
            ++next;
        }
        if (!moduleJob && m_jobPlate == 0 && job->allFields)
            m_workbook->ColWidth(8, 8, 120, m_sheet);
        job->rows.setWorkbook(m_workbook, m_sheet);
        if (job->headerRecord) {
            if (join)
                job->rows.writeHeader(job->csvOutput, job->trailingPipe, job->descriptionHeaders);
            else
                headerLine(!moduleJob);
        }
        return 0;
    }
    if (!job->headerRecord || !m_outStream)
        return 0;
    if (join) {
        job->rows.setStream(m_outStream);
        job->rows.writeHeader(job->csvOutput, job->trailingPipe, job->descriptionHeaders);
        return 0;
    }
    if (!moduleJob && m_jobPlate == 0 && job->allFields)
        return 0;
    *m_outStream << headerLine(!moduleJob) << '\n';
    m_outStream->flush();
    return 0;
}

// ---- requests ---------------------------------------------------------------------------------

bool ExportEngine::requestPlateRecords(int kind)
{
    m_currentPlate = kind;
    m_reportName.clear();
    if (!connected()) {
        m_errorText = tr("Not connected");
        return false;
    }
    DB *db = m_session->connection();
    int id = 0;
    switch (kind) {
    case 0: {
        const QString plates = m_job ? m_job->filters().plateText : QString();
        const QString visits = m_job ? m_job->filters().visitText : QString();
        id = db->getNewRecords(this, QStringLiteral("0000/0000000"), plates.isEmpty() ? QStringLiteral("*") : plates,
                               visits.isEmpty() ? QStringLiteral("*") : visits, true, false, 65535, false, true);
        break;
    }
    case 510:
        id = db->getReasons(this, allSites, QString(), m_excludeTest);
        break;
    case 511:
        id = db->getQueries(this, allSites, QString(), m_excludeTest);
        break;
    case 999:
        id = db->exportMissedRecords(this, allSites, m_excludeTest);
        break;
    default: {
        bool allStatus = false;
        if (m_job && !(m_moduleMode && m_job->joinMode)) {
            const ExportInfo &filters = m_job->filters();
            allStatus = filters.acceptsStatus(4) || filters.acceptsStatus(5) || filters.acceptsStatus(6);
        }
        id = db->exportPlate(this, quint32(kind), allStatus, allSites, QString(), m_excludeTest);
        if (!m_moduleMode)
            readPlateInPieces(db, id);
        break;
    }
    }
    return waitFor(id);
}

bool ExportEngine::requestReport(int site, const QString &viewName)
{
    m_currentPlate = -1;
    m_reportName = viewName;
    if (!connected()) {
        m_errorText = tr("Not connected");
        return false;
    }
    DB *db = m_session->connection();
    int id = 0;
    if (isVersionBelow5_6(db->getServerVersion())) {
        DB::Pairs pairs{{QStringLiteral("list"), viewName}};
        if (site != allSites)
            pairs.append({QStringLiteral("site"), site});
        id = db->getCommand(this, QStringLiteral("cmd=getreport"), pairs, true);
    } else {
        id = db->getListView(this, quint32(site), viewName, false, false);
    }
    return waitFor(id);
}

void ExportEngine::requestKeyInfo(bool wantKeyInfo, bool wantImageLog, bool mergeImageLog)
{
    if (wantImageLog) {
        m_imageLog = std::make_unique<ImageLogMap>();
        if (connected())
            waitFor(m_session->connection()->getImageLog(this));
        else
            m_errorText = tr("Not connected");
    }
    if (wantKeyInfo) {
        m_recordKeys = std::make_unique<RecordKeyMap>();
        m_recordKeys->setStudy(m_study.data());
        if (connected())
            waitFor(m_session->connection()->getKeysInfo(this, false));
        else
            m_errorText = tr("Not connected");
    }
    if (mergeImageLog && m_recordKeys && m_imageLog)
        m_recordKeys->mergeImageLog(*m_imageLog);
}

bool ExportEngine::requestViewLists()
{
    if (!connected()) {
        m_errorText = tr("Not connected");
        return false;
    }
    return waitFor(m_session->connection()->getViewLists(this));
}

// ---- the special exports ---------------------------------------------------------------------

bool ExportEngine::exportOdm(const QString &events, const QString &sites, const QString &subjects,
                             const QString &description, const QString &studyDescription,
                             const QString &protocolName, bool systemFields, bool fieldAlias, bool rawData)
{
    if (!connected())
        return false;
    m_odmMode = true;
    m_rawWriteOk = true;
    const bool ok = waitFor(m_session->connection()->exportOdm(this, events, sites, subjects, description,
                                                                  studyDescription, protocolName, systemFields,
                                                                  fieldAlias, rawData));
    m_odmMode = false;
    if (ok && m_rawOutput && !m_rawWriteOk) {
        m_errorText = tr("unable to write the ODM document.");
        return false;
    }
    return ok;
}

void ExportEngine::writeRaw(const QByteArray &data)
{
    m_rawWriteOk = true;
    if (m_rawOutput && m_rawOutput->isOpen())
        m_rawWriteOk = m_rawOutput->write(data) == data.size();
}

bool ExportEngine::exportSchedule(const QString &path, qint64 subject, int site, bool internal, bool rowColour,
                                  bool statusColour)
{
    delete m_schedule.data();
    m_schedule = new ScheduleData(this);
    m_schedule->setStudy(m_study.data());
    if (!connected())
        return false;
    QString title = tr("All Subjects");
    int request = 0;
    DB *db = m_session->connection();
    if (subject >= 0) {
        title = tr("Subject %1").arg(subject);
        request = db->getSubjectSchedule(this, quint64(subject), internal);
    } else if (site >= 0) {
        title = tr("Site %1").arg(site);
        request = db->getSiteSchedule(this, quint32(site), internal);
    } else {
        request = db->getStudySchedule(this, internal);
    }
    if (!waitFor(request))
        return false;
    QString error;
    const QString result = m_schedule->writeWorkbook(error, path, title, QString(), rowColour ? 0xFFFFFF : 0xF00FFF,
                                                     statusColour, QString(), m_study && m_study->usesSubjectAlias());
    m_errorText = result;
    return result.isEmpty();
}

bool ExportEngine::exportHistory(const QString &path, qint64 subject, int visit, int plate)
{
    delete m_history.data();
    m_history = new AuditData(this);
    m_history->setStudy(m_study.data());
    if (!connected())
        return false;
    DB *db = m_session->connection();
    const quint64 id = quint64(qMax<qint64>(subject, 0));
    int request = 0;
    if (visit < 0 && plate < 1)
        request = db->getSubjectAuditTrace(this, id);
    else if (plate < 1)
        request = db->getVisitAuditTrace(this, id, quint32(visit));
    else if (visit < 0)
        request = db->getPlateAuditTrace(this, id, quint32(plate));
    else
        request = db->getRecordAuditTrace(this, id, quint32(visit), quint32(plate));
    if (!waitFor(request))
        return false;
    const QString result = m_history->saveAsExcel(path, AuditData::DataSheet | AuditData::QuerySheet
                                                            | AuditData::ReasonSheet,
                                                  0, QString(), m_study && m_study->usesSubjectAlias());
    m_errorText = result;
    return result.isEmpty();
}

// ---- replies ----------------------------------------------------------------------------------

bool ExportEngine::event(QEvent *event)
{
    if (event->type() == DBEvent::PieceType) {
        receivePiece(*static_cast<DBEvent *>(event));
        return true;
    }
    if (event->type() != DBEvent::EventType)
        return QObject::event(event);
    return receive(*static_cast<DBEvent *>(event)) || QObject::event(event);
}

bool ExportEngine::receive(const DBEvent &reply)
{
    // Whatever ends the plate reply ends reading it in pieces; only a whole one uses them.
    std::unique_ptr<ReplyLines> plateLines;
    if (reply.id == m_plateRequestId) {
        plateLines = std::move(m_plateLines);
        m_plateRequestId = 0;
    }
    const QString &kind = reply.kind;
    const int status = reply.status;
    const bool json = kind == QLatin1String("application/json") || kind == QLatin1String("nimbrel/listviews")
        || kind == QLatin1String("nimbrel/getreport");
    if ((kind.isEmpty() || json) && status != 200) {
        m_errorText = reply.text;
        emit RequestProcessed(status);
        return true;
    }
    using Reader = void (ExportEngine::*)(ReplyLines &);
    struct Kind
    {
        const char *name;
        bool compressed;
        Reader reader;
    };
    static const Kind kinds[] = {
        {"nimbrel/exportplate", true, nullptr},
        {"nimbrel/newrecords", false, &ExportEngine::writeNewRecordRows},
        {"nimbrel/exportlost", true, &ExportEngine::writeMissedRows},
        {"nimbrel/qcs", true, &ExportEngine::writeQueryRows},
        {"nimbrel/reasons", true, &ExportEngine::writeReasonRows},
        {"nimbrel/pidsbyfield", false, nullptr},
        {"nimbrel/keysinfobyfield", true, nullptr},
        {"nimbrel/imagelog", true, nullptr},
        {"nimbrel/viewlists", false, &ExportEngine::readViewLists},
        {"nimbrel/scheduleinfo", true, nullptr},
        {"nimbrel/audittrace", true, nullptr},
        {"nimbrel/odm", true, nullptr},
    };
    for (const Kind &k : kinds) {
        if (kind != QLatin1String(k.name))
            continue;
        try {
            if (status == 200 && plateLines && kind == QLatin1String("nimbrel/exportplate")) {
                if (!finishPlateRows(*plateLines, reply.body())) {
                    emit RequestProcessed(500);
                    return true;
                }
            } else if (status == 200) {
                readReply(reply, k.compressed, k.reader);
            } else if (status != 404)
                m_errorText = reply.text;
        } catch (const std::exception &e) {
            // The workbook writer gave up: the job fails with its message.
            m_errorText = QString::fromUtf8(e.what());
            emit RequestProcessed(500);
            return true;
        }
        emit RequestProcessed(status);
        return true;
    }
    if (json) {
        if (m_odmMode) {
            writeRaw(reply.path.contains(QLatin1String("compress")) ? ReplyLines::inflated(reply.body()) : reply.body());
            emit RequestProcessed(status);
            return true;
        }
        // A failed reply has no rows: its error text stays the message.
        if (!m_reportName.isEmpty()) {
            const QByteArray body = reply.path.contains(QLatin1String("compress")) ? ReplyLines::inflated(reply.body())
                                                                                    : reply.body();
            if (m_viewConverter && m_job) {
                bool ok = false;
                if (m_job->workbook && m_workbook)
                    ok = m_viewConverter->convertToXlsx(body);
                else if (m_job->csvOutput)
                    ok = m_viewConverter->convertToCsv(body);
                else
                    ok = m_viewConverter->convertToText(body);
                if (!ok)
                    m_errorText = m_viewConverter->errorString;
            }
        }
        emit RequestProcessed(status);
        return !m_reportName.isEmpty();
    }
    return false;
}

void ExportEngine::readReply(const DBEvent &reply, bool compressed, void (ExportEngine::*reader)(ReplyLines &))
{
    const QString &kind = reply.kind;
    const QByteArray body = reply.body();
    if (kind == QLatin1String("nimbrel/exportplate")) {
        if (m_moduleMode) {
            readModulePlate(body);
        } else {
            ReplyLines lines(body, true);
            writePlateRows(lines);
        }
    } else if (kind == QLatin1String("nimbrel/pidsbyfield")) {
        m_subjectReply.clear();
        ReplyLines lines(body, false);
        QString line;
        while (lines.next(&line))
            m_subjectReply = line;
    } else if (kind == QLatin1String("nimbrel/keysinfobyfield")) {
        if (m_recordKeys)
            m_recordKeys->read(ReplyLines::inflated(body));
    } else if (kind == QLatin1String("nimbrel/imagelog")) {
        if (m_imageLog)
            m_imageLog->read(ReplyLines::inflated(body));
    } else if (kind == QLatin1String("nimbrel/scheduleinfo")) {
        if (m_schedule) {
            const QByteArray text = ReplyLines::inflated(body);
            QTextStream stream(text);
            m_schedule->parseReply(stream);
        }
    } else if (kind == QLatin1String("nimbrel/audittrace")) {
        if (m_history) {
            const QByteArray text = ReplyLines::inflated(body);
            QTextStream stream(text);
            m_history->clear();
            m_history->readAudit(stream, false);
        }
    } else if (kind == QLatin1String("nimbrel/odm")) {
        writeRaw(ReplyLines::inflated(body));
    } else {
        ReplyLines lines(body, compressed);
        (this->*reader)(lines);
    }
    // Rows are buffered while a reply is read and reach the output when it is done.
    flushRows();
}

// The rows of a plate are written as its reply arrives, so that memory stays flat however
// many records the plate holds; only the reply's end says whether all of them came.
void ExportEngine::readPlateInPieces(DB *db, int requestId)
{
    m_plateRequestId = requestId;
    m_plateLines = std::make_unique<ReplyLines>(true);
    m_plateRowsStarted = false;
    m_plateRowsWanted = false;
    m_pieceError.clear();
    db->receiveInPieces(requestId);
}

// A piece arrives while the session waits: its rows are written, nothing else happens
// until the reply ends.
void ExportEngine::receivePiece(const DBEvent &piece)
{
    if (!m_plateLines || piece.id != m_plateRequestId || piece.kind != QLatin1String("nimbrel/exportplate")
        || !m_pieceError.isEmpty())
        return;
    try {
        readPlatePiece(*m_plateLines, piece.body(), false);
    } catch (const std::exception &e) {
        // The workbook writer gave up: the rest is not read, the reply's end reports it.
        m_pieceError = QString::fromUtf8(e.what());
        m_plateLines->finish();
    }
}

void ExportEngine::readPlatePiece(ReplyLines &lines, const QByteArray &piece, bool last)
{
    if (!m_plateRowsStarted) {
        m_plateRowsWanted = startRows();
        m_plateRowsStarted = true;
    }
    lines.append(piece);
    if (last)
        lines.finish();
    if (m_plateRowsWanted) {
        writePlateLines(lines);
        return;
    }
    QByteArrayView unused;
    while (lines.nextBytes(&unused)) {
    }
}

// The end of a plate reply the server reported complete: the last rows, and false (with
// the reason) when the rows stopped early or their body was cut short or broken.
bool ExportEngine::finishPlateRows(ReplyLines &lines, const QByteArray &rest)
{
    if (m_pieceError.isEmpty())
        readPlatePiece(lines, rest, true);
    flushRows();
    if (!m_pieceError.isEmpty()) {
        m_errorText = m_pieceError;
        return false;
    }
    if (lines.failed()) {
        m_errorText = tr("The records of plate %1 arrived incomplete.").arg(m_currentPlate);
        return false;
    }
    return true;
}

void ExportEngine::readModulePlate(const QByteArray &compressedBody)
{
    if (m_cachePlates && !m_plateFiles.contains(m_currentPlate)) {
        if (!m_plateFolder)
            m_plateFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ZTexp-XXXXXX"));
        if (m_plateFolder->isValid()) {
            const QString path = m_plateFolder->filePath(QStringLiteral("%1.dat").arg(m_currentPlate));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write(compressedBody) == compressedBody.size()
                && file.flush())
                m_plateFiles.insert(m_currentPlate, path);
        }
    }
    ReplyLines lines(compressedBody, true);
    writeModuleRows(lines);
}

#include "moc_exportengine.cpp"
