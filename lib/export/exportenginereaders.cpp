// The export engine's reply readers: which lines of a record reply become rows.
#include "export/exportengine.h"

#include "export/exportrecord.h"
#include "export/expinfoext.h"
#include "export/modeval.h"
#include "export/plteval.h"
#include "records/pltfield.h"
#include "export/replylines.h"
#include "export/utf8append.h"
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "reports/imagetaskaccess.h"
#include "reports/viewentry.h"
#include "net/db.h"
#include "export/exportsession.h"
#include "workbook/xlsxwriter.h"

#include <QTextStream>

namespace {

// The date word of a query or reason stamp: "user date time" gives its second word,
// "date time" its first.
QString stampDate(QStringView stamp)
{
    const QList<QStringView> words = stamp.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    return (words.size() >= 3 ? words.at(1) : words.at(0)).toString();
}

bool isMissedLine(const QString &line)
{
    return line.size() > 2 && line.at(0) == QLatin1Char('d') && line.at(2) == QLatin1Char('0');
}

} // namespace

bool ExportEngine::acceptsSubjectByCriteria(qint64 subject) const
{
    if (!m_job || m_job->criteriaSubjectCount < 0)
        return true;
    return subject >= 0 && numberRangeListContains(m_criteriaSubjects, quint64(subject));
}

// Records of secondary status are exported only at levels the user may read; and no
// record of keys that no permission of the user covers is exported at all.
bool ExportEngine::permitsLevel(const ExportRecord &record) const
{
    const Study *study = m_study.data();
    const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    if (!permissions)
        return false;
    const quint64 subject = quint64(record.subject());
    if (!permissions->hasPermissionRecord(subject, record.visit(), record.plate()))
        return false;
    return record.status() < 4 || permissions->canGetAtLevel(subject, record.visit(), record.plate(), record.level());
}

bool ExportEngine::permitsBlinded(int plate, int fieldNumber, qint64 subject, int visit) const
{
    Study *study = m_study.data();
    Plate *studyPlate = study ? study->getPlate(plate) : nullptr;
    const Field *field = studyPlate ? studyPlate->getField(fieldNumber) : nullptr;
    if (!field || field->getBlinded() == 0)
        return true;
    const EdcUserPerm *permissions = study->permissions();
    return permissions && permissions->canSeeBlinded(quint64(subject), visit, plate);
}

// The start of every reply reader: no rows yet; false when the job has no columns.
bool ExportEngine::startRows()
{
    m_rowCount = 0;
    m_textPlanReady = false;
    return m_job && !m_job->columnItems.empty();
}

PltEval *ExportEngine::plateEvaluator() const
{
    return m_job->expressionText.isEmpty() ? nullptr : m_job->plateEval.get();
}

// The record's subject (cross-plate criteria, site, subject filter) and visit pass.
bool ExportEngine::acceptsKeys(const ExportRecord &record, const ExportInfo &filters) const
{
    const qint64 subject = record.subject();
    return acceptsSubjectByCriteria(subject) && filters.acceptsSiteOf(subject) && filters.acceptsSubject(subject)
        && filters.acceptsVisit(record.visit());
}

void ExportEngine::flushRows()
{
    if (!m_outStream)
        return;
    m_outStream->flush();
    if (!m_outBytes.isEmpty() && m_outStream->device()) {
        if (m_outStream->device()->write(m_outBytes) != m_outBytes.size())
            m_outStream->setStatus(QTextStream::WriteFailed);
        m_outBytes.resize(0);
    }
}

void ExportEngine::writeRow(const QString &line)
{
    if (m_workbook) {
        m_workbook->NewRow(m_sheet);
    } else if (m_outStream) {
        // Rows go to the stream's device as UTF-8 in large blocks, past the stream's own
        // conversion; a stream without a device (a string) takes them as text.
        if (!m_outStream->device()) {
            *m_outStream << line << '\n';
        } else {
            appendUtf8(m_outBytes, line);
            m_outBytes += '\n';
            if (m_outBytes.size() >= 64 * 1024)
                flushRows();
        }
    }
    ++m_rowCount;
}

