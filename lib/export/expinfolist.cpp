#include "export/expinfolist.h"

#include "base/rangelist.h"
#include "export/exportengine.h"
#include "export/expinfoext.h"
#include "export/outputfile.h"
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "net/db.h"
#include "records/edcuserperm.h"
#include "records/sharedconstants.h"
#include "workbook/excelexporter.h"
#include "workbook/parserexception.h"
#include "workbook/xlsxwriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

struct FixedKind
{
    int plate;
    const char *title;
    const char *stem;
};

// The metadata kinds travel as plates; their names are fixed and never cleaned.
const FixedKind fixedKinds[] = {
    {0, "New Record Queue", "New Record Queue"},
    {501, "Metadata - Query Report", "Query Report"},
    {510, "Metadata - Reasons", "Reasons"},
    {511, "Metadata - Queries", "Queries"},
    {999, "Metadata - Missed", "Missed"},
};

const FixedKind *fixedKind(int plate)
{
    for (const FixedKind &kind : fixedKinds) {
        if (kind.plate == plate)
            return &kind;
    }
    return nullptr;
}

bool isLegalPlate(quint64 plate)
{
    return plate <= 501 || plate == 510 || plate == 511 || plate == 999;
}

bool isMetadataPlate(int plate)
{
    return plate == 0 || plate == 510 || plate == 511 || plate == 999;
}

// Texts that reach file names: every character that could leave the folder, name a
// device or break a terminal becomes a blank.
QString replaced(const QString &text, const QString &characters)
{
    QString out = text;
    for (QChar &c : out) {
        if (characters.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return out.simplified();
}

} // namespace

ExpInfoList::ExpInfoList()
    : m_runStamp(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
    , m_tocTitle(QStringLiteral("Table of Contents"))
{
}

ExpInfoList::~ExpInfoList()
{
    closeJobFile(false);
    finishWorkbook(false);
}

void ExpInfoList::setStudy(Study *study)
{
    m_study = study;
}

void ExpInfoList::setEngine(ExportEngine *engine)
{
    m_engine = engine;
}

void ExpInfoList::setSettings(ExportInfo *settings)
{
    m_settings = settings;
}

bool ExpInfoList::fail(const QString &message)
{
    m_outputError = message;
    if (m_engine)
        m_engine->setErrorString(message);
    return false;
}

// ---- selections -----------------------------------------------------------------------------

bool ExpInfoList::selectModuleNumbers(const QString &text)
{
    m_plateMode = false;
    const QString value = text.toLower();
    if (value == QLatin1String("all")) {
        m_allSelected = true;
        return true;
    }
    RangeList ranges;
    if (!ranges.parse(value) || ranges.isEmpty())
        return false;
    // Wide ranges are matched against the study's modules when the jobs are built.
    m_modules.clear();
    m_moduleNames.clear();
    for (const auto &range : ranges.ranges()) {
        m_modules.append(int(qMin<quint64>(range.low, 0x7FFFFFFF)));
        m_modules.append(int(qMin<quint64>(range.high, 0x7FFFFFFF)));
    }
    return true;
}

bool ExpInfoList::selectModuleNames(const QString &text)
{
    m_plateMode = false;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !m_moduleNames.contains(name))
            m_moduleNames.append(name);
    }
    return !m_moduleNames.isEmpty();
}

bool ExpInfoList::selectPlates(const QString &text)
{
    m_plateMode = true;
    QString value = text.toLower();
    if (value == QLatin1String("all")) {
        m_allSelected = true;
        return true;
    }
    const std::pair<const char *, const char *> words[] = {{"qc", "511"},   {"query", "511"}, {"reason", "510"},
                                                           {"lost", "999"}, {"missed", "999"}, {"new", "0"}};
    for (const auto &[word, number] : words)
        value.replace(QLatin1String(word), QLatin1String(number));
    RangeList ranges;
    if (!ranges.parse(value))
        return false;
    QList<int> plates;
    for (const auto &range : ranges.ranges()) {
        for (quint64 p = range.low; p <= range.high && p <= 999; ++p) {
            if (isLegalPlate(p) && !plates.contains(int(p)))
                plates.append(int(p));
        }
    }
    std::sort(plates.begin(), plates.end());
    if (plates.size() > 1 && plates.first() == 0)
        plates.append(plates.takeFirst());
    m_plates = plates;
    return !m_plates.isEmpty();
}

bool ExpInfoList::selectViews(const QString &text)
{
    m_plateMode = false;
    m_viewMode = true;
    if (text == QLatin1String("all")) {
        m_allViews = true;
        return true;
    }
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !m_viewNames.contains(name))
            m_viewNames.append(name);
    }
    return !m_viewNames.isEmpty();
}

// ---- jobs -----------------------------------------------------------------------------------

