// What the record tree's items show: labels under the user's display choices,
// status codes summed up from the records, need marks, task marks and running
// numbers, and the hiding of plates and visits by the action rules.
#include "navigation/recordtree.h"

#include "model/pagemap.h"
#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "recordview/needentry.h"
#include "recordview/needlist.h"

namespace {

// The status the children sum up to (hidden children count too).
int summedStatus(const QList<int> &codes)
{
    if (codes.contains(3))
        return 3;
    if (codes.contains(1))
        return (codes.contains(4) || codes.contains(2) || codes.contains(5)) ? 3 : 1;
    if (codes.contains(4))
        return 4;
    if (codes.contains(2))
        return 2;
    if (codes.contains(5))
        return 5;
    return 0;
}

int choiceOf(int word, int numberBit, int labelBit)
{
    if (word & numberBit)
        return RecordTree::NumberOnly;
    if (word & labelBit)
        return RecordTree::LabelOnly;
    return RecordTree::NumberAndLabel;
}

} // namespace

int RecordTree::visitChoice() const
{
    return choiceOf(optionFlags, VisitNumbersOnly, VisitLabelsOnly);
}

int RecordTree::plateChoice() const
{
    return choiceOf(optionFlags, PlateNumbersOnly, PlateLabelsOnly);
}

int RecordTree::siteChoice() const
{
    return choiceOf(optionFlags, SiteNumbersOnly, SiteLabelsOnly);
}

QString RecordTree::siteLabel(int site, const QString &name, int choice) const
{
    if (choice == NumberOnly) {
        QString label = tr("Site %1").arg(site);
        if (name.contains(QLatin1String("(Error Monitor)")))
            label += tr(" (Error Monitor)");
        return label;
    }
    if (choice == LabelOnly)
        return name.isEmpty() ? tr("Site %1").arg(site) : name;
    QString label = tr("Site %1").arg(site);
    if (!name.isEmpty())
        label += QStringLiteral(" - ") + name;
    return label;
}

void RecordTree::labelVisit(RecordTreeItem *visitItem, int visit)
{
    const int choice = visitChoice();
    if (choice == NumberOnly) {
        visitItem->setText(ColLabel, QString::number(visit));
        visitItem->setToolTip(ColLabel, QString());
        return;
    }
    QString label = study ? study->visitMap()->getVisitLabel(visit) : QString();
    if (label.isEmpty())
        label = tr("(none)");
    visitItem->setToolTip(ColLabel, label);
    visitItem->setText(ColLabel, choice == LabelOnly ? label : QString::number(visit) + QStringLiteral(" : ") + label);
}

void RecordTree::labelPlate(RecordTreeItem *plateItem, int visit, int plate)
{
    const int choice = plateChoice();
    if (choice == NumberOnly) {
        plateItem->setText(ColLabel, QString::number(plate));
        plateItem->setToolTip(ColLabel, QString());
        return;
    }
    QString label;
    if (study)
        label = study->pageMap()->getPageLabel(study->getPlate(plate), visit, QString(), nullptr, true, -1);
    if (label.isEmpty())
        label = tr("(none)");
    plateItem->setToolTip(ColLabel, label);
    plateItem->setText(ColPlateLabel, label);
    plateItem->setText(ColLabel, choice == LabelOnly ? label : QString::number(plate) + QStringLiteral(" : ") + label);
}

void RecordTree::labelCycleVisit(RecordTreeItem *visitItem)
{
    if (!visitItem || !study)
        return;
    const int visit = visitItem->text(ColKey).toInt();
    const qint64 subject = subjectIdOf(visitItem);
    const VisitRecord *line = study->visitMap()->getVisit(visit);
    const QString generic = line ? line->labelWithoutPlaceholders(QStringLiteral("true")).simplified() : QString();
    const int vChoice = visitChoice();
    if (vChoice == NumberOnly)
        visitItem->setText(ColLabel, QStringLiteral("%1+").arg(visit));
    else if (vChoice == LabelOnly)
        visitItem->setText(ColLabel, generic);
    else
        visitItem->setText(ColLabel, QStringLiteral("%1+ %2").arg(visit).arg(generic));
    EdcUserPerm *perm = study->permissions();
    const int pChoice = plateChoice();
    for (int i = 0; i < visitItem->childCount(); ++i) {
        RecordTreeItem *q = child(visitItem, i);
        const int plate = q->text(ColKey).toInt();
        const int own = q->text(ColVisit).toInt();
        QString label = study->pageMap()->getPageLabel(study->getPlate(plate), own, QString(), q->record,
                                                       perm && perm->canSeeBlinded(quint64(subject), own, plate), -1);
        q->setText(ColPlateLabel, label);
        if (label.isEmpty())
            label = tr("(none)");
        if (pChoice == LabelOnly) {
            q->setToolTip(ColLabel, label);
            q->setText(ColLabel, label);
        } else if (pChoice == NumberOnly) {
            q->setToolTip(ColLabel, QString());
            q->setText(ColLabel, QStringLiteral("%1: %2").arg(own).arg(plate));
        } else {
            q->setToolTip(ColLabel, label);
            q->setText(ColLabel, QStringLiteral("%1: %2: %3").arg(own).arg(plate).arg(label));
        }
    }
}