// A missed record written as a data record of the plate: keys and status, the
// missed-record code in every data field, then screen status 0 and the two stamps.
void ExportEngine::missedAsDataRecord(const ExportRecord &missed, ExportRecord &record, QString &storage) const
{
    const int n = m_job->plateFields ? m_job->plateFields->columnCount() : 0;
    QStringList values;
    for (int i = 0; i < n; ++i) {
        if (i <= 6)
            values << missed.text(i);
        else if (i == n - 3)
            values << QStringLiteral("0");
        else if (i == n - 2)
            values << missed.text(9);
        else if (i == n - 1)
            values << missed.text(10);
        else
            values << m_job->missedCode;
    }
    storage = values.join(QLatin1Char('|')) + QLatin1Char('|');
    record.read(storage);
}

void ExportEngine::writePlateRows(ReplyLines &lines)
{
    if (startRows())
        writePlateLines(lines);
}

// The rows of the plate lines read so far; a reply read in pieces comes here once a piece.
void ExportEngine::writePlateLines(ReplyLines &lines)
{
    const ExportInfo &filters = m_job->filters();
    PltEval *eval = plateEvaluator();
    ExportRecord missed;
    ExportRecord record;
    QByteArrayView bytes;
    QString converted;
    while (lines.nextBytes(&bytes)) {
        if (bytes.isEmpty() || bytes.at(0) != 'd')
            continue;
        // Data lines are decoded and split in one pass, straight from the reply's bytes.
        const bool wasMissed = bytes.size() > 2 && bytes.at(2) == '0';
        if (wasMissed) {
            const QString line = QString::fromUtf8(bytes);
            if (!filters.matchesPattern(line))
                continue;
            missed.read(line.mid(2) + (line.endsWith(QLatin1Char('|')) ? QString() : QStringLiteral("|")));
            if (!filters.acceptsStatus(missed.status()) || !filters.acceptsLevel(missed.level())
                || !filters.acceptsCreated(missed.value(9)) || !filters.acceptsModified(missed.value(10)))
                continue;
            missedAsDataRecord(missed, record, converted);
        } else {
            record.readLine(bytes, 2);
            if (!filters.matchesPattern(record.line()))
                continue;
        }
        if (!acceptsKeys(record, filters))
            continue;
        if (!wasMissed
            && (!filters.acceptsStatus(record.status()) || !filters.acceptsLevel(record.level())
                || !filters.acceptsCreated(record.created())
                || !filters.acceptsModified(record.modified())))
            continue;
        if (!permitsLevel(record) || (eval && !eval->matches(record)))
            continue;
        writeRow(rowLine(record, false));
    }
}

void ExportEngine::writeMissedRows(ReplyLines &lines)
{
    if (!startRows())
        return;
    const ExportInfo &filters = m_job->filters();
    PltEval *eval = plateEvaluator();
    ExportRecord record;
    QString line;
    while (lines.next(&line)) {
        if (!isMissedLine(line) || !filters.matchesPattern(line))
            continue;
        record.read(line.mid(2) + (line.endsWith(QLatin1Char('|')) ? QString() : QStringLiteral("|")));
        if (!acceptsKeys(record, filters) || !filters.acceptsPlate(record.plate())
            || !filters.acceptsLevel(record.level()) || !filters.acceptsCreated(record.value(9))
            || !filters.acceptsModified(record.value(10)))
            continue;
        if (!permitsLevel(record) || (eval && !eval->matches(record)))
            continue;
        writeRow(rowLine(record, false));
    }
}

