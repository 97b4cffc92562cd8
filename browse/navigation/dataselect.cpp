// The selection by data fields: the dialog, its binding to a study and a task
// set, opening and cancelling, and the criteria as texts.
#include "navigation/dataselect.h"

#include "model/qcproblemmap.h"
#include "model/study.h"
#include "navigation/modelevelboxes.h"
#include "navigation/notbuilttreedialogs.h"
#include "records/edctask.h"
#include "ui_dataselect.h"
#include "widgets/toolbaricons.h"
#include "widgets/typedtextchecks.h"
#include "widgets/zteditmenu.h"
#include "widgets/ztcombobox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

bool DataSelect::applyTaskSettings = true;
bool DataSelect::noSetBuilt = true;
bool DataSelect::criteriaEdited = false;
bool DataSelect::setBuilt = false;
bool DataSelect::subjectsFromCriteria = false;
QString DataSelect::visitLookupLanguage;

DataSelect::DataSelect(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DataSelect>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QCoreApplication::applicationName() + tr(" - Select by Data Fields"));
    setAllowPipe(ui->expVal, true);
    applyTaskSettings = true;
    subjectsFromCriteria = false;
    ui->criteriaLbl->hide();
    ui->openBtn->hide();
    ui->okBtn->setText(tr("&Build Set"));

    modeBox = ModeLevelBoxes::placeModeBox(ui->modeBoxFm, ui->levelBox, ui->ecChk);
    ui->clearBtn->setToolTip(tr("Clear select specifications"));
    ui->qcDetailBtn->setText(QStringLiteral("..."));
    ui->qcDetailBtn->setIconSize(QSize(18, 18));
    const int labelWidth = ui->lvlLbl->sizeHint().width();
    for (QWidget *label : {static_cast<QWidget *>(ui->sidLbl), static_cast<QWidget *>(ui->taskLbl),
                           static_cast<QWidget *>(ui->descLbl), static_cast<QWidget *>(ui->useLbl),
                           static_cast<QWidget *>(ui->progLbl)})
        label->setMinimumWidth(labelWidth);

    const QList<QLineEdit *> editors = {ui->sidVal, ui->pidVal, ui->vstVal, ui->pltVal, ui->fldVal,
                                        ui->lvlVal, ui->crtVal, ui->mdfVal, ui->resVal, ui->ptnVal,
                                        ui->expVal, ui->progVal, ui->crtBy, ui->mdfBy, ui->resBy};
    for (QLineEdit *editor : editors) {
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(editor, &QWidget::customContextMenuRequested, this, &DataSelect::slotCustomContextMenuRequested);
    }
    expEditMenu = new ZTeditMenu(this, false, false);
    expEditMenu->setEditor(ui->expVal);
    editMenu = new ZTeditMenu(this, true, false);
    editMenu->setEditor(ui->ptnVal);

    connect(ui->okBtn, &QPushButton::clicked, this, &DataSelect::slotOkBtn);
    connect(ui->doneBtn, &QPushButton::clicked, this, &DataSelect::slotDoneBtn);
    connect(ui->clearBtn, &QPushButton::clicked, this, &DataSelect::slotClearBtn);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &DataSelect::reject);
    connect(modeBox, &QComboBox::currentTextChanged, this, &DataSelect::slotSetLevelEnabled);
    connect(ui->plateBtn, &QToolButton::clicked, this, &DataSelect::slotPlateLookup);
    connect(ui->expBtn, &QToolButton::clicked, this, &DataSelect::slotExpressionEditor);
    connect(ui->fldBtn, &QToolButton::clicked, this, &DataSelect::slotFieldLookup);
    connect(ui->siteBtn, &QToolButton::clicked, this, &DataSelect::slotSiteLookup);
    connect(ui->pidBtn, &QToolButton::clicked, this, &DataSelect::slotPatientLookup);
    connect(ui->visitBtn, &QToolButton::clicked, this, &DataSelect::slotVisitLookup);
    connect(ui->lvlBtn, &QToolButton::clicked, this, &DataSelect::slotLevelLookup);
    for (QRadioButton *radio : {ui->useRecCk, ui->useQryCk, ui->useRsnCk, ui->useProgCk})
        connect(radio, &QRadioButton::toggled, this, &DataSelect::slotUseStatus);
    for (QLineEdit *editor : {ui->sidVal, ui->pidVal, ui->vstVal, ui->pltVal, ui->fldVal, ui->lvlVal, ui->crtVal,
                              ui->mdfVal, ui->resVal, ui->crtBy, ui->mdfBy, ui->resBy, ui->ptnVal, ui->expVal})
        connect(editor, &QLineEdit::textChanged, this, &DataSelect::slotSpecChanged);
    connect(ui->pltVal, &QLineEdit::textChanged, this, &DataSelect::slotEnableExpression);
    connect(ui->aliasVal, &QLineEdit::textChanged, this, &DataSelect::slotAliasChanged);
    connect(ui->progVal, &QLineEdit::textChanged, this, &DataSelect::slotCheckProgram);
    connect(ui->qcDetailBtn, &QToolButton::clicked, this, &DataSelect::slotQcDetail);

    installEventFilter(this);
    for (QWidget *watched : {static_cast<QWidget *>(ui->sidVal), static_cast<QWidget *>(ui->pidVal),
                             static_cast<QWidget *>(ui->vstVal), static_cast<QWidget *>(ui->pltVal),
                             static_cast<QWidget *>(ui->fldVal), static_cast<QWidget *>(ui->lvlVal),
                             static_cast<QWidget *>(ui->crtVal), static_cast<QWidget *>(ui->mdfVal),
                             static_cast<QWidget *>(ui->resVal), static_cast<QWidget *>(ui->crtBy),
                             static_cast<QWidget *>(ui->mdfBy), static_cast<QWidget *>(ui->resBy),
                             static_cast<QWidget *>(ui->ptnVal), static_cast<QWidget *>(ui->progVal),
                             static_cast<QWidget *>(ui->criteriaLbl)})
        watched->installEventFilter(this);

    for (QWidget *hidden : {static_cast<QWidget *>(ui->selS), static_cast<QWidget *>(ui->selH),
                            static_cast<QWidget *>(ui->taskS), static_cast<QWidget *>(ui->taskH),
                            static_cast<QWidget *>(ui->taskLbl), static_cast<QWidget *>(ui->taskVal),
                            static_cast<QWidget *>(ui->taskBtn), static_cast<QWidget *>(ui->taskFm),
                            static_cast<QWidget *>(ui->taskLine)})
        hidden->hide();
    const int taskHeight = ui->taskFm->sizeHint().height();
    const int formHeight = minimumHeight();
    setMinimumHeight(formHeight - taskHeight - 40);
    setMaximumHeight(formHeight - taskHeight);
    resize(minimumSize());
    slotUseStatus();
}

