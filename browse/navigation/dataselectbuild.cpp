// Building the record set from the selection criteria: checking every
// criterion, the summary, and the request of the task set.
#include "navigation/dataselect.h"

#include "base/dateconverter.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "navigation/modelevelboxes.h"
#include "records/edctask.h"
#include "records/statuslisttexts.h"
#include "records/taskcriteria.h"
#include "ui_dataselect.h"
#include "widgets/mesgform.h"
#include "widgets/ztcombobox.h"

namespace {

// The query types and usages as the summary shows them.
QString readableTypes(const QString &codes)
{
    QStringList out;
    for (const QString &code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString c = code.trimmed();
        out << (c == QLatin1String("1")   ? QCoreApplication::translate("QCoreApplication", "clarification(1)")
                : c == QLatin1String("2") ? QCoreApplication::translate("QCoreApplication", "correction(2)")
                                          : c);
    }
    return out.join(QStringLiteral(", "));
}

QString readableUsage(const QString &codes)
{
    QStringList out;
    for (const QString &code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString c = code.trimmed();
        out << (c == QLatin1String("1") ? QStringLiteral("external(1)")
                : c == QLatin1String("2") ? QStringLiteral("internal(2)")
                                          : c);
    }
    return out.join(QStringLiteral(", "));
}

template <typename List>
bool overlapsFrom(const List &list, quint64 from)
{
    for (const auto &range : list.ranges()) {
        if (quint64(range.high) >= from)
            return true;
    }
    return false;
}

} // namespace

void DataSelect::fault(QStringList &faults, QWidget *&focus, QWidget *entry, const QString &text)
{
    faults.append(text);
    if (!focus) {
        focus = entry;
        entry->setFocus();
    }
}

