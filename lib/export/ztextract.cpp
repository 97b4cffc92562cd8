#include "export/ztextract.h"

#include "base/processstate.h"
#include "export/expinfolist.h"
#include "export/exportengine.h"
#include "export/exportinfo.h"
#include "export/outputfile.h"
#include "model/study.h"
#include "net/db.h"
#include "records/dbconn.h"
#include "records/edcuserperm.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

ZTextract::ZTextract(QObject *parent)
    : QObject(parent)
    , m_conn(std::make_unique<DBconn>())
    , m_engine(std::make_unique<ExportEngine>())
{
    m_engine->setSession(this);
    connect(m_engine.get(), &ExportEngine::RequestProcessed, m_conn.get(), &DBconn::slotQuit);
}

ZTextract::~ZTextract()
{
    m_engine.reset();
    if (m_output)
        m_output->discard();
    closeErrorLog(true);
}

// ---- the engine's session ---------------------------------------------------------------------

DB *ZTextract::connection() const
{
    return m_conn->getDB();
}

bool ZTextract::isConnected() const
{
    return m_conn->isConnected() && m_conn->hasOpenStudy();
}

bool ZTextract::waitReply()
{
    return m_conn->waitForReply();
}

QString ZTextract::loginName() const
{
    const DB *db = m_conn->getDB();
    return db ? db->getUserName() : m_values.user;
}

// ---- the run ----------------------------------------------------------------------------------

int ZTextract::fail(int result, const QString &message)
{
    m_error = message;
    return result;
}

int ZTextract::run(const QStringList &arguments, Study *session)
{
    m_error.clear();
    ExportInfo settings;
    if (m_environment)
        m_commandLine.setEnvironment(m_environment);
    if (m_passwordLookup)
        m_commandLine.setPasswordLookup(m_passwordLookup);
    if (const int result = m_commandLine.read(arguments, session != nullptr, settings))
        return fail(result, m_commandLine.errorString());
    m_values = m_commandLine.values();
    m_engine->setExcludeTest(m_values.excludeTest);
    if (const int result = prepareJobs(settings))
        return result;
    if (const int result = openErrorLog())
        return result;
    if (const int result = openOutput(settings)) {
        closeErrorLog(true);
        return result;
    }
    if (openSession(session) != 0)
        return finish(false);
    settings.setStudy(m_conn->study());
    if (const int result = sharedValues(settings)) {
        // Nothing of the work has begun: the session goes and the outputs stay as they were.
        m_conn->logout();
        if (m_output)
            m_output->discard();
        return result;
    }
    return finish(work(settings));
}

// Step 11: the job list and the selections it must accept.
int ZTextract::prepareJobs(ExportInfo &settings)
{
    Q_UNUSED(settings);
    m_jobList = std::make_unique<ExpInfoList>();
    if (!m_values.plates.isEmpty()) {
        bool accepted = m_jobList->selectPlates(m_values.plates);
        if (accepted && !m_jobList->isAllSelected() && m_jobList->plates().size() == 1) {
            const int plate = m_jobList->plates().constFirst();
            accepted = plate <= 511 || plate == 999;
        }
        if (!accepted)
            return fail(1, tr("invalid value for option '-Pnum'."));
    }
    if (!m_values.moduleNumbers.isEmpty() && !m_jobList->selectModuleNumbers(m_values.moduleNumbers))
        return fail(1, tr("invalid value for option '-Mnum'."));
    if (!m_values.moduleNames.isEmpty() && !m_jobList->selectModuleNames(m_values.moduleNames))
        return fail(1, tr("invalid value for option '-Mname'."));
    if (!m_values.views.isEmpty() && !m_jobList->selectViews(m_values.views))
        return fail(1, tr("invalid value for option '-View'."));
    return 0;
}

// Step 12: the error log, and the process's console mode.
int ZTextract::openErrorLog()
{
    if (!m_values.errorLog.isEmpty()) {
        m_errorLog = std::fopen(QFile::encodeName(m_values.errorLog).constData(), "w");
        if (!m_errorLog)
            return fail(2, tr("unable to write to file '%1'.").arg(m_values.errorLog));
        m_errorLogName = m_values.errorLog;
    }
    setErrorLogFile(m_errorLog ? m_errorLog : stderr);
    setConsoleMode(true);
    return 0;
}