void ExportEngine::writeNewRecordRows(ReplyLines &lines)
{
    if (!startRows())
        return;
    const ExportInfo &filters = m_job->filters();
    PltEval *eval = plateEvaluator();
    const bool keysFiltered = !(filters.allSubjects && filters.allSites);
    ExportRecord record;
    QString line;
    while (lines.next(&line)) {
        if (line.isEmpty() || !filters.matchesPattern(line))
            continue;
        // The keys are the first seven fields; the rest says more about the new record.
        qsizetype cut = -1;
        for (int bars = 0; bars < 7; ++bars) {
            cut = line.indexOf(QLatin1Char('|'), cut + 1);
            if (cut < 0)
                break;
        }
        QString keys = cut < 0 ? line : line.left(cut);
        const QString rest = cut < 0 ? QString() : line.mid(cut + 1);
        while (keys.count(QLatin1Char('|')) < 7)
            keys += QLatin1Char('|');
        record.read(keys);
        bool numeric = false;
        const qint64 subject = record.value(6).toLongLong(&numeric);
        if (!acceptsSubjectByCriteria(numeric ? subject : -1))
            continue;
        if (keysFiltered && (!numeric || !filters.acceptsSubject(subject) || !filters.acceptsSiteOf(subject)))
            continue;
        if (!permitsLevel(record) || (eval && !eval->matches(record)))
            continue;
        QString row = rowLine(record, false);
        if (m_job->allFields) {
            if (m_workbook)
                m_workbook->AddString(rest.toUtf8(), 0, m_sheet);
            else
                row += (m_job->csvOutput ? QStringLiteral(",") : QStringLiteral("|")) + rest;
        }
        writeRow(row);
    }
}

void ExportEngine::writeQueryRows(ReplyLines &lines)
{
    writeMetadataRows(lines, 511);
}

void ExportEngine::writeReasonRows(ReplyLines &lines)
{
    writeMetadataRows(lines, 510);
}

// Queries and reasons: lines of the query or reason record, each of a field of some plate.
void ExportEngine::writeMetadataRows(ReplyLines &lines, int kind)
{
    if (!startRows())
        return;
    const ExportInfo &filters = m_job->filters();
    PltEval *eval = plateEvaluator();
    const bool queries = kind == 511;
    ExportRecord record;
    QString line;
    while (lines.next(&line)) {
        if (line.isEmpty() || !filters.matchesPattern(line))
            continue;
        record.read(line + QLatin1Char('|'));
        const qint64 subject = record.subject();
        const int plate = record.plate();
        const int visit = record.visit();
        if (!permitsBlinded(plate, record.number(7) + 2, subject, visit))
            continue;
        if (!acceptsSubjectByCriteria(subject) || !filters.acceptsSiteOf(subject) || !filters.acceptsSubject(subject)
            || !filters.acceptsVisit(visit) || !filters.acceptsPlate(plate))
            continue;
        int status = record.status();
        if (!queries)
            status = status == 1 || status == 2 || status == 4 ? status : (status == 7 ? 4 : 3);
        if (!filters.statusWordsUsed && !filters.acceptsStatus(status))
            continue;
        if (!filters.acceptsLevel(record.level()))
            continue;
        const int stamps = queries ? 18 : 10;
        if (!filters.acceptsCreated(stampDate(record.value(stamps)))
            || !filters.acceptsModified(stampDate(record.value(stamps + 1))))
            continue;
        if (queries && !filters.acceptsResolved(stampDate(record.value(20))))
            continue;
        if (!permitsLevel(record) || (eval && !eval->matches(record)))
            continue;
        writeRow(rowLine(record, false));
    }
}

void ExportEngine::writeModuleRows(ReplyLines &lines)
{
    m_rowCount = 0;
    m_textPlanReady = false;
    const QList<ModuleRef *> *instances = moduleRefsOfPlate(m_currentPlate);
    Module *module = m_module.data();
    if (!m_job || !module || module->fields().isEmpty() || !instances || instances->isEmpty())
        return;
    const ExportInfo &filters = m_job->filters();
    ExportRecord record;
    QString line;
    while (lines.next(&line)) {
        if (line.count(QLatin1Char('|')) < 7)
            continue;
        if (isMissedLine(line))
            continue;
        if (!line.isEmpty() && line.at(0).isDigit()) {
            if (line.at(0) == QLatin1Char('0'))
                continue;
            line.prepend(QStringLiteral("d|"));
        }
        if (!line.startsWith(QLatin1Char('d')))
            continue;
        record.read(QStringView(line).mid(2));
        const qint64 subject = record.subject();
        if (record.plate() != m_currentPlate || !acceptsSubjectByCriteria(subject) || !filters.acceptsSiteOf(subject)
            || !filters.acceptsSubject(subject) || !filters.acceptsVisit(record.visit())
            || !filters.acceptsStatus(record.status()) || !filters.acceptsLevel(record.level())
            || !filters.acceptsCreated(record.created())
            || !filters.acceptsModified(record.modified()) || !permitsLevel(record))
            continue;
        buildModuleRows(record);
    }
}

