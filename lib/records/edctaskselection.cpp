// The selections of the task set: criteria, retrieval files and programs, the
// reading of their replies into the record tree, and the small list requests.
#include "records/edctask.h"

#include "base/textchecks.h"
#include "model/study.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/zteventloop.h"
#include "records/taskentry.h"
#include "records/taskgroup.h"
#include "records/tasksetprompts.h"
#include "records/tasksubject.h"
#include "records/taskvisit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

constexpr int maxKeyTextLength = 100;

bool startsWithDigit(const QString &text)
{
    return !text.isEmpty() && text.at(0).isDigit();
}

QString programName()
{
    return QCoreApplication::applicationName();
}

} // namespace

bool EdcTask::readKeyLine(const QString &line, qint64 &subject, int &visit, int &plate, QString *text) const
{
    if (!startsWithDigit(line) || line.count(QLatin1Char('|')) < 2)
        return false;
    const QStringList fields = line.split(QLatin1Char('|'));
    for (int i = 0; i < 3; ++i) {
        if (!startsWithDigit(fields.value(i).trimmed()))
            return false;
    }
    bool okSubject = false;
    bool okVisit = false;
    bool okPlate = false;
    subject = fields.at(0).trimmed().toLongLong(&okSubject);
    visit = fields.at(1).trimmed().toInt(&okVisit);
    plate = fields.at(2).trimmed().toInt(&okPlate);
    if (!okSubject || !okVisit || !okPlate)
        return false;
    if (text)
        *text = fields.value(4).left(maxKeyTextLength);
    return true;
}

// ---- reply handler ----------------------------------------------------------

bool EdcTask::event(QEvent *e)
{
    if (e->type() != DBEvent::EventType)
        return QObject::event(e);
    auto *reply = static_cast<DBEvent *>(e);
    const int status = reply->status;
    const QString kind = reply->kind;

    if (status != 200 && (kind.isEmpty() || kind == QLatin1String("application/json"))) {
        errorText = reply->text;
        emit RequestProcessed(status);
        if (!showRequestErrors && errorText.contains(QLatin1String("tasks already locked"))) {
            m_lockMessage = errorText;
            errorText.clear();
        }
        if (!errorText.isEmpty())
            emit RequestError(errorText);
        return true;
    }

    errorText.clear();
    if (kind == QLatin1String("nimbrel/taskbyfields")) {
        if (status == 200) {
            if (keysRequest) {
                QTextStream lines(reply->body());
                takeResolvedKeys(lines);
            } else {
                takeSelectionResult(reply->body());
            }
        } else if (status != 404) {
            errorText = reply->text;
        }
    } else if (kind == QLatin1String("nimbrel/runeditcheck")) {
        if (status == 200) {
            QTextStream lines(reply->body());
            readKeyLines(lines);
        } else if (status != 404) {
            errorText = reply->text;
        }
    } else if (kind == QLatin1String("nimbrel/getfile")) {
        if (status == 200) {
            const QByteArray body = reply->body();
            QByteArray text = qUncompress(body);
            if (text.isEmpty() && !body.isEmpty())
                text = body;
            QTextStream lines(text);
            readKeyLines(lines);
        } else if (status != 404) {
            errorText = reply->text;
        }
    } else if (kind == QLatin1String("nimbrel/enumerate")) {
        if (status == 200) {
            for (const QByteArray &line : reply->body().split('\n')) {
                if (!line.trimmed().isEmpty())
                    m_drfFiles.addServerEntry(QString::fromUtf8(line).trimmed());
            }
        } else if (status != 404) {
            errorText = reply->text;
        }
    } else if (kind == QLatin1String("nimbrel/studytasks-lock")) {
        if (status != 200) {
            errorText = reply->text;
            if (errorText.contains(QLatin1String("tasks already locked"))) {
                m_lockMessage = errorText;
                errorText.clear();
            }
        }
    } else if (kind == QLatin1String("nimbrel/studytasks-unlock")) {
        if (status != 200)
            errorText = reply->text;
    } else if (kind == QLatin1String("nimbrel/tasks")) {
        if (status == 200) {
            if (!listUploadInProgress) {
                qDeleteAll(taskEntries);
                taskEntries.clear();
                readTaskEntries(QString::fromUtf8(reply->body()), taskEntries);
            }
        } else if (status != 404) {
            errorText = reply->text;
        }
    } else {
        return false;
    }
    emit RequestProcessed(status);
    if (!errorText.isEmpty())
        emit RequestError(errorText);
    return true;
}

