// Printing and saving pages of the record set, and blank CRF books built from
// the visit map.
#include "navigation/recordtree.h"

#include "base/processstate.h"
#include "base/rangelist.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "navigation/recordview.h"
#include "navigation/treedialogs.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "widgets/askform.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QSet>

namespace {

constexpr quint64 maxSubjectId = Q_UINT64_C(281474976710655);
// Blank books are made one CRF per subject, visit and plate; a subject range
// beyond this many ids is refused before it is walked ("*" alone would be
// 2.8 x 10^14 subjects).
constexpr quint64 maxBlankBookSubjects = 10000;

} // namespace

QStringList RecordTree::pageKeys(int scope, qint64 subject) const
{
    QStringList keys;
    auto add = [&keys, subject](const QTreeWidgetItem *q) {
        keys.append(QStringLiteral("%1|%2|%3").arg(subject).arg(q->text(ColKey).toInt()).arg(q->text(ColVisit)));
    };
    if (scope == 0) {
        if (m_currentPlateItem)
            add(m_currentPlateItem);
    } else if (scope == 1) {
        const QTreeWidgetItem *visitItem = m_currentPlateItem ? m_currentPlateItem->parent()
                                         : itemLevel(currentItem()) == 2 ? currentItem()
                                                                         : nullptr;
        for (int i = 0; visitItem && i < visitItem->childCount(); ++i)
            add(visitItem->child(i));
    } else if ((scope == 2 || scope == 3) && openSubjectItem) {
        for (int i = 0; i < openSubjectItem->childCount(); ++i) {
            const QTreeWidgetItem *visitItem = openSubjectItem->child(i);
            if (visitItem->isHidden() || (scope == 2 && !visitItem->isExpanded()))
                continue;
            for (int j = 0; j < visitItem->childCount(); ++j)
                add(visitItem->child(j));
        }
    }
    return keys;
}

bool RecordTree::printOrSave(bool toFile, const QString &fileName)
{
    TreeDialogs::PrintOptions options;
    options.toFile = toFile;
    options.fileName = fileName;
    bool hasSubject = false;
    if (m_currentPlateItem) {
        options.scopes[0] = options.scopes[1] = options.scopes[2] = options.scopes[3] = true;
        hasSubject = true;
    } else if (openSubjectItem) {
        hasSubject = true;
        options.scopes[3] = true;
        for (int i = 0; i < openSubjectItem->childCount(); ++i) {
            const QTreeWidgetItem *visitItem = openSubjectItem->child(i);
            if (!visitItem->isHidden() && visitItem->isExpanded())
                options.scopes[2] = true;
        }
        options.scopes[1] = itemLevel(currentItem()) == 2;
    }
    options.scopes[4] = task && task->recordCount() >= 1;
    if (!options.scopes[0] && !options.scopes[1] && !options.scopes[2] && !options.scopes[3] && !options.scopes[4])
        return printBlankBooksOnly(toFile, fileName);
    options.hasSubject = hasSubject;
    const EdcUserPerm *perm = study ? study->permissions() : nullptr;
    options.mayPrintData = perm && perm->printCompletedCrfTool;
    options.mayPrintBlank = perm && perm->printBlankCrfTool;
    options.mayPrintImages = perm && perm->printImagesTool;
    if (!dialogs()->askPrintOptions(study, &options))
        return false;
    if (options.blankBooks) {
        for (;;) {
            const int result = printBlankBooks(options.fileName, options.subjects, options.visits, options.plates,
                                               options.printVisitNumbers, options.optionalVisits,
                                               options.optionalPlates, options.bookmarked);
            if (result != 0)
                return result > 0;
            if (!dialogs()->askPrintOptions(study, &options))
                return false;
        }
    }
    const qint64 subject = openSubjectItem && openSubjectItem->isExpanded() ? openSubjectItem->text(ColKey).toLongLong()
                                                                             : -1;
    if (pageChanged && (options.contents & 1) && recordView) {
        pageChanged = recordView->hasUnsavedChanges();
        if (pageChanged) {
            AskForm ask(this);
            ask.setButtonText(tr("Yes"), tr("No"));
            ask.setMessage(QCoreApplication::applicationName() + tr(" - Confirm"),
                           tr("There are unsaved changes on the current page which will not be included if this "
                              "action is continued."),
                           tr("Continue - and print the previous version of this page?"), true);
            if (ask.exec() != QDialog::Accepted)
                return false;
        }
    }
    TreeDialogs::PrintJob job;
    job.outputMode = options.outputMode;
    job.contents = options.contents;
    job.allImages = options.allImages;
    job.expandPlates = options.expandPlates;
    job.showPlateNumbers = !(optionFlags & PlateLabelsOnly);
    if (options.outputMode != 0) {
        job.fileName = options.fileName;
        job.bookmarked = options.bookmarked;
    }
    if (options.scope == 4) {
        job.taskSet = task;
        emit RunLongJob(true);
        dialogs()->printPages(study, job);
        emit RunLongJob(false);
    } else {
        job.keys = pageKeys(options.scope, subject);
        dialogs()->printPages(study, job);
    }
    return true;
}