// Step 13: where the work goes. A named file is written beside its name and takes its place
// only when the work succeeds (OutputFile for text and ODM documents; the workbook writers
// do the same for their workbooks).
int ZTextract::openOutput(ExportInfo &settings)
{
    const ExportCommandLine::Values &v = m_values;
    const bool listing = v.listModules || v.listPlates;
    const bool workbook = settings.xlsxOutput || v.schedule || v.history;
    m_writesText = !workbook && !listing;
    if (m_writesText && !v.outputFile.isEmpty()) {
        m_output = std::make_unique<OutputFile>(v.outputFile);
        if (!m_output->open(settings.appendOutput)) {
            m_output.reset();
            return fail(2, tr("unable to write to file '%1'.").arg(v.outputFile));
        }
    }
    QIODevice *device = m_output ? m_output->device() : nullptr;
    if (!device && m_writesText && v.outputDir.isEmpty()) {
        device = m_standardOutput;
        if (!device) {
            m_stdoutFile = std::make_unique<QFile>();
            if (!m_stdoutFile->open(stdout, QIODevice::WriteOnly))
                return fail(2, tr("unable to write to file '%1'.").arg(QStringLiteral("-")));
            device = m_stdoutFile.get();
        }
    }
    if (device) {
        m_stream = std::make_unique<QTextStream>(device);
        m_engine->setRawOutput(device);
    }
    if (v.odm || v.schedule || v.history)
        return 0;
    if (settings.xlsxOutput && !v.outputFile.isEmpty())
        m_jobList->setOutputFile(v.outputFile);
    else if (m_stream)
        m_jobList->setStream(m_stream.get());
    m_jobList->setOutputDir(v.outputDir);
    if (listing && m_standardOutput) {
        m_listingStream = std::make_unique<QTextStream>(m_standardOutput);
        m_engine->setListingStream(m_listingStream.get());
    }
    return 0;
}

// Step 14: the server session, own or lent, and the user's right to export.
int ZTextract::openSession(Study *session)
{
    if (session) {
        m_borrowed = true;
        if (!m_conn->attachStudy(session))
            return fail(2, m_conn->errorString());
    } else {
        m_conn->setUseProxy(m_values.useProxy);
        if (!m_conn->login(m_values.server, m_values.user, m_values.password, QStringLiteral("ZTextract"))
            || !m_conn->setStudy(m_values.study))
            return fail(2, m_conn->errorString().isEmpty() ? tr("Not connected") : m_conn->errorString());
        if (!mayRunTool())
            return fail(2, tr("No permission to run this program."));
        m_conn->study()->setUseSubjectAlias(m_values.odm ? false : m_values.useAlias);
    }
    m_engine->setStudy(m_conn->study());
    return 0;
}

// Tool 8, or (in a run with windows) the listing tools' right together with the right to
// print data.
bool ZTextract::mayRunTool() const
{
    const Study *study = m_conn->study();
    const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    if (!permissions)
        return false;
    return permissions->hasTool(8) || (!isHeadlessMode() && permissions->listTool && permissions->printDataTool);
}

// Step 15, first half: the values every kind of work shares.
int ZTextract::sharedValues(ExportInfo &settings)
{
    ExportCommandLine::Values &v = m_values;
    if (v.joinAll || v.joinAny) {
        if ((v.joinAll && v.joinAny) || !v.fieldNumbers.isEmpty() || !v.fieldNames.isEmpty()
            || !v.fieldAliases.isEmpty() || !v.plates.isEmpty())
            return fail(1, tr("conflict join option."));
        if (!settings.setJoin(v.join, v.joinAll))
            return fail(2, settings.errorText);
    }
    if (!v.events.isEmpty()) {
        QString converted;
        if (!m_engine->expandEventList(v.events, converted))
            return fail(2, m_engine->errorString());
        v.events = converted;
    }
    if (!v.fieldNumbers.isEmpty() && !settings.setFieldNumbers(v.fieldNumbers, -1))
        return fail(2, settings.errorText);
    if (!v.fieldNames.isEmpty() && !settings.setFieldNames(v.fieldNames, false, -1))
        return fail(2, settings.errorText);
    if (!v.fieldAliases.isEmpty() && !settings.setFieldNames(v.fieldAliases, true, -1))
        return fail(2, settings.errorText);
    if (!v.alias.isEmpty()) {
        Study *study = m_conn->study();
        const QString missing = tr("subject alias '%1' not exist").arg(v.alias);
        if (!study)
            return fail(2, missing);
        if (v.schedule || v.history) {
            const quint64 id = study->lookupSubjectId(v.alias, true);
            if (id < 1)
                return fail(2, missing);
            v.subjectId = qint64(id);
        } else {
            bool strict = true;
            const QString subjects = study->parseSubjectList(v.alias, strict);
            if (subjects.isEmpty() || !settings.setSubjectRange(subjects))
                return fail(2, missing);
            if (v.odm)
                v.subject = subjects;
        }
    }
    return 0;
}