bool ExpInfoList::buildJobs()
{
    Study *study = m_study.data();
    if (!study || !m_engine || !m_settings)
        return fail(tr("No plates to export"));
    if (m_viewMode)
        return addViewJobs();
    if (m_plateMode) {
        if (m_allSelected) {
            m_plates.clear();
            for (const Plate *plate : study->plates())
                m_plates.append(plate->number());
            std::sort(m_plates.begin(), m_plates.end());
            m_plates << 510 << 511 << 999;
            if (m_settings->allFields)
                m_plates << 0;
        }
        return addPlateJobs();
    }
    QList<int> numbers;
    QList<int> studyModules;
    for (const Module *module : study->moduleRoots())
        studyModules.append(int(module->getID()));
    if (!m_moduleNames.isEmpty()) {
        std::map<QString, int> byName;
        for (const Module *module : study->moduleRoots())
            byName[module->getName(false)] = int(module->getID());
        for (const QString &name : m_moduleNames) {
            const auto found = byName.find(name);
            if (found != byName.end())
                numbers.append(found->second);
        }
        std::sort(numbers.begin(), numbers.end());
    } else if (m_allSelected) {
        numbers = studyModules;
        std::sort(numbers.begin(), numbers.end());
    } else {
        std::sort(studyModules.begin(), studyModules.end());
        for (int id : studyModules) {
            for (int i = 0; i + 1 < m_modules.size(); i += 2) {
                if (id >= m_modules.at(i) && id <= m_modules.at(i + 1)) {
                    numbers.append(id);
                    break;
                }
            }
        }
    }
    m_modules = numbers;
    return addModuleJobs();
}

bool ExpInfoList::addModuleJobs()
{
    Study *study = m_study.data();
    const EdcUserPerm *permissions = study->permissions();
    auto permitted = [&](const Module *module) {
        if (!module || module->fields().isEmpty())
            return false;
        for (const ModuleRef *reference : module->getModuleRefs()) {
            Plate *plate = reference->plate();
            if (plate && !plate->getFields(false).isEmpty() && permissions && permissions->hasPlate(plate->number()))
                return true;
        }
        return false;
    };
    for (int number : std::as_const(m_modules)) {
        Module *module = study->getModule(quint32(number));
        if (!permitted(module))
            continue;
        auto job = std::make_unique<ExpInfoExt>();
        job->copySettings(m_settings.data());
        job->setStudy(study);
        job->moduleNumber = number;
        job->plateNumber = -1;
        m_engine->setErrorString(QString());
        if (!m_engine->prepareModuleJob(job.get())) {
            if (!m_engine->errorString().isEmpty())
                return false;
            continue;
        }
        QString label = module->getDescription(false);
        if (label.isEmpty())
            label = module->getName(false);
        nameJob(job.get(), number, label);
        addJob(std::move(job));
    }
    if (m_jobs.empty())
        return fail(tr("No modules to export"));
    takeColumnNeeds();
    return true;
}

bool ExpInfoList::addPlateJobs()
{
    Study *study = m_study.data();
    const EdcUserPerm *permissions = study->permissions();
    auto permitted = [&](int number) {
        if (isMetadataPlate(number))
            return number != 0 || m_settings->allFields;
        Plate *plate = study->getPlate(number);
        return plate && !plate->getFields(false).isEmpty() && permissions && permissions->hasPlate(number);
    };
    for (int number : std::as_const(m_plates)) {
        if (!isMetadataPlate(number) && !m_settings->acceptsPlate(number))
            continue;
        if (!permitted(number))
            continue;
        auto job = std::make_unique<ExpInfoExt>();
        job->copySettings(m_settings.data());
        job->setStudy(study);
        job->plateNumber = number;
        job->moduleNumber = 0;
        m_engine->setErrorString(QString());
        if (!m_engine->preparePlateJob(job.get())) {
            if (!m_engine->errorString().isEmpty())
                return false;
            continue;
        }
        if (const FixedKind *kind = fixedKind(number)) {
            job->title = QLatin1String(kind->title);
            job->fileStem = QLatin1String(kind->stem);
            job->sheetName = job->title;
        } else {
            const Plate *plate = study->getPlate(number);
            QString label = plate ? plate->getDescription(false) : QString();
            if (label.isEmpty())
                label = QStringLiteral("Plate %1").arg(number);
            nameJob(job.get(), number, label);
        }
        addJob(std::move(job));
    }
    if (m_jobs.empty())
        return fail(tr("No plates to export"));
    takeColumnNeeds();
    return true;
}

// Title "number label", the label as file stem, the sheet named as -sheet says.
void ExpInfoList::nameJob(ExpInfoExt *job, int number, const QString &label) const
{
    job->title = tr("%1 %2").arg(number).arg(label);
    job->fileStem = cleanFileName(label);
    job->sheetName = m_sheetNaming == QLatin1String("number") ? QString::number(number)
        : m_sheetNaming == QLatin1String("label")              ? cleanSheetName(label)
                                                                : cleanSheetName(job->title);
}