bool RecordTree::printBlankBooksOnly(bool toFile, const QString &fileName)
{
    TreeDialogs::PrintOptions options;
    options.toFile = toFile;
    options.fileName = fileName;
    options.blankBooksOnly = true;
    const EdcUserPerm *perm = study ? study->permissions() : nullptr;
    options.mayPrintBlank = perm && perm->printBlankCrfTool;
    for (;;) {
        if (!dialogs()->askPrintOptions(study, &options))
            return false;
        QString subjects = options.subjects;
        if (study && study->usesSubjectAlias() && !subjects.isEmpty() && subjects != QLatin1String("0")) {
            bool strict = true;
            subjects = study->parseSubjectList(subjects, strict);
        }
        if (subjects.isEmpty() && openSubjectItem)
            subjects = QString::number(openSubjectItem->text(ColKey).toLongLong());
        const QString visits = options.visits.isEmpty() ? QStringLiteral("*") : options.visits;
        const QString plates = options.plates.isEmpty() ? QStringLiteral("*") : options.plates;
        const QString file = toFile ? options.fileName : QString();
        const int result = printBlankBooks(file, subjects, visits, plates, options.printVisitNumbers,
                                           options.optionalVisits, options.optionalPlates, options.bookmarked);
        if (result != 0)
            return result > 0;
    }
}