bool DataSelect::validateCriteria(QString &kind, QString &sites, QString &subjects, QString &plates, QString &visits,
                                  QString &fields, QString &levels, QString &status, QString &creation,
                                  QString &modification, QString &resolution, QString &pattern, QString &creationDays,
                                  QString &modificationDays, QString &resolutionDays, QString &expression)
{
    selectionSummary.clear();
    kind = searchKind();
    sites = siteSpec();
    subjects = subjectsFromCriteria ? criteriaResult : subjectSpec();
    plates = plateSpec();
    fields = fieldSpec();
    visits = visitSpec();
    levels = levelSpec();
    status = statusSpec();
    creation = creationSpec();
    modification = modificationSpec();
    resolution = resolutionSpec();
    pattern = patternSpec();
    expression = expressionPlate > 0 && ui->useRecCk->isChecked() && ui->expVal->isEnabled()
            ? ui->expVal->text().trimmed()
            : QString();
    creationDays.clear();
    modificationDays.clear();
    resolutionDays.clear();

    DateConverter dates;
    if (study)
        dates.setPivotYear(study->getStartYear());
    const QString today = DateConverter::todayText(QStringLiteral("YY/MM/DD"));
    for (QString *text : {&creation, &modification, &resolution})
        text->replace(QLatin1String("today"), today);

    QStringList faults;
    QWidget *focus = nullptr;
    auto line = [this](const QString &key, const QString &value) {
        selectionSummary += key + value + QLatin1Char('\n');
    };
    if (sites != QLatin1String("*") && subjects != QLatin1String("*")) {
        fault(faults, focus, ui->sidVal, tr("<br>- specify at most one of 'Site' or 'Subject ID'"));
    } else if (sites == QLatin1String("*")) {
        const bool parsed = subjectsFromCriteria || subjectList.parse(subjects);
        if (!parsed)
            fault(faults, focus, ui->pidVal, tr("<br>- invalid subject specified"));
        else if (subjects != QLatin1String("*"))
            line(tr("   subjects="), subjects);
    } else {
        if (!siteList.parse(sites))
            fault(faults, focus, ui->sidVal, tr("<br>- invalid site specified"));
        else if (overlapsFrom(siteList, 21461))
            fault(faults, focus, ui->sidVal, tr("<br>- site is out of range; valid range is %1").arg(QStringLiteral("0~21460")));
        else
            line(tr("   sites="), sites);
    }
    if (!visitList.parse(visits))
        fault(faults, focus, ui->vstVal, tr("<br>- invalid visit specified"));
    else if (visits != QLatin1String("*") && overlapsFrom(visitList, 65536))
        fault(faults, focus, ui->vstVal, tr("<br>- visit is out of range; valid range is %1").arg(QStringLiteral("0~65535")));
    else if (visits != QLatin1String("*"))
        line(tr("   visits="), visits);
    if (!plateList.parse(plates))
        fault(faults, focus, ui->pltVal, tr("<br>- invalid page specified"));
    else if (plates != QLatin1String("*") && (plateList.contains(0) || overlapsFrom(plateList, 502)))
        fault(faults, focus, ui->pltVal, tr("<br>- page is out of range; valid range is %1").arg(QStringLiteral("1~501")));
    else if (plates != QLatin1String("*"))
        line(tr("   plates="), plates);
    if (kind == QLatin1String("data") && !expression.isEmpty() && expressionPlate > 0) {
        // The expression language and its record lists belong to the record-list views.
        fault(faults, focus, ui->expVal, tr("<br>- Expression: ") + tr("expressions are not available in this build."));
    }
    if (kind == QLatin1String("qcs") || kind == QLatin1String("reasons")) {
        if (!fieldList.parse(fields)) {
            fault(faults, focus, ui->fldVal, tr("<br>- invalid field specified"));
        } else if (fields != QLatin1String("*")) {
            int highest = 10;
            if (study) {
                for (Plate *plate : study->plates()) {
                    if (plates == QLatin1String("*") || plateList.contains(quint32(plate->number())))
                        highest = qMax(highest, int(plate->getFields().size()) + 8 + (plate->isSequenceCoded() ? 1 : 0));
                }
            }
            if (fieldList.contains(0) || fieldList.contains(1) || overlapsFrom(fieldList, quint64(highest - 1)))
                fault(faults, focus, ui->fldVal,
                      tr("<br>- field is out of range; valid range is %1~%2").arg(2).arg(highest - 2));
            else
                line(tr("   fields="), fields);
        }
    }
    if (fields == QLatin1String("*"))
        fields.clear();
    if (!levelList.parse(levels))
        fault(faults, focus, ui->lvlVal, tr("<br>- invalid level specified"));
    else if (levels != QLatin1String("*") && overlapsFrom(levelList, 8))
        fault(faults, focus, ui->lvlVal, tr("<br>- level is out of range; valid range is %1~%2").arg(0).arg(7));
    else if (levels != QLatin1String("*"))
        line(tr("   levels="), levels);
    if (status != QLatin1String("*")) {
        line(tr("   status="), kind == QLatin1String("qcs")       ? formatQueryStatusList(status)
                                : kind == QLatin1String("reasons") ? formatReasonStatusList(status)
                                                                   : formatRecordStatusList(status));
    }
    if (creation != QLatin1String("*")) {
        line(tr("   creation="), creation);
        if (!dates.convertDateList(creation, creationDays, QStringLiteral("YY/MM/DD")))
            fault(faults, focus, ui->crtVal, tr("<br>- invalid creation specified"));
    }
    if (modification != QLatin1String("*")) {
        line(tr("   modification="), modification);
        if (!dates.convertDateList(modification, modificationDays, QStringLiteral("YY/MM/DD")))
            fault(faults, focus, ui->mdfVal, tr("<br>- invalid modification specified"));
    }
    if (resolution != QLatin1String("*")) {
        if (kind == QLatin1String("qcs"))
            line(tr("   resolution="), resolution);
        if (!dates.convertDateList(resolution, resolutionDays, QStringLiteral("YY/MM/DD")))
            fault(faults, focus, ui->resVal, tr("<br>- invalid resolution specified"));
    }
    if (faults.isEmpty())
        return true;
    MesgForm form(this);
    form.setWindowTitle(QCoreApplication::applicationName() + tr(" - Error"));
    form.setIconType(3);
    form.setMessage(tr("<b>Error found in the selection criteria:</b>") + faults.join(QString()), true);
    form.setMinimumSize(form.sizeHint() + QSize(20, 20));
    form.exec();
    return false;
}

void DataSelect::completeSummary(QString &lastReportDays)
{
    const QString kind = searchKind();
    const bool queries = kind == QLatin1String("qcs");
    auto add = [this](const QString &key, const QString &text) {
        if (!text.isEmpty())
            selectionSummary += key + text + QLatin1Char('\n');
    };
    add(tr("   creaters="), ui->crtBy->text().simplified());
    add(tr("   modifiers="), ui->mdfBy->text().simplified());
    QString lastReports = qcDetail.lastReports;
    lastReports.replace(QLatin1String("today"), DateConverter::todayText(QStringLiteral("YY/MM/DD")));
    if (queries) {
        add(tr("   resolvers="), ui->resBy->text().simplified());
        add(tr("   usage="), readableUsage(qcDetail.usage));
        add(tr("   types="), readableTypes(qcDetail.types));
        add(tr("   problems="), study && study->qcProblemMap() ? study->qcProblemMap()->describeCodes(qcDetail.problems)
                                                              : qcDetail.problems);
        add(tr("   last reports="), lastReports);
        add(tr("   query="), qcDetail.queryText);
        add(tr("   note="), qcDetail.note);
        add(tr("   reply="), qcDetail.reply);
    }
    add(tr("   pattern="), patternSpec());
    add(tr("   expression="), expressionSpec());
    DateConverter dates;
    QString converted;
    if (!lastReports.isEmpty() && dates.convertDateList(lastReports, converted, QStringLiteral("YY/MM/DD")))
        lastReportDays = converted;
    const QString word = queries ? tr("queries")
                               : kind == QLatin1String("reasons") ? tr("reasons")
                                                                   : tr("data records");
    if (selectionSummary.isEmpty())
        selectionSummary = tr("by %1: all %2").arg(word, word) + QLatin1Char('\n');
    else
        selectionSummary.prepend(tr("by %1:\n").arg(word));
}

