// The live behaviour of the selection by data fields: the form follows the
// search kind, the mode and a single plate; Clear; and the lookups that fill
// the criteria.
#include "navigation/dataselect.h"

#include "model/plate.h"
#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/modelevelboxes.h"
#include "navigation/treedialogs.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"
#include "ui_dataselect.h"
#include "widgets/lookform.h"
#include "widgets/zteditmenu.h"
#include "widgets/ztcombobox.h"

#include <QCursor>

void DataSelect::applySearchKind(QRadioButton *radio)
{
    if (radio && radio->isChecked()) {
        const bool program = radio == ui->useProgCk;
        if (radio == ui->useRecCk) {
            ui->finalCk->setText(tr("Final"));
            ui->incompCk->setText(tr("Incomplete"));
            ui->lostCk->show();
        } else if (radio == ui->useQryCk) {
            ui->finalCk->setText(tr("Resolved"));
            ui->incompCk->setText(tr("Outstanding"));
            ui->lostCk->hide();
        } else if (radio == ui->useRsnCk) {
            ui->finalCk->setText(tr("Approved"));
            ui->incompCk->setText(tr("Rejected"));
            ui->lostCk->hide();
        }
        if (!program) {
            const bool data = radio == ui->useRecCk;
            for (QWidget *w : {static_cast<QWidget *>(ui->fldLbl), static_cast<QWidget *>(ui->fldVal),
                               static_cast<QWidget *>(ui->fldBtn)})
                w->setVisible(!data);
            ui->fldLbl->setEnabled(!data);
            ui->fldVal->setEnabled(!data);
            for (QWidget *w : {static_cast<QWidget *>(ui->expLbl), static_cast<QWidget *>(ui->expVal),
                               static_cast<QWidget *>(ui->expBtn)}) {
                w->setVisible(data);
                w->setEnabled(data);
            }
        }
        for (QWidget *w : {static_cast<QWidget *>(ui->recStaLbl), static_cast<QWidget *>(ui->finalCk),
                           static_cast<QWidget *>(ui->incompCk), static_cast<QWidget *>(ui->lostCk),
                           static_cast<QWidget *>(ui->pendingCk), static_cast<QWidget *>(ui->selFm)})
            w->setEnabled(!program);
        ui->progLbl->setEnabled(program);
        ui->progVal->setEnabled(program);
        if (program)
            ui->progVal->setFocus();
    }
    slotCheckProgram();
    slotEnableExpression();
}

void DataSelect::slotUseStatus()
{
    QRadioButton *checked = ui->useRecCk->isChecked() ? ui->useRecCk
                          : ui->useQryCk->isChecked() ? ui->useQryCk
                          : ui->useRsnCk->isChecked() ? ui->useRsnCk
                          : ui->useProgCk->isChecked() ? ui->useProgCk
                                                       : nullptr;
    applySearchKind(checked);
    const bool queries = ui->useQryCk->isChecked();
    ui->recStaLbl->setVisible(!queries);
    ui->statusFm->setVisible(!queries);
    for (QWidget *w : {static_cast<QWidget *>(ui->crtByFm), static_cast<QWidget *>(ui->mdfByFm),
                       static_cast<QWidget *>(ui->resByFm), static_cast<QWidget *>(ui->resVal),
                       static_cast<QWidget *>(ui->resLbl), static_cast<QWidget *>(ui->qcDetailLbl),
                       static_cast<QWidget *>(ui->qcDetailFm)})
        w->setVisible(queries);
}

void DataSelect::slotCheckProgram()
{
    criteriaEdited = true;
    ui->okBtn->setEnabled(true);
    ui->doneBtn->setEnabled(true);
    if (searchKind() != QLatin1String("program")) {
        ui->progLbl->hide();
        ui->progVal->hide();
        ui->selFm->show();
        return;
    }
    ui->selFm->hide();
    ui->progLbl->show();
    ui->progVal->show();
    if (ui->progVal->text().trimmed().isEmpty()) {
        ui->okBtn->setEnabled(false);
        if (noSetBuilt)
            ui->doneBtn->setEnabled(false);
    }
}