// A job joins the list with the run's cross-plate criteria.
void ExpInfoList::addJob(std::unique_ptr<ExpInfoExt> job)
{
    job->criteriaText = m_settings->criteriaText;
    job->criteriaMode = m_settings->criteriaMode;
    job->criteriaSubjectCount = m_settings->criteriaSubjectCount;
    m_jobs.push_back(std::move(job));
}

// The run-wide data the columns need, as the first job and the settings ask for them.
void ExpInfoList::takeColumnNeeds()
{
    m_needsImageData = m_jobs.front()->needsImageData || m_settings->needsImageData;
    m_needsVisitDates = m_jobs.front()->needsVisitDates || m_settings->needsVisitDates;
    m_needsArrivalTimes = m_jobs.front()->needsArrivalTimes || m_settings->needsArrivalTimes;
}

bool ExpInfoList::addViewJobs()
{
    QStringList names;
    const QMap<QString, QString> &views = m_engine->views();
    if (m_allViews) {
        names = views.keys();
    } else {
        for (const QString &name : std::as_const(m_viewNames)) {
            if (views.contains(name))
                names.append(name);
        }
        std::sort(names.begin(), names.end());
    }
    if (names.isEmpty())
        return fail(tr("No pre-defined views to export"));
    for (const QString &name : std::as_const(names)) {
        if (name.contains(QLatin1Char('&')))
            continue;
        auto job = std::make_unique<ExpInfoExt>();
        job->copySettings(m_settings.data());
        job->setStudy(m_study.data());
        job->viewName = name;
        job->isView = true;
        job->plateNumber = -1;
        job->moduleNumber = 0;
        const QString description = views.value(name);
        job->title = description.isEmpty() ? name : tr("%1 - %2").arg(name, description);
        job->fileStem = cleanFileName(name);
        job->sheetName = cleanSheetName(name);
        m_jobs.push_back(std::move(job));
    }
    return true;
}

// ---- running the jobs ---------------------------------------------------------------------------

bool ExpInfoList::run()
{
    ExportEngine *engine = m_engine.data();
    if (!engine || !m_settings)
        return false;
    const bool workbooks = m_settings->xlsxOutput;
    try {
        if (workbooks && m_outputDir.isEmpty() && !openWorkbook(nullptr))
            return false;
        if (m_jobs.size() > 1 && m_settings->plateNumber < 0)
            engine->setCachePlates(true);
        for (const auto &job : m_jobs) {
            if (workbooks) {
                if (!m_outputDir.isEmpty() && !openWorkbook(job.get()))
                    return false;
                job->workbook = m_workbook.get();
                job->rows.setWorkbook(m_workbook.get());
                job->tocLinks = &m_tocLinks;
                engine->setOutputStream(nullptr);
                engine->setWorkbook(m_workbook.get());
            } else {
                if (!m_outputDir.isEmpty() && !openJobFile(job.get()))
                    return false;
                job->stream = m_jobStream;
                job->rows.setStream(m_jobStream);
                engine->setOutputStream(m_jobStream);
                engine->setWorkbook(nullptr);
            }
            const int result = job->isView ? engine->exportViewJob(job.get())
                : job->plateNumber >= 0    ? engine->exportPlateJob(job.get())
                                           : engine->exportModuleJob(job.get());
            if (result < 0) {
                closeJobFile(false);
                finishWorkbook(false);
                return false;
            }
            if (!m_outputDir.isEmpty() && !workbooks) {
                closeJobFile(true);
                if (!m_outputError.isEmpty())
                    return false;
            }
        }
        finishWorkbook(true);
    } catch (const std::exception &e) {
        closeJobFile(false);
        finishWorkbook(false);
        return fail(QString::fromUtf8(e.what()));
    }
    return m_outputError.isEmpty();
}

QString ExpInfoList::jobPath(const ExpInfoExt *job, const QString &extension) const
{
    QString stem = job->fileStem;
    if (stem.isEmpty() || stem.count(QLatin1Char('.')) == stem.size())
        stem = QStringLiteral("_");
    const QString path = QStringLiteral("%1/%2.%3").arg(m_outputDir, stem, extension);
    // A stem is a single name: it never leaves the folder.
    const QString folder = QDir(m_outputDir).absolutePath();
    return QFileInfo(path).absolutePath() == folder ? path : QString();
}