// ---- key lines ----------------------------------------------------------------

void EdcTask::readKeyLines(QTextStream &lines)
{
    skipCount = 0;
    int number = 0;
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        ++number;
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            if (number == 1)
                skipReport += htmlEscape(line) + QStringLiteral("<br>");
            continue;
        }
        qint64 subject = 0;
        int visit = 0;
        int plate = 0;
        QString text;
        if (!readKeyLine(line, subject, visit, plate, &text)) {
            skipReport += tr("line ") + QString::number(number) + QStringLiteral(": ") + htmlEscape(line)
                + QStringLiteral("<br>");
            ++skipCount;
            continue;
        }
        if (!study || !study->getPlate(plate)) {
            skipReport += tr("line ") + QString::number(number) + tr(" (bad plate #): ") + htmlEscape(line)
                + QStringLiteral("<br>");
            ++skipCount;
            continue;
        }
        drfGroup->addSubject(subject)->addRecord(visit, plate, text, study->visitMap());
    }
    if (skipCount > 0)
        skipReport.replace(QLatin1String("_SKIP_"), QString::number(skipCount));
}

void EdcTask::showSkipReport()
{
    if (skipCount <= 0 || skipReport.isEmpty())
        return;
    if (m_prompts)
        m_prompts->showReport(programName() + tr(" - Error"), skipReport);
    skipReport.clear();
}

QString EdcTask::taskHeading() const
{
    if (taskName.isEmpty())
        return QString();
    QString heading = QStringLiteral("<b>") + taskName + QStringLiteral("</b>");
    const TaskEntry *entry = taskEntries.value(taskName);
    if (entry && !entry->fields.value(1).isEmpty())
        heading += QStringLiteral(" - ") + entry->fields.value(1);
    return heading;
}

QString EdcTask::taskInstructions() const
{
    const TaskEntry *entry = taskEntries.value(taskName);
    return entry ? QString(entry->fields.value(2)).replace(QLatin1String("\\n"), QLatin1String("\n")) : QString();
}

bool EdcTask::askToTake(const QString &windowTitle, const QString &question, bool withMergeInfo)
{
    if (mergeDontAsk || !m_prompts)
        return true;
    const QString info = withMergeInfo && merging
            ? tr("Merge with %1 previous selected records?").arg(recordCount())
            : QString();
    const QString yes = merging ? tr("&Yes") : tr("&OK");
    const QString no = merging ? tr("&No") : tr("&Cancel");
    return m_prompts->confirmSelection(windowTitle, question, info, yes, no, &mergeDontAsk);
}

// ---- criteria selection -------------------------------------------------------

bool EdcTask::selectByCriteria(const TaskCriteria &criteria, const QString &name)
{
    const QString keptSpec = specText;
    const QString keptName = taskName;
    skipCount = 0;
    m_drfName.clear();
    keysRequest = false;
    subjectRanges.clear();
    visitRanges.clear();
    plateRanges.clear();
    skipReport.clear();
    makeSpecHeader();
    recordKindText = criteria.kind == QLatin1String("data")  ? tr("data records")
            : criteria.kind == QLatin1String("qcs")         ? tr("queries")
                                                             : criteria.kind;
    taskName = name;

    if (!criteria.expression.isEmpty() && criteria.kind == QLatin1String("data")) {
        // The record lists an expression is applied to belong to the record-list views.
        emit RequestError(tr("Error in expression: ") + tr("expressions are not available in this build."));
        restoreTexts(keptSpec, keptName);
        return false;
    }
    QByteArray body;
    QString refused;
    if (!criteria.requestBody(&body, &refused)) {
        emit RequestError(tr("Error: the criterion '%1' holds a line break.").arg(refused));
        restoreTexts(keptSpec, keptName);
        return false;
    }
    if (!connected()) {
        restoreTexts(keptSpec, keptName);
        return false;
    }
    study->getDB()->getTasksByFields(this, body);
    const int status = wait();
    if (status != 200)
        specText = keptSpec;
    if (taskName.isEmpty() && !keptName.isEmpty())
        taskName = keptName;
    return status == 200 || status == 404;
}