// One row per instance of the job's module on the record's plate.
bool ExportEngine::buildModuleRows(const ExportRecord &record)
{
    Module *module = m_module.data();
    const QList<Field *> moduleFields = module->fields();
    const int n = int(moduleFields.size());
    const ExportInfo &filters = m_job->filters();
    ModEval *eval = m_job->expressionText.isEmpty() ? nullptr : m_job->moduleEval.get();
    const QString moduleName = module->getName(false);
    const QString moduleNumber = QString::number(module->getID());
    ExportRecord row;
    for (ModuleRef *instance : *moduleRefsOfPlate(m_currentPlate)) {
        row.reset(n + 12);
        for (int i = 0; i <= 6; ++i)
            row.set(i, record.value(i), i);
        row.setText(7, moduleName, -1);
        row.setText(8, moduleNumber, -1);
        row.setText(9, QString::number(instance->instance()), -1);
        bool placed = false;
        bool anyValue = false;
        for (Field *field : instance->getFields(true)) {
            const int k = int(moduleFields.indexOf(field->parentField()));
            const int position = field->getNumber(true);
            if (k < 0 || position < 5)
                continue;
            placed = true;
            const QStringView value = record.value(position);
            row.set(10 + k, value, position);
            const bool firstBox = (field->getType() == 5 || field->getType() == 6)
                && value == QString::number(field->getBoxCode(0));
            if (!value.isEmpty() && !firstBox)
                anyValue = true;
        }
        if (!placed || !anyValue)
            continue;
        row.set(n + 10, record.created(), record.size() - 2);
        row.set(n + 11, record.modified(), record.size() - 1);
        if (!filters.matchesPattern(row.joined()) || (eval && !eval->matches(row)))
            continue;
        if (m_job->joinMode) {
            JoinedRow *joined = m_job->rows.rowFor(row.subject(), row.visit(), row.plate(), row.number(9));
            for (int c = 0; c < int(m_job->columnItems.size()); ++c) {
                const ColumnSpec &column = *m_job->columnItems.at(size_t(c));
                if (column.plate != row.plate())
                    continue;
                CellFormat cell;
                joined->setText(c, moduleColumnValue(row, column, cell));
                joined->setCell(c, cell);
            }
            continue;
        }
        writeRow(rowLine(row, true));
    }
    return true;
}

void ExportEngine::readViewLists(ReplyLines &lines)
{
    Study *study = m_study.data();
    const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    const QStringList roles = permissions ? permissions->roleNames() : QStringList();
    const QString login = m_session ? m_session->loginName() : QString();
    const DB *db = m_session ? m_session->connection() : nullptr;
    const bool administrator = db && (db->isSysAdmin(true) || (study && db->isStudyAdmin(study->studyNumber(), true)));
    QString text;
    QString line;
    while (lines.next(&line))
        text += line + QLatin1Char('\n');
    QTextStream stream(&text, QIODevice::ReadOnly);
    ViewEntryHash entries;
    readViewEntries(&entries, stream);
    for (const ViewEntry *entry : std::as_const(entries)) {
        if (administrator || viewEntryMatchesUser(*entry, login, roles)
            || taskEntryMatchesUser(entry->fields, login, roles))
            m_views.insert(entry->fields.value(0), entry->fields.value(1));
    }
    destroyViewEntryHash(&entries);
}