void RecordTree::setPreferences(int word)
{
    optionFlags = word;
    const int vChoice = visitChoice();
    const int pChoice = plateChoice();
    if (vChoice != appliedVisitChoice || pChoice != appliedPlateChoice)
        relabelVisitsAndPlates(vChoice, pChoice);
    if (siteChoice() != appliedSiteChoice)
        relabelSites(siteChoice());
}

void RecordTree::relabelSites(int choice)
{
    if (study && study->siteList()) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = topLevelItem(i);
            const SiteRecord *site = study->siteList()->getSite(item->text(ColKey).toInt());
            if (!site)
                continue;
            QString name = site->name;
            if (site->errorMonitor)
                name += tr(" (Error Monitor)");
            item->setText(ColLabel, siteLabel(site->number, name, choice));
        }
    }
    appliedSiteChoice = choice;
}

void RecordTree::relabelVisitsAndPlates(int vChoice, int pChoice)
{
    if (openSubjectItem && openSubjectItem->isExpanded() && study) {
        for (int i = 0; i < openSubjectItem->childCount(); ++i) {
            RecordTreeItem *visitItem = child(openSubjectItem, i);
            if (visitItem->cycleVisits.size() > 1) {
                labelCycleVisit(visitItem);
                continue;
            }
            const int visit = visitItem->text(ColKey).toInt();
            if (vChoice != appliedVisitChoice)
                labelVisit(visitItem, visit);
            if (pChoice == appliedPlateChoice)
                continue;
            for (int j = 0; j < visitItem->childCount(); ++j) {
                RecordTreeItem *p = child(visitItem, j);
                const int plate = p->text(ColKey).toInt();
                Plate *definition = study->getPlate(plate);
                const QString label = study->pageMap()->getPageLabel(definition, visit, QString(), p->record, true, -1);
                p->setText(ColPlateLabel, label);
                if (!definition)
                    continue;
                const QString shown = label.isEmpty() ? tr("(none)") : label;
                if (pChoice == LabelOnly) {
                    p->setToolTip(ColLabel, shown);
                    p->setText(ColLabel, shown);
                } else if (pChoice == NumberOnly) {
                    p->setText(ColLabel, QString::number(plate));
                    p->setToolTip(ColLabel, QString());
                } else {
                    p->setToolTip(ColLabel, shown);
                    p->setText(ColLabel, QStringLiteral("%1: %2").arg(plate).arg(shown));
                }
            }
        }
        viewport()->update();
    }
    appliedVisitChoice = vChoice;
    appliedPlateChoice = pChoice;
}

void RecordTree::refreshPlateLabel(RecordTreeItem *q)
{
    if (!q || !study || plateChoice() == NumberOnly)
        return;
    const int plate = q->text(ColKey).toInt();
    const int visit = q->text(ColVisit).toInt();
    int field = 0;
    if (!study->pageMap()->getLabelField(plate, visit, field))
        return;
    EdcUserPerm *perm = study->permissions();
    const qint64 subject = subjectIdOf(q);
    const QString label = study->pageMap()->getPageLabel(study->getPlate(plate), visit, QString(), q->record,
                                                         perm && perm->canSeeBlinded(quint64(subject), visit, plate), -1);
    q->setToolTip(ColLabel, label);
    q->setText(ColPlateLabel, label);
    const bool grouped = asItem(q->parent())->cycleVisits.size() > 1;
    const QString body = plateChoice() == LabelOnly ? label : QString::number(plate) + (grouped ? QStringLiteral(": ")
                                                                                                 : QStringLiteral(" : "))
                    + label;
    q->setText(ColLabel, grouped ? QStringLiteral("%1: ").arg(visit) + body : body);
}