void EdcTask::restoreTexts(const QString &keptSpec, const QString &keptName)
{
    specText = keptSpec;
    taskName = keptName;
}

void EdcTask::takeSelectionResult(const QByteArray &body)
{
    const QString heading = taskHeading();
    const QString instructions = taskInstructions();
    const bool unnamed = taskName.isEmpty();
    addedCount = int(body.count('\n'));
    const QString windowTitle = programName()
            + (taskKind == TaskByStatus ? tr(" - Database Status") : tr(" - By Data Fields"));
    if (addedCount == 0) {
        if (m_prompts) {
            if (unnamed)
                m_prompts->inform(windowTitle, tr("No records match the search criteria."));
            else
                m_prompts->confirmTask(heading, instructions, tr("<b>%1</b> records match the search criteria.").arg(0));
        }
        m_selectionTaken = false;
        return;
    }
    bool taken = false;
    if (unnamed) {
        const QString question = recordKindText == tr("queries")
                ? tr("%1 query records match the search criteria.").arg(addedCount)
                : recordKindText == QLatin1String("reasons")
                ? tr("%1 reason records match the search criteria.").arg(addedCount)
                : tr("%1 data records match the search criteria.").arg(addedCount);
        taken = askToTake(windowTitle, question, true);
    } else {
        taken = !m_prompts
            || m_prompts->confirmTask(heading, instructions,
                                      tr("<b>%1</b> records match the search criteria.").arg(addedCount));
    }
    if (!taken) {
        m_selectionTaken = false;
        return;
    }
    if (unnamed)
        title = taskKind == TaskByStatus ? tr(" - Task By Database Status") : tr(" - Task By Data Fields");
    else
        title = tr(" - Task: ") + taskName;
    QTextStream lines(body);
    buildFromReply(lines);
    m_selectionTaken = true;
    if (merging) {
        mergedSpec += (mergedSpec.isEmpty() ? QStringLiteral("  ") : QStringLiteral(" +")) + pendingSpec;
    } else {
        specText = pendingSpec;
        specHeader = newSpecHeader;
    }
}

void EdcTask::buildFromReply(QTextStream &lines)
{
    if (!taskName.isEmpty()) {
        deleteGroups(*groups);
    } else if (!merging) {
        // A new unnamed set starts on the other tree, so that giving it up brings
        // back the set before it; it starts empty.
        switchTree();
        deleteGroups(*groups);
        merging = true;
    }
    addedCount = 0;
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        qint64 subject = 0;
        int visit = 0;
        int plate = 0;
        if (!readKeyLine(line, subject, visit, plate, nullptr) || !study || !study->getPlate(plate))
            continue;
        if (placeRecord(subject, visit, plate, QString()))
            ++addedCount;
    }
}

// ---- key sources --------------------------------------------------------------

void EdcTask::prepareKeySource()
{
    addedCount = 0;
    recordKindText = tr("data records");
    makeSpecHeader();
    if (!drfGroup)
        drfGroup = new TaskGroup(0, 0);
    if (!keyGroup)
        keyGroup = new TaskGroup(0, 0);
    drfGroup->clear();
    keyGroup->clear();
    subjectRanges.clear();
    visitRanges.clear();
    plateRanges.clear();
    skipReport.clear();
    m_drfName.clear();
    skipCount = 0;
}

bool EdcTask::resolveKeyGroup()
{
    if (!drfGroup || drfGroup->subjects.isEmpty())
        return false;
    for (const TaskSubject *subject : std::as_const(drfGroup->subjects)) {
        subjectRanges.add(quint64(subject->subject));
        for (const TaskVisit *entry : subject->visits) {
            visitRanges.add(quint32(entry->visit));
            for (const TaskPlate *record : entry->plates)
                plateRanges.add(quint32(record->plate));
        }
    }
    if (!connected())
        return false;
    auto list = [](const QString &text) { return QString(text).remove(QLatin1Char(' ')).toUtf8(); };
    const QByteArray body = "pids " + list(subjectRanges.toString()) + "\r\nvisits " + list(visitRanges.toString())
        + "\r\nplates " + list(plateRanges.toString()) + "\r\ntype data\r\n";
    keysRequest = true;
    study->getDB()->getTasksByFields(this, body);
    const int status = wait();
    keysRequest = false;
    return status == 200 || status == 404;
}