void DataSelect::slotOkBtn()
{
    if (!ui->aliasVal->text().trimmed().isEmpty() && study && study->usesSubjectAlias()) {
        bool ok = true;
        const QString ids = study->parseSubjectList(ui->aliasVal->text().trimmed(), ok);
        if (!ok) {
            MesgForm form(this);
            form.setWindowTitle(QCoreApplication::applicationName() + tr(" - Warning"));
            form.setIconType(1);
            form.setMessage(tr("Invalid subject aliases specified."), true);
            form.setMinimumSize(form.sizeHint() + QSize(20, 20));
            form.exec();
            return;
        }
        const bool blocked = ui->pidVal->blockSignals(true);
        ui->pidVal->setText(ids);
        ui->pidVal->blockSignals(blocked);
    }
    const QString kind = searchKind();
    TaskCriteria criteria;
    QString creation;
    QString modification;
    QString resolution;
    if (kind != QLatin1String("program")
        && !validateCriteria(criteria.kind, criteria.sites, criteria.subjects, criteria.plates, criteria.visits,
                             criteria.fields, criteria.levels, criteria.statuses, creation, modification, resolution,
                             criteria.pattern, criteria.creations, criteria.modifications, criteria.resolutions,
                             criteria.expression))
        return;
    if (!task)
        return;
    const QString program = ui->progVal->text().trimmed();
    if (kind == QLatin1String("program")) {
        selectionSummary = tr("by program: ") + program + QLatin1Char('\n');
        task->setPendingSpec(selectionSummary);
        if (!task->selectByProgram(program, QString()))
            return;
    } else {
        completeSummary(criteria.lastReports);
        task->setPendingSpec(selectionSummary);
        if (subjectsFromCriteria)
            criteria.subjects = criteriaSubjects;
        if (kind == QLatin1String("qcs")) {
            criteria.creators = ui->crtBy->text().simplified();
            criteria.modifiers = ui->mdfBy->text().simplified();
            criteria.resolvers = ui->resBy->text().simplified();
            criteria.usage = qcDetail.usage;
            criteria.types = qcDetail.types;
            criteria.problems = qcDetail.problems;
            criteria.queryText = qcDetail.queryText;
            criteria.noteText = qcDetail.note;
            criteria.replyText = qcDetail.reply;
        }
        if (!task->selectByCriteria(criteria, QString()))
            return;
    }
    if (!task->selectionTaken())
        return;
    noSetBuilt = false;
    builtKind = kind;
    builtProgram = program;
    builtSites = siteSpec();
    builtSubjects = subjectSpec();
    builtPlates = plateSpec();
    builtVisits = visitSpec();
    builtFields = fieldSpec();
    builtLevels = levelSpec();
    builtStatus = statusSpec();
    builtCreation = creationSpec();
    builtModification = modificationSpec();
    builtResolution = resolutionSpec();
    builtPattern = patternSpec();
    builtExpression = expressionSpec();
    builtCreators = ui->crtBy->text().simplified();
    builtModifiers = ui->mdfBy->text().simplified();
    builtResolvers = ui->resBy->text().simplified();
    builtCriteriaSetting = criteriaSetting;
    builtCriteriaSubjects = criteriaSubjects;
    builtQcDetail = qcDetail;
    ui->okBtn->setText(tr("&Add Set"));
    modeBox->setEnabled(false);
    if (modeBox->currentText() != ModeLevelBoxes::viewName())
        ui->levelBox->setEnabled(false);
    task->setTaskType(EdcTask::TaskByDataFields);
    task->showInstructions();
    task->setTaskMode(modeBox->currentIndex());
    task->setLevel(ModeLevelBoxes::levelOf(ui->levelBox));
    task->setEditChecks(ui->ecChk->isChecked());
    setBuilt = true;
}

void DataSelect::slotDoneBtn()
{
    if (noSetBuilt || needsRebuild())
        slotOkBtn();
    if (noSetBuilt)
        return;
    if (task)
        task->discardPending(true);
    accept();
}