void RecordTree::updatePlateState(RecordTreeItem *q, int outcome)
{
    if (!isPlateItem(q) || outcome == 1 || outcome == 2)
        return;
    const int plate = q->text(ColKey).toInt();
    const int visit = q->text(ColVisit).toInt();
    const qint64 subject = subjectIdOf(q);
    const int site = siteIdOf(q);
    const Record *record = q->record.data();
    int code = 0;
    if (record) {
        if (record->isFinal())
            code = 2;
        else if (record->isIncomplete())
            code = 3;
        else if (record->isPending())
            code = 4;
        else if (record->isMissed())
            code = 5;
        else if (record->isStatus8())
            code = 1;
    }
    const VisitRecord *line = visitLineOf(visit);
    bool required = line && line->isRequiredPlate(plate);
    bool optional = line && line->isOptionalPlate(plate);
    bool hide = false;
    bool trim = false;
    const bool inTask = q->text(ColTask).toInt() > 0;
    const bool done = record && inTask && task && task->hasRecordKey(site, subject, visit, plate);
    needFlagsFor(visit, plate, required, optional, hide, trim);
    const int need = required ? 1 : optional ? 0 : 2;
    if (code >= 2) {
        q->setTag(0);
        q->hiddenUntilNeeded = false;
    } else {
        q->setTag(1);
    }
    writeText(q, ColStatus, QString::number(code));
    writeText(q, ColNeed, QString::number(need));
    if (inTask) {
        q->setText(ColHasTask, QStringLiteral("1"));
        if (done)
            q->setText(ColTaskDone, QStringLiteral("1"));
    }
    if (hide) {
        hidePlateItem(q);
    } else if (trim) {
        hideUnusedPlateItem(q);
    } else {
        q->ruleHidden = false;
        if (q->isHidden() && (inTask || !showSelectedOnly))
            q->setHidden(false);
    }
    viewport()->update();
}

void RecordTree::updateVisitState(RecordTreeItem *visitItem, int outcome, bool applyRules)
{
    if (!updateVisitItemState(visitItem, outcome, applyRules))
        return;
    summarizeSubjectState(asItem(visitItem->parent()));
    if (visitItem == lockedItem)
        emit RecordStatusMessage(QString(), false);
    viewport()->update();
}

void RecordTree::summarizeSubjectState(RecordTreeItem *subjectItem)
{
    QList<int> visitCodes;
    for (int i = 0; i < subjectItem->childCount(); ++i)
        visitCodes.append(itemStatus(subjectItem->child(i)));
    subjectItem->setText(ColStatus, QString::number(summedStatus(visitCodes)));
    updateSubjectState(subjectItem, 0);
}

bool RecordTree::updateVisitItemState(RecordTreeItem *visitItem, int outcome, bool applyRules)
{
    if (itemLevel(visitItem) != 2)
        return false;
    const int visit = visitItem->text(ColKey).toInt();
    const VisitRecord *line = study ? study->visitMap()->getVisit(visit) : nullptr;
    bool trimVisit = false;
    bool hideVisit = false;
    sumTaskColumns(visitItem);
    const bool visitHasTask = visitItem->text(ColTask).toInt() > 0;
    QList<int> codes;
    bool anyData = false;
    bool anyPlateAdded = false;
    bool anyPlateShowable = false;
    for (int i = 0; i < visitItem->childCount(); ++i) {
        RecordTreeItem *q = child(visitItem, i);
        const int code = itemStatus(q);
        anyPlateAdded = anyPlateAdded || q->isAdded;
        if (code >= 1 && code <= 5) {
            codes.append(code);
            q->hiddenUntilNeeded = false;
            anyData = anyData || code >= 2;
        } else if (applyRules && actionRules) {
            const NeedEntry *rule = actionRules->find(q->text(ColVisit).toInt(), q->text(ColKey).toInt(), false);
            if (rule && rule->action == 0)
                hidePlateItem(q);
            else if (rule && rule->action == 4)
                hideUnusedPlateItem(q);
            else
                q->ruleHidden = false;
        } else {
            q->ruleHidden = false;
        }
        anyPlateShowable = anyPlateShowable || (!q->ruleHidden && !q->hiddenUntilNeeded);
    }
    const int code = summedStatus(codes);
    if (outcome == 1) {
        emit RecordStatusMessage(QString::asprintf("Visit %d: ", visit) + QStringLiteral("locked by another user"),
                                 true);
        return false;
    }
    if (outcome == 2) {
        emit RecordStatusMessage(QString(), false);
        return false;
    }
    const bool expectedType = line && line->isExpectedType();
    int mark = line ? (expectedType ? 1 : 0) : 2;
    if (applyRules && actionRules) {
        if (const NeedEntry *rule = actionRules->find(visit, -1, false)) {
            switch (rule->action) {
            case 0:
                hideVisit = true;
                break;
            case 1:
                mark = 1;
                break;
            case 2:
                mark = 0;
                break;
            case 3:
                mark = 2;
                break;
            case 4:
                trimVisit = true;
                break;
            case 5:
                mark = line ? (expectedType ? 1 : 0) : 2;
                break;
            default:
                break;
            }
        }
    }
    visitItem->setTag(anyData ? 0 : 1);
    visitItem->setText(ColStatus, QString::number(code));
    visitItem->setText(ColNeed, QString::number(mark));
    const bool holdsCurrent = m_currentPlateItem && m_currentPlateItem->parent() == visitItem;
    const bool mayHide = !visitItem->isAdded && !holdsCurrent && !anyPlateAdded;
    if (hideVisit) {
        if (mayHide) {
            visitItem->ruleHidden = true;
            visitItem->setHidden(true);
        }
    } else if (trimVisit) {
        if ((code == 0 || code == 1) && mayHide) {
            visitItem->ruleHidden = true;
            visitItem->setHidden(true);
        }
    } else {
        if (anyPlateShowable)
            visitItem->ruleHidden = false;
        if (!visitItem->ruleHidden && !visitItem->hiddenUntilNeeded && visitItem->isHidden()
            && (visitHasTask || !showSelectedOnly) && visitItem->text(ColFlag).toInt() == 0)
            visitItem->setHidden(false);
    }
    return true;
}