// Step 15, second half: the one kind of work of the run.
bool ZTextract::work(ExportInfo &settings)
{
    ExportCommandLine::Values &v = m_values;
    bool ok = false;
    if (v.odm) {
        QString sites = v.site;
        if (sites.isEmpty() && v.subject.isEmpty() && v.subjectKeyGiven)
            sites = QStringLiteral("all");
        if (v.useAlias)
            m_conn->study()->setUseSubjectAlias(true);
        ok = m_engine->exportOdm(v.events, sites, v.subject, v.odmDescription, v.studyDescription, v.protocolName,
                                 v.systemFields, v.fieldAlias, v.xml);
    } else if (v.schedule) {
        ok = m_engine->exportSchedule(v.outputFile, v.subjectId, v.scheduleSite, v.internal, v.rowColor,
                                      v.statusColor);
    } else if (v.history) {
        ok = m_engine->exportHistory(v.outputFile, v.subjectId, v.historyVisit, v.historyPlate);
    } else if (v.listModules) {
        ok = m_engine->listModules(v.listingPlates, v.listFields) >= 0;
    } else if (v.listPlates) {
        ok = m_engine->listPlates(v.listingPlates, v.listFields) >= 0;
    } else {
        ok = exportData(settings);
    }
    if (!ok && m_error.isEmpty())
        m_error = m_engine->errorString();
    return ok;
}

bool ZTextract::exportData(ExportInfo &settings)
{
    ExpInfoList &jobs = *m_jobList;
    if (!m_values.tocTitle.isEmpty())
        jobs.setTocTitle(m_values.tocTitle);
    if (!m_values.sheetNaming.isEmpty())
        jobs.setSheetNaming(m_values.sheetNaming);
    jobs.setEngine(m_engine.get());
    jobs.setStudy(m_conn->study());
    jobs.setSettings(&settings);
    if (jobs.isViewMode()) {
        const EdcUserPerm *permissions = m_conn->study() ? m_conn->study()->permissions() : nullptr;
        if (isVersionBelow5_6(serverVersion())
            && !(permissions && (permissions->hasTool(5) || (!isHeadlessMode() && permissions->reportsTool)))) {
            m_error = tr("No permission to export pre-defined views");
            return false;
        }
        // The view definitions come from the server unless a lending caller gave them.
        if (!m_borrowed) {
            m_engine->views().clear();
            if (!isConnected()) {
                m_error = tr("Not connected");
                return false;
            }
            if (!m_engine->requestViewLists())
                return false;
        }
    }
    if (!jobs.buildJobs())
        return false;
    // Visit dates and image formats come with the record keys, arrivals and senders with the
    // image log; first and last arrivals need both merged.
    m_engine->requestKeyInfo(jobs.needsVisitDates(), jobs.needsImageData(), jobs.needsArrivalTimes());
    return jobs.run();
}

// Step 16: the session goes, and the outputs are kept or dropped.
int ZTextract::finish(bool succeeded)
{
    if (!m_borrowed)
        m_conn->logout();
    if (m_stream)
        m_stream->flush();
    if (m_output) {
        if (succeeded && !m_output->commit()) {
            succeeded = false;
            m_error = tr("unable to write to file '%1'.").arg(m_values.outputFile);
        } else if (!succeeded) {
            m_output->discard();
        }
        m_stream.reset();
        m_output.reset();
    }
    closeErrorLog(true);
    return succeeded ? 0 : 2;
}

void ZTextract::closeErrorLog(bool removeWhenEmpty)
{
    if (!m_errorLog)
        return;
    if (::errorLogFile() == m_errorLog)
        setErrorLogFile(stderr);
    std::fclose(m_errorLog);
    m_errorLog = nullptr;
    if (removeWhenEmpty && QFileInfo(m_errorLogName).size() == 0)
        QFile::remove(m_errorLogName);
}

#include "moc_ztextract.cpp"