void DataSelect::slotEnableExpression()
{
    expressionPlate = 0;
    fieldLookupPlate = 0;
    for (QWidget *w : {static_cast<QWidget *>(ui->expLbl), static_cast<QWidget *>(ui->expVal),
                       static_cast<QWidget *>(ui->expBtn), static_cast<QWidget *>(ui->fldBtn)})
        w->setEnabled(false);
    const QString text = ui->pltVal->text().trimmed();
    if (study && !text.isEmpty()) {
        bool ok = false;
        const int plate = text.toInt(&ok);
        if (ok && study->getPlate(plate))
            expressionPlate = plate;
    }
    if (expressionPlate == 0)
        return;
    fieldLookupPlate = expressionPlate;
    if (ui->useQryCk->isChecked() || ui->useRsnCk->isChecked())
        ui->fldBtn->setEnabled(true);
    if (ui->useRecCk->isChecked()) {
        if (expressionPlate == 501) {
            expressionPlate = 0;
        } else {
            ui->expLbl->setEnabled(true);
            ui->expVal->setEnabled(true);
            ui->expBtn->setEnabled(true);
        }
    }
}

void DataSelect::slotSetLevelEnabled(const QString &mode)
{
    if (!task || task->levelLocked()) {
        ui->levelBox->setEnabled(false);
        return;
    }
    if (mode == ModeLevelBoxes::viewName()) {
        ui->ecChk->setChecked(!study || study->viewModeEc());
        ui->levelBox->setEnabled(false);
    } else {
        ui->levelBox->setEnabled(true);
        ui->ecChk->setChecked(true);
    }
}

void DataSelect::slotClearBtn()
{
    ModeLevelBoxes::resetToTask(modeBox, ui->levelBox, ui->ecChk, study, task);
    ui->pidVal->setEnabled(true);
    for (QLineEdit *editor : {ui->sidVal, ui->pidVal, ui->aliasVal, ui->vstVal, ui->pltVal, ui->fldVal, ui->lvlVal,
                              ui->crtVal, ui->mdfVal, ui->ptnVal, ui->expVal, ui->progVal})
        editor->clear();
    expressionPlate = 0;
    fieldLookupPlate = 0;
    slotEnableExpression();
    for (QCheckBox *box : {ui->lostCk, ui->finalCk, ui->incompCk, ui->pendingCk})
        box->setChecked(false);
    ui->finalCk->setText(tr("Final"));
    ui->incompCk->setText(tr("Incomplete"));
    ui->lostCk->show();
    ui->useRecCk->setChecked(true);
    applySearchKind(ui->useRecCk);
    slotQcDetailChanged(true);
    criteriaEdited = false;
    subjectsFromCriteria = false;
    criteriaResult.clear();
    criteriaSetting.clear();
    criteriaSubjects.clear();
    ui->criteriaLbl->hide();
}

void DataSelect::slotSpecChanged()
{
    criteriaEdited = true;
}

void DataSelect::slotAliasChanged()
{
    if (!ui->aliasFm->isHidden())
        ui->pidVal->clear();
    criteriaEdited = true;
}

void DataSelect::slotCustomContextMenuRequested()
{
    ZTeditMenu *menu = focusWidget() == ui->expVal ? expEditMenu : editMenu;
    if (menu->menu())
        menu->menu()->popup(QCursor::pos());
}

// ---- lookups --------------------------------------------------------------------------

void DataSelect::showLookup(LookForm *lookup, const QString &suffix, QWidget *under)
{
    lookup->setWindowTitle(QCoreApplication::applicationName() + suffix);
    lookup->move(under->mapToGlobal(QPoint(0, under->height())));
    lookup->exec();
}

void DataSelect::slotSiteLookup()
{
    if (!siteLookup) {
        if (!study)
            return;
        siteLookup = new LookForm(this, true);
        QStringList entries;
        if (study->siteList()) {
            for (const SiteRecord *site : study->siteList()->sites)
                entries << QString::number(site->number) + QStringLiteral(" - ") + site->name
                                + (site->errorMonitor ? tr(" (Error Monitor)") : QString());
        }
        siteLookup->setEntries(entries, true);
        connect(siteLookup, &LookForm::ValueSelected, this, &DataSelect::slotSiteSelected);
    }
    showLookup(siteLookup, tr(" - Sites..."), ui->sidVal);
}

void DataSelect::slotSiteSelected(const QString &value)
{
    if (!value.isEmpty())
        ui->sidVal->setText(value);
}

void DataSelect::slotVisitLookup()
{
    if (!visitLookup && !study)
        return;
    if (!visitLookup || (study && study->currentLanguage() != visitLookupLanguage)) {
        if (!visitLookup) {
            visitLookup = new LookForm(this, true);
            connect(visitLookup, &LookForm::ValueSelected, this, &DataSelect::slotVisitSelected);
        }
        visitLookup->clearEntries();
        visitLookup->setEntries(study->visitMap()->getVisitLookupList(QStringLiteral("true")), true);
        visitLookupLanguage = study->currentLanguage();
    }
    showLookup(visitLookup, tr(" - Visits..."), ui->vstVal);
}