void EdcTask::takeResolvedKeys(QTextStream &lines)
{
    const bool unnamed = taskName.isEmpty();
    const bool fromFile = !m_drfName.isEmpty();
    const bool pooled = !(merging && unnamed && !fromFile);
    if (pooled) {
        switchTree();
        deleteGroups(*groups);
    }
    addedCount = 0;
    while (!lines.atEnd()) {
        const QString line = lines.readLine().simplified();
        qint64 subject = 0;
        int visit = 0;
        int plate = 0;
        if (line.startsWith(QLatin1Char('#')) || !readKeyLine(line, subject, visit, plate, nullptr))
            continue;
        const TaskSubject *source = drfGroup ? drfGroup->findSubject(subject) : nullptr;
        const TaskVisit *sourceVisit = source ? source->findVisit(visit) : nullptr;
        const TaskPlate *sourcePlate = sourceVisit ? sourceVisit->findPlate(plate) : nullptr;
        if (!sourcePlate)
            continue;
        if (unnamed && !fromFile) {
            keyGroup->addSubject(subject)->addRecord(visit, plate, sourcePlate->text,
                                                     study ? study->visitMap() : nullptr);
            ++addedCount;
        } else if (placeRecord(subject, visit, plate, sourcePlate->text)) {
            ++addedCount;
        }
    }
    if (drfGroup)
        drfGroup->clear();

    const QString heading = taskHeading();
    const QString instructions = taskInstructions();
    bool taken = false;
    if (!fromFile)
        showSkipReport();
    if (addedCount == 0) {
        if (m_prompts) {
            if (unnamed)
                m_prompts->inform(QString(), tr("No records match the search criteria."));
            else
                m_prompts->confirmTask(heading, instructions, tr("<b>%1</b> records match the search criteria.").arg(0));
        }
    } else if (unnamed) {
        const QString windowTitle = programName()
                + (fromFile ? tr(" - By Data Retrieval File") : tr(" - By Data Fields"));
        taken = askToTake(windowTitle, tr("<b>%1</b> records match the search criteria.").arg(addedCount),
                          !fromFile);
    } else {
        taken = !m_prompts
            || m_prompts->confirmTask(heading, instructions,
                                      tr("<b>%1</b> records match the search criteria.").arg(addedCount));
    }

    if (!taken) {
        m_selectionTaken = false;
        if (pooled) {
            switchTree();
            discardPending(true);
        }
        if (keyGroup)
            keyGroup->clear();
        return;
    }
    if (merging || (unnamed && !fromFile)) {
        for (const TaskSubject *subject : std::as_const(keyGroup->subjects)) {
            for (const TaskVisit *entry : subject->visits) {
                for (const TaskPlate *record : entry->plates)
                    placeRecord(subject->subject, entry->visit, record->plate, record->text);
            }
        }
    }
    keyGroup->clear();
    if (!unnamed || fromFile)
        discardPending(true);
    if (unnamed && !fromFile)
        merging = true;
    if (fromFile)
        title = tr(" - Task By DRF: ") + m_drfName;
    else if (unnamed)
        title = tr(" - By Data Fields");
    else
        title = tr(" - Task: ") + taskName;
    m_selectionTaken = true;
    if (merging) {
        mergedSpec += (mergedSpec.isEmpty() ? QStringLiteral("  ") : QStringLiteral(" +")) + pendingSpec;
    } else {
        specText = pendingSpec;
        specHeader = newSpecHeader;
    }
}

bool EdcTask::takeFromKeySource(bool fromFile)
{
    Q_UNUSED(fromFile);
    resolveKeyGroup();
    return m_selectionTaken;
}

bool EdcTask::selectByServerDrf(const QString &name)
{
    const KeptTexts kept = startDrfSelection();
    if (!connected()) {
        restoreTexts(kept.spec, kept.name);
        return false;
    }
    study->getDB()->getFile(this, QStringLiteral("drf"), name, 0);
    const int status = wait();
    if (status == 200 && !drfGroup->subjects.isEmpty())
        return takeDrfKeys(name, kept);
    if ((status == 200 || status == 404) && m_prompts)
        m_prompts->inform(QString(), tr("No records match the search criteria."));
    restoreTexts(kept.spec, kept.name);
    return false;
}