void RecordTree::updateSubjectState(RecordTreeItem *subjectItem, int outcome)
{
    if (itemLevel(subjectItem) != 1)
        return;
    const int site = siteIdOf(subjectItem);
    const qint64 subject = subjectItem->text(ColKey).toLongLong();
    const bool inTask = task && task->subjectHasRecords(site, subject);
    const bool done = inTask && task->subjectDone(site, subject);
    if (outcome == 2) {
        emit RecordStatusMessage(QString(), false);
        return;
    }
    if (outcome == 1) {
        const QString label = study ? study->subjectAlias(quint64(subject)) : QString::number(subject);
        emit RecordStatusMessage(tr("Subject %1: ").arg(label) + tr("locked by another user"), true);
        return;
    }
    const int code = itemStatus(subjectItem);
    subjectItem->setTag(code == 0 || code == 1 ? 1 : 0);
    if (inTask) {
        subjectItem->setText(ColHasTask, QStringLiteral("1"));
        if (done)
            subjectItem->setText(ColTaskDone, QStringLiteral("1"));
    }
    viewport()->update();
}

void RecordTree::setPlateInTask(RecordTreeItem *q, bool inTask)
{
    if (!isPlateItem(q))
        return;
    const bool isIn = q->text(ColTask).toInt() > 0;
    if (isIn == inTask)
        return;
    auto adjust = [inTask](QTreeWidgetItem *item) {
        if (!item)
            return;
        const int value = item->text(ColTask).toInt() + (inTask ? 1 : -1);
        item->setText(ColTask, QString::number(qMax(0, value)));
    };
    adjust(q->parent());
    adjust(q->parent() ? q->parent()->parent() : nullptr);
    q->setText(ColTask, inTask ? QStringLiteral("1") : QStringLiteral("0"));
    updatePlateState(q, 0);
    viewport()->update();
}

void RecordTree::renumberBinder(RecordTreeItem *subjectItem)
{
    if (itemLevel(subjectItem) != 1)
        return;
    int plates = 0;
    int tasks = 0;
    for (int i = 0; i < subjectItem->childCount(); ++i) {
        QTreeWidgetItem *visitItem = subjectItem->child(i);
        if (visitItem->isHidden())
            continue;
        for (int j = 0; j < visitItem->childCount(); ++j) {
            QTreeWidgetItem *q = visitItem->child(j);
            q->setText(ColIndex, QString::number(++plates));
            if (q->text(ColTask).toInt() > 0)
                q->setText(ColTask, QString::number(++tasks));
        }
        visitItem->setText(ColIndex, QString::number(plates));
        if (tasks > 0 && visitItem->text(ColTask).toInt() > 0)
            visitItem->setText(ColTask, QString::number(tasks));
    }
    subjectItem->setText(ColIndex, QString::number(plates));
    subjectItem->setText(ColTask, QString::number(tasks));
}