bool ExpInfoList::openJobFile(ExpInfoExt *job)
{
    if (!job || m_outputDir.isEmpty())
        return true;
    closeJobFile(true);
    const QString path = jobPath(job, m_settings->csvOutput ? QStringLiteral("csv") : QStringLiteral("dat"));
    auto file = std::make_unique<OutputFile>(path);
    if (path.isEmpty() || !file->open(m_settings->appendOutput))
        return fail(tr("Unable to open file %1.").arg(path.isEmpty() ? job->fileStem : path));
    m_jobFile = std::move(file);
    m_ownStream = std::make_unique<QTextStream>(m_jobFile->device());
    m_jobStream = m_ownStream.get();
    return true;
}

void ExpInfoList::closeJobFile(bool keep)
{
    if (!m_jobFile)
        return;
    m_ownStream->flush();
    m_ownStream.reset();
    m_jobStream = nullptr;
    if (keep && !m_jobFile->commit())
        fail(tr("Unable to open file %1.").arg(m_jobFile->path()));
    else if (!keep)
        m_jobFile->discard();
    m_jobFile.reset();
}

void ExpInfoList::finishWorkbook(bool keep)
{
    if (!m_workbook)
        return;
    std::unique_ptr<XlsxWriter> workbook = std::move(m_workbook);
    const QString work = m_workbookWork;
    const QString target = m_workbookTarget;
    m_workbookWork.clear();
    m_workbookTarget.clear();
    try {
        workbook->Close();
    } catch (const std::exception &e) {
        if (keep)
            fail(QString::fromUtf8(e.what()));
        keep = false;
    }
    workbook.reset();
    if (keep && std::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0) {
        fail(tr("Unable to open file %1.").arg(target));
        keep = false;
    }
    if (!keep)
        QFile::remove(work);
}

bool ExpInfoList::openWorkbook(ExpInfoExt *job)
{
    finishWorkbook(true);
    m_tocLinks.clear();
    m_outputError.clear();
    const QString path = job ? jobPath(job, QStringLiteral("xlsx")) : m_outputFile;
    if (path.isEmpty())
        return fail(tr("Unable to open file %1.").arg(job ? job->fileStem : path));
    // Written under a name of its own beside the target, which it replaces only when done.
    QTemporaryFile reserved(QFileInfo(path).absolutePath() + QStringLiteral("/.export-XXXXXX.xlsx"));
    if (!reserved.open())
        return fail(tr("Unable to open file %1.").arg(path));
    reserved.setAutoRemove(false);
    m_workbookWork = reserved.fileName();
    m_workbookTarget = QFileInfo(path).absoluteFilePath();
    if (!m_workbookTarget.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        m_workbookTarget += QLatin1String(".xlsx");
    reserved.close();
    try {
        QString styles = defaultStyleSheet(ExportStyleSheet::DataExport);
        QTextStream styleStream(&styles, QIODevice::ReadOnly);
        m_workbook = std::make_unique<XlsxWriter>(m_workbookWork.toUtf8(), styleStream);
        m_workbook->Unprotect();
        const quint32 contents = m_workbook->AddSheet(m_tocTitle.toUtf8());
        m_workbook->ColWidth(1, 1, 100, contents);
        Study *study = m_study.data();
        const DB *db = study ? study->getDB() : nullptr;
        QString user = db ? db->getUserFullName() : QString();
        if (user.isEmpty() && db)
            user = db->getUserName();
        const QString info = tr("Study: %1\n").arg(study ? study->getName(false) : QString())
            + tr("Server: %1\n").arg(db ? db->hostName() : QString()) + tr("Exported by: %1\n").arg(user)
            + tr("Export date: %1").arg(m_runStamp);
        m_workbook->AddString(info.toUtf8(), 0, contents);
        m_workbook->NewRow(contents);
        m_workbook->NewRow(contents);
        qint64 row = 3;
        for (const auto &listed : m_jobs) {
            if (job && listed.get() != job)
                continue;
            m_workbook->AddString(listed->title.toUtf8(), 2, contents);
            m_workbook->NewRow(contents);
            m_tocLinks.insert(listed->sheetName, (row << 32) | 1);
            ++row;
        }
    } catch (const ParserException &e) {
        m_outputError = QString::fromUtf8(e.what());
    } catch (const std::runtime_error &e) {
        m_outputError = QString::fromUtf8(e.what());
    } catch (...) {
        m_outputError = tr("Internal error: unable to save as xlsx.");
    }
    if (!m_outputError.isEmpty()) {
        const QString error = m_outputError;
        m_workbook.reset();
        QFile::remove(m_workbookWork);
        m_workbookWork.clear();
        m_workbookTarget.clear();
        return fail(error);
    }
    return true;
}

// ---- names ------------------------------------------------------------------------------

QString ExpInfoList::cleanFileName(const QString &text)
{
    return replaced(text, QStringLiteral("[]&<>/\"*?%|#\\"));
}

QString ExpInfoList::cleanSheetName(const QString &text)
{
    return shortenSheetName(replaced(text, QStringLiteral("[]&/\\\"`'*?%|#:")));
}

#include "moc_expinfolist.cpp"