DataSelect::~DataSelect() = default;

TreeDialogs *DataSelect::dialogs() const
{
    static NotBuiltTreeDialogs fallback;
    return m_dialogs ? m_dialogs : &fallback;
}

void DataSelect::setStudy(Study *value)
{
    subjectsFromCriteria = false;
    applyTaskSettings = true;
    study = value;
    modeBox->clear();
    ui->levelBox->clear();
    ui->ecChk->setChecked(true);
    ui->ecChk->setEnabled(false);
    if (value) {
        visitLookupLanguage = value->currentLanguage();
        ModeLevelBoxes::fillLevels(ui->levelBox, value, ModeLevelBoxes::userLevels(value), true);
        ui->ecChk->setEnabled(ModeLevelBoxes::mayDisableEditChecks(value));
    }
    ModeLevelBoxes::fillModes(modeBox, ui->levelBox->count() == 0);
    slotClearBtn();
    modeBox->setFocus();
    ui->ecChk->setChecked(!value || value->viewModeEc());
}

void DataSelect::setTask(EdcTask *value)
{
    task = value;
}

int DataSelect::exec()
{
    noSetBuilt = true;
    criteriaEdited = false;
    setBuilt = false;
    if (task) {
        savedMode = task->currentMode();
        savedTaskType = task->taskType();
        savedLevel = task->currentLevel();
        savedEditChecks = task->currentEditChecks();
    }
    ui->okBtn->setText(tr("&Build Set"));
    modeBox->setEnabled(true);
    ui->levelBox->setEnabled(modeBox->currentText() != ModeLevelBoxes::viewName());
    ModeLevelBoxes::showTaskSettings(modeBox, ui->levelBox, ui->ecChk, study, task, applyTaskSettings);
    applyTaskSettings = false;
    return QDialog::exec();
}

void DataSelect::reject()
{
    if (task && setBuilt) {
        task->discardPending(false);
        task->setTaskType(savedTaskType);
        task->setTaskMode(savedMode);
        task->setLevel(savedLevel);
        task->setEditChecks(savedEditChecks);
    }
    QDialog::reject();
}

void DataSelect::slotCancelBtn()
{
    reject();
}

bool DataSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->criteriaLbl && event->type() == QEvent::Paint) {
        QPainter painter(ui->criteriaLbl);
        paintBoxArrowIcon(&painter, QRectF(ui->criteriaLbl->rect()), QColor(128, 128, 128, 255));
        return true;
    }
    if (watched == this) {
        if (event->type() == QEvent::Show) {
            const bool aliases = study && study->usesSubjectAlias();
            ui->pidLbl->setVisible(!aliases);
            ui->pidFm->setVisible(!aliases);
            ui->aliasLbl->setVisible(aliases);
            ui->aliasFm->setVisible(aliases);
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QLatin1String("|")) {
        QApplication::beep();
        return true;
    }
    if (event->type() == QEvent::FocusIn
        && (qobject_cast<QLineEdit *>(watched) || watched->inherits("QTextEdit")))
        editMenu->setEditor(static_cast<QWidget *>(watched));
    return QDialog::eventFilter(watched, event);
}