void DataSelect::slotVisitSelected(const QString &value)
{
    if (!value.isEmpty())
        ui->vstVal->setText(value);
}

void DataSelect::slotPlateLookup()
{
    if (!study)
        return;
    LookForm lookup(this, true);
    QStringList entries;
    const EdcUserPerm *perm = study->permissions();
    for (Plate *plate : study->plates()) {
        if (plate->number() != 501 && perm && perm->hasPlate(plate->number()))
            entries << QString::asprintf("%03d - ", plate->number()) + plate->getDescription(true);
    }
    entries.sort(Qt::CaseSensitive);
    lookup.setEntries(entries, true);
    connect(&lookup, &LookForm::ValueSelected, this, &DataSelect::slotPlateValueSelected);
    showLookup(&lookup, tr(" - Pages..."), ui->pltVal);
}

void DataSelect::slotPlateValueSelected(const QString &value)
{
    if (!value.isEmpty())
        ui->pltVal->setText(value);
}

void DataSelect::slotFieldLookup()
{
    if (!study || !task || fieldLookupPlate <= 0)
        return;
    const QStringList entries = dialogs()->fieldEntries(study, task, fieldLookupPlate);
    if (entries.isEmpty())
        return;
    LookForm lookup(this, true);
    lookup.setEntries(entries, true);
    connect(&lookup, &LookForm::ValueSelected, this, &DataSelect::slotFieldSelected);
    showLookup(&lookup, tr(" - Fields..."), ui->fldVal);
}

void DataSelect::slotFieldSelected(const QString &value)
{
    if (!value.isEmpty())
        ui->fldVal->setText(value);
}

void DataSelect::slotLevelLookup()
{
    if (!levelLookup) {
        if (!study)
            return;
        levelLookup = new LookForm(this, true);
        QStringList entries;
        for (int level = 0; level <= 7; ++level)
            entries << QString::number(level) + QStringLiteral(" - ") + study->levelLabel(level);
        levelLookup->setEntries(entries, true);
        connect(levelLookup, &LookForm::ValueSelected, this, &DataSelect::slotLevelSelected);
    }
    showLookup(levelLookup, tr(" - Levels..."), ui->lvlVal);
}

void DataSelect::slotLevelSelected(const QString &value)
{
    if (!value.isEmpty())
        ui->lvlVal->setText(value);
}

void DataSelect::slotPatientLookup()
{
    QString setting = criteriaSetting;
    QString subjects;
    QString result;
    int count = 0;
    if (!dialogs()->selectSubjectsByCriteria(study, task, &setting, &subjects, &count, &result))
        return;
    criteriaSetting = setting;
    criteriaResult.clear();
    criteriaSubjects.clear();
    if (setting.isEmpty()) {
        ui->pidVal->clear();
        ui->pidVal->setEnabled(true);
        subjectsFromCriteria = false;
        ui->criteriaLbl->hide();
        return;
    }
    criteriaSubjects = subjects;
    ui->pidVal->setText(tr("%1 subjects from criteria").arg(count));
    ui->pidVal->setEnabled(false);
    subjectsFromCriteria = true;
    ui->criteriaLbl->show();
    criteriaResult = result;
}

void DataSelect::slotExpressionEditor()
{
    if (expressionPlate <= 0 || !task)
        return;
    QString expression = searchKind() == QLatin1String("data") && ui->expVal->isEnabled()
            ? ui->expVal->text().trimmed()
            : QString();
    if (dialogs()->editExpression(study, task, expressionPlate, &expression))
        ui->expVal->setText(expression);
}

void DataSelect::slotQcDetail()
{
    // The dialog's order: usage, types, status, problems, last-report dates,
    // query text, note, reply.
    QStringList values = {qcDetail.usage,       qcDetail.types,     qcDetail.status, qcDetail.problems,
                          qcDetail.lastReports, qcDetail.queryText, qcDetail.note,   qcDetail.reply};
    if (!dialogs()->editQueryDetail(study, &values) || values.size() < 8)
        return;
    qcDetail = {values.at(0), values.at(1), values.at(3), values.at(2),
                values.at(5), values.at(4), values.at(6), values.at(7)};
    criteriaEdited = true;
    const bool any = !values.join(QString()).isEmpty();
    ui->qcDetailInfo->setText(any ? tr("Criteria have been specified") : tr("No criteria specified"));
}

void DataSelect::slotQcDetailChanged(bool reset)
{
    qcDetail = QcDetail();
    ui->qcDetailInfo->setText(tr("No criteria specified"));
    Q_UNUSED(reset);
}