int RecordTree::printBlankBooks(const QString &fileName, const QString &subjects, const QString &visits,
                                const QString &plates, bool visitNumbers, bool optionalVisits, bool optionalPlates,
                                bool bookmarked)
{
    if (!study)
        return -1;
    const QString title = QCoreApplication::applicationName() + (fileName.isEmpty() ? tr(" - Print") : tr(" - Save as PDF"));
    QList<Record *> records;
    QProgressDialog progress(tr("Printing..."), tr("Cancel"), 0, 10000, QApplication::activeWindow());
    auto *label = new QLabel(tr("Preparing CRFs..."));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    progress.setLabel(label);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumSize(350, 150);
    progress.setWindowTitle(title);
    progress.show();
    QCoreApplication::processEvents();
    int step = 0;
    auto advance = [&]() {
        progress.setValue(step);
        if (step < 9900)
            ++step;
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    auto cancel = [&]() {
        progress.setValue(10000);
        qDeleteAll(records);
        return -1;
    };

    IdRangeList subjectRanges;
    subjectRanges.parse(subjects);
    // Count first: a range is walked id by id, so its size decides whether it can be.
    quint64 subjectCount = 0;
    for (const auto &range : subjectRanges.ranges()) {
        if (range.high < range.low || range.high > maxSubjectId)
            continue;
        subjectCount += range.high - range.low + 1;
        if (subjectCount > maxBlankBookSubjects)
            break;
    }
    if (subjectCount > maxBlankBookSubjects) {
        progress.setValue(10000);
        AskForm ask(this);
        ask.setButtonText(tr("Yes"), tr("No"));
        ask.setMessage(title,
                       tr("The subject list covers more than %1 subjects; blank CRF books are made for at most %1 "
                          "subjects at a time.")
                               .arg(maxBlankBookSubjects),
                       tr("Try again?"), true);
        return ask.exec() == QDialog::Accepted ? 0 : -1;
    }

    const VisitMap *map = study->visitMap();
    QList<int> visitList;
    if (visits == QLatin1String("*")) {
        visitList = map->firstVisits();
    } else {
        RangeList ranges;
        ranges.parse(visits);
        for (const auto &range : ranges.ranges()) {
            if (!advance())
                return cancel();
            if (range.high < range.low || range.high > 65535)
                continue;
            for (quint32 v = range.low; v <= range.high; ++v) {
                if (map->allVisits().contains(int(v)) && !visitList.contains(int(v)))
                    visitList.append(int(v));
            }
        }
    }
    QList<int> plateList;
    const bool allPlates = plates == QLatin1String("*");
    if (!allPlates) {
        RangeList ranges;
        ranges.parse(plates);
        for (const auto &range : ranges.ranges()) {
            if (range.low > range.high || range.high > 501)
                continue;
            for (quint32 p = range.low; p <= range.high; ++p) {
                if (!plateList.contains(int(p)))
                    plateList.append(int(p));
            }
        }
    }
    QList<quint64> subjectList;
    QSet<quint64> listed;
    for (const auto &range : subjectRanges.ranges()) {
        if (!advance())
            return cancel();
        if (range.high < range.low || range.high > maxSubjectId)
            continue;
        for (quint64 id = range.low; id <= range.high; ++id) {
            if (!listed.contains(id)) {
                listed.insert(id);
                subjectList.append(id);
            }
        }
    }
    for (quint64 subject : std::as_const(subjectList)) {
        if (!advance())
            return cancel();
        for (int visit : std::as_const(visitList)) {
            const VisitRecord *line = map->getVisit(visit);
            if (!line || (!optionalVisits && !line->isExpectedType()))
                continue;
            QList<int> candidates = line->orderPlates;
            if (line->missedPlate > 0 && optionalPlates && !candidates.contains(line->missedPlate))
                candidates.append(line->missedPlate);
            for (int plate : std::as_const(candidates)) {
                if (!optionalPlates && (line->isOptionalPlate(plate) || line->isSinglePlate(plate)))
                    continue;
                if (!allPlates && !plateList.contains(plate))
                    continue;
                Plate *definition = study->getPlate(plate);
                Field *idField = definition ? definition->getField(6) : nullptr;
                if (!idField)
                    continue;
                const QString limit = QStringLiteral("1") + QString(idField->getDisplay(), QLatin1Char('0'));
                if (subject >= limit.toULongLong())
                    continue;
                if (Record *record = newBlankRecord(qint64(subject), plate, visit, 3, 0))
                    records.append(record);
            }
        }
    }
    progress.setValue(10000);
    const int count = int(records.size());
    QString message;
    QString question;
    if (count == 0) {
        message = tr("There are no CRFs that meet the specification.");
        question = tr("Try again?");
    } else if (!isWebMode()) {
        const QString yes = tr("Yes");
        const QString no = tr("No");
        message = tr("Number of blank CRFs to print: <b>%1</b><br>Print visit number on CRFs: <b>%2</b><br>Include "
                     "optional visits: <b>%3</b><br>Include optional plates: <b>%4</b>")
                          .arg(QString::number(count), visitNumbers ? yes : no, optionalVisits ? yes : no,
                               optionalPlates ? yes : no);
        question = tr("Continue - and print the CRFs?");
    }
    if (!message.isEmpty()) {
        AskForm ask(this);
        ask.setButtonText(tr("Yes"), tr("No"));
        ask.setMessage(title, message, question, false);
        if (ask.exec() != QDialog::Accepted) {
            qDeleteAll(records);
            return -1;
        }
        if (count == 0)
            return 0;
    }
    TreeDialogs::PrintJob job;
    job.fileName = fileName;
    job.bookmarked = bookmarked;
    job.showPlateNumbers = !(optionFlags & PlateLabelsOnly);
    emit RunLongJob(true);
    dialogs()->printBlankRecords(study, job, records, visitNumbers);
    emit RunLongJob(false);
    return count;
}

void RecordTree::slotPrint()
{
    printOrSave(false, QString());
}

void RecordTree::slotSave()
{
    printOrSave(true, QString());
}