// ---- criteria as texts ---------------------------------------------------------------

namespace {

QString orAll(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("*") : text;
}

} // namespace

QString DataSelect::searchKind() const
{
    if (ui->useQryCk->isChecked())
        return QStringLiteral("qcs");
    if (ui->useRsnCk->isChecked())
        return QStringLiteral("reasons");
    if (ui->useProgCk->isChecked())
        return QStringLiteral("program");
    return QStringLiteral("data");
}

QString DataSelect::siteSpec() const
{
    return orAll(ui->sidVal->text().simplified());
}

QString DataSelect::subjectSpec() const
{
    return orAll(subjectsFromCriteria ? criteriaSubjects : ui->pidVal->text().simplified());
}

QString DataSelect::visitSpec() const
{
    return orAll(ui->vstVal->text().simplified());
}

QString DataSelect::plateSpec() const
{
    return orAll(ui->pltVal->text().simplified());
}

QString DataSelect::fieldSpec() const
{
    if (ui->useQryCk->isChecked() || ui->useRsnCk->isChecked())
        return orAll(ui->fldVal->text().simplified());
    return QStringLiteral("*");
}

QString DataSelect::levelSpec() const
{
    return orAll(ui->lvlVal->text().simplified());
}

QString DataSelect::creationSpec() const
{
    return orAll(ui->crtVal->text().simplified());
}

QString DataSelect::modificationSpec() const
{
    return orAll(ui->mdfVal->text().simplified());
}

QString DataSelect::resolutionSpec() const
{
    return orAll(ui->resVal->text().simplified());
}

QString DataSelect::patternSpec() const
{
    QString pattern = ui->ptnVal->text().trimmed();
    if (pattern.isEmpty())
        return pattern;
    if (!pattern.startsWith(QLatin1Char('*')))
        pattern.prepend(QLatin1Char('*'));
    if (!pattern.endsWith(QLatin1Char('*')))
        pattern.append(QLatin1Char('*'));
    return pattern == QLatin1String("*") ? QString() : pattern;
}

QString DataSelect::expressionSpec() const
{
    if (expressionPlate > 0 && ui->useRecCk->isChecked() && ui->expVal->isEnabled())
        return ui->expVal->text().trimmed();
    return QString();
}

QString DataSelect::statusText(bool reasons) const
{
    QStringList codes;
    if (!reasons && ui->lostCk->isChecked())
        codes << QStringLiteral("0");
    if (ui->finalCk->isChecked())
        codes << QStringLiteral("1");
    if (ui->incompCk->isChecked())
        codes << QStringLiteral("2");
    if (ui->pendingCk->isChecked())
        codes << QStringLiteral("3");
    const QString joined = codes.join(QLatin1Char(','));
    if (joined.isEmpty() || joined == (reasons ? QLatin1String("1,2,3") : QLatin1String("0,1,2,3")))
        return QStringLiteral("*");
    return joined;
}

QString DataSelect::statusSpec() const
{
    const QString kind = searchKind();
    if (kind == QLatin1String("qcs"))
        return orAll(qcDetail.status);
    return statusText(kind == QLatin1String("reasons"));
}

bool DataSelect::needsRebuild() const
{
    if (noSetBuilt)
        return true;
    if (!criteriaEdited)
        return false;
    const QString kind = searchKind();
    if (kind != builtKind)
        return true;
    if (kind == QLatin1String("program"))
        return ui->progVal->text().trimmed() != builtProgram;
    if ((kind == QLatin1String("qcs") || kind == QLatin1String("reasons")) && fieldSpec() != builtFields)
        return true;
    if (siteSpec() != builtSites || subjectSpec() != builtSubjects || visitSpec() != builtVisits
        || plateSpec() != builtPlates || levelSpec() != builtLevels || statusSpec() != builtStatus
        || creationSpec() != builtCreation || modificationSpec() != builtModification
        || expressionSpec() != builtExpression || patternSpec() != builtPattern)
        return true;
    if (kind != QLatin1String("qcs"))
        return false;
    return resolutionSpec() != builtResolution || ui->crtBy->text().simplified() != builtCreators
        || ui->mdfBy->text().simplified() != builtModifiers || ui->resBy->text().simplified() != builtResolvers
        || qcDetail != builtQcDetail;
}

#include "moc_dataselect.cpp"