bool EdcTask::selectByDrfFile(const QString &path)
{
    const KeptTexts kept = startDrfSelection();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        restoreTexts(kept.spec, kept.name);
        emit RequestError(tr("Unable to open '%1'").arg(path));
        return false;
    }
    QTextStream lines(&file);
    readKeyLines(lines);
    if (drfGroup->subjects.isEmpty()) {
        if (m_prompts)
            m_prompts->inform(QString(), tr("No records match the search criteria."));
        restoreTexts(kept.spec, kept.name);
        return false;
    }
    return takeDrfKeys(QFileInfo(path).fileName(), kept);
}

EdcTask::KeptTexts EdcTask::startDrfSelection()
{
    const KeptTexts kept {pendingSpec, specText, taskName};
    taskName.clear();
    prepareKeySource();
    m_selectionTaken = false;
    return kept;
}

bool EdcTask::takeDrfKeys(const QString &drfName, const KeptTexts &kept)
{
    m_drfName = drfName;
    if (takeFromKeySource(true)) {
        specText = kept.pending;
        mergedSpec.clear();
    } else {
        restoreTexts(kept.spec, kept.name);
    }
    return m_selectionTaken;
}

bool EdcTask::selectByProgram(const QString &commandLine, const QString &name)
{
    const QString line = commandLine.trimmed();
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QString program = blank < 0 ? line : line.left(blank);
    const QString arguments = blank < 0 ? QString() : line.mid(blank + 1);

    const QString keptPending = pendingSpec;
    const QString keptSpec = specText;
    const QString keptName = taskName;
    prepareKeySource();
    taskName = name;
    m_selectionTaken = false;
    skipReport = tr("In program: <b>") + htmlEscape(line) + QStringLiteral("</b>");
    if (!name.isEmpty())
        skipReport += tr(" (defined in task: ") + htmlEscape(name) + QStringLiteral(")");
    skipReport += tr("<br><b>_SKIP_ records</b> are unexpected:<br><br>");
    if (!connected() || program.isEmpty()) {
        restoreTexts(keptSpec, keptName);
        return false;
    }
    // The name and the arguments travel as two request values, never as one
    // command line: the server runs only programs it knows by that name.
    study->getDB()->runEditCheck(this, program, arguments, false);
    const int status = wait();
    if (status == 200 && !drfGroup->subjects.isEmpty()) {
        const bool taken = takeFromKeySource(false);
        if (taken && !name.isEmpty()) {
            specText = keptPending;
            mergedSpec.clear();
        } else {
            restoreTexts(keptSpec, keptName);
        }
        return taken;
    }
    if (status != 200 && status != 404) {
        restoreTexts(keptSpec, keptName);
        return false;
    }
    showSkipReport();
    if (m_prompts) {
        if (name.isEmpty())
            m_prompts->inform(QString(), tr("No records match the search criteria."));
        else
            m_prompts->confirmTask(taskHeading(), taskInstructions(), tr("No records match the search criteria."));
    }
    restoreTexts(keptSpec, keptName);
    return false;
}

// ---- small requests -------------------------------------------------------------

bool EdcTask::lockTaskList()
{
    m_lockMessage.clear();
    if (!connected())
        return false;
    showRequestErrors = false;
    study->getDB()->lockStudyTasks(this, quint32(study->studyNumber()));
    const int status = wait();
    showRequestErrors = true;
    return status == 200;
}

bool EdcTask::unlockTaskList()
{
    if (!connected())
        return false;
    study->getDB()->unlockStudyTasks(this);
    return wait() == 200;
}

bool EdcTask::fetchTaskList()
{
    listUploadInProgress = false;
    if (!connected())
        return false;
    study->getDB()->getTasks(this);
    const int status = wait();
    return status == 200 || status == 404;
}

bool EdcTask::fetchDrfList()
{
    m_drfFiles.clear();
    if (!connected())
        return false;
    study->getDB()->enumerateFiles(this, QStringLiteral("drf"), 0);
    const int status = wait();
    return status == 200 || status == 404;
}
