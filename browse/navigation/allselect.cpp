#include "navigation/allselect.h"

#include "model/study.h"
#include "navigation/modelevelboxes.h"
#include "records/edctask.h"
#include "ui_allselect.h"
#include "widgets/ztcombobox.h"

#include <QGridLayout>
#include <QPushButton>

bool AllSelect::studyJustSet = false;
bool AllSelect::prepared = false;

AllSelect::AllSelect(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AllSelect>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QCoreApplication::applicationName() + tr(" - All Records"));
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    prepared = false;
    modeBox = new ZTcomboBox(ui->modeBoxFm);
    auto *grid = new QGridLayout(ui->modeBoxFm);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(modeBox, 0, 0);
    ui->modeBoxFm->setLineWidth(0);
    modeBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    modeBox->setFocusPolicy(Qt::StrongFocus);
    modeBox->clear();
    ui->levelBox->clear();
    ui->levelBox->setEnabled(false);
    ui->ecChk->setChecked(true);
    ui->ecChk->setEnabled(false);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &AllSelect::slotOkBtn);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &AllSelect::slotCancelBtn);
    connect(modeBox, &QComboBox::currentTextChanged, this, &AllSelect::slotSetLevelEnabled);
}

AllSelect::~AllSelect() = default;

void AllSelect::addLevelItem(int level)
{
    ModeLevelBoxes::addLevel(ui->levelBox, study, level);
}

void AllSelect::selectLevel(int level)
{
    ModeLevelBoxes::selectLevel(ui->levelBox, level);
}

int AllSelect::chosenLevel() const
{
    return ModeLevelBoxes::levelOf(ui->levelBox);
}

void AllSelect::fillModes(bool viewOnly)
{
    ModeLevelBoxes::fillModes(modeBox, viewOnly);
}

void AllSelect::setStudy(Study *value)
{
    study = value;
    modeBox->clear();
    ui->levelBox->clear();
    ui->ecChk->setChecked(true);
    ui->ecChk->setEnabled(false);
    prepared = false;
    studyJustSet = true;
    if (value) {
        ModeLevelBoxes::fillLevels(ui->levelBox, value, ModeLevelBoxes::userLevels(value), true);
        ui->ecChk->setEnabled(ModeLevelBoxes::mayDisableEditChecks(value));
    }
    if (ui->levelBox->count() == 0) {
        ui->levelBox->setEnabled(false);
        fillModes(true);
        modeBox->slotChangeTip(0);
        ui->ecChk->setChecked(!value || value->viewModeEc());
    } else {
        ui->levelBox->setEnabled(true);
        ui->levelBox->setCurrentIndex(0);
        fillModes(false);
        modeBox->slotChangeTip(2);
        ui->ecChk->setChecked(true);
    }
}

void AllSelect::setTask(EdcTask *value)
{
    taskSet = value;
    if (!value)
        return;
    value->clear();
    value->setTaskType(EdcTask::TaskNone);
    modeBox->slotChangeTip(value->currentMode());
    value->setTaskMode(modeBox->currentIndex());
    selectLevel(value->currentLevel());
    value->setLevel(chosenLevel());
}

void AllSelect::setModeLevel(EdcTask *task, int mode, int level, bool editChecks)
{
    if (!study || !task)
        return;
    const int taskMode = task->taskMode();
    const int taskLevel = task->taskLevel();
    const bool modeFixed = task->modeLocked();
    const bool levelFixed = task->levelLocked();
    const int shownMode = studyJustSet || modeFixed ? taskMode : mode;
    const int shownLevel = studyJustSet || levelFixed ? taskLevel : level;
    QList<int> levels = ModeLevelBoxes::userLevels(study);
    for (int extra : {taskLevel, shownLevel}) {
        if (!levels.contains(extra))
            levels.append(extra);
    }
    ui->levelBox->clear();
    ModeLevelBoxes::fillLevels(ui->levelBox, study, levels, false);
    modeBox->slotChangeTip(shownMode);
    selectLevel(shownLevel);
    modeBox->setEnabled(!modeFixed);
    ui->levelBox->setEnabled(!levelFixed && shownMode != 0);
    ui->ecChk->setChecked(editChecks);
    ui->ecChk->setEnabled(ModeLevelBoxes::mayDisableEditChecks(study));
    prepared = true;
}

void AllSelect::getModeLevel(int &mode, int &level, bool &editChecks) const
{
    mode = modeBox->currentIndex();
    level = chosenLevel();
    editChecks = ui->ecChk->isChecked();
}

int AllSelect::exec()
{
    studyJustSet = false;
    if (prepared) {
        prepared = false;
    } else if (study && taskSet) {
        QList<int> levels = ModeLevelBoxes::userLevels(study);
        if (!levels.contains(taskSet->taskLevel()))
            levels.append(taskSet->taskLevel());
        ui->levelBox->clear();
        ModeLevelBoxes::fillLevels(ui->levelBox, study, levels, false);
        modeBox->slotChangeTip(taskSet->taskMode());
        selectLevel(taskSet->taskLevel());
        modeBox->setEnabled(!taskSet->modeLocked());
        ui->levelBox->setEnabled(!taskSet->levelLocked());
        ui->ecChk->setChecked(study->viewModeEc() || modeBox->currentIndex() != 0);
        ui->ecChk->setEnabled(ModeLevelBoxes::mayDisableEditChecks(study));
    }
    return QDialog::exec();
}

void AllSelect::slotSetLevelEnabled(const QString &work_mode)
{
    if (work_mode == ModeLevelBoxes::viewName()) {
        ui->levelBox->setEnabled(false);
        ui->ecChk->setChecked(!study || study->viewModeEc());
    } else {
        ui->levelBox->setEnabled(!(taskSet && taskSet->levelLocked()));
        ui->ecChk->setChecked(true);
    }
}

void AllSelect::writeChoice()
{
    if (!taskSet)
        return;
    taskSet->clear();
    taskSet->setTaskType(EdcTask::TaskNone);
    taskSet->setTaskMode(modeBox->currentIndex());
    taskSet->setLevel(chosenLevel());
    taskSet->setEditChecks(ui->ecChk->isChecked());
}

void AllSelect::slotOkBtn()
{
    writeChoice();
    accept();
}

void AllSelect::slotCancelBtn()
{
    reject();
}

void AllSelect::acceptMode(int mode)
{
    if (ui->levelBox->count() > 0) {
        ui->levelBox->setEnabled(true);
        ui->levelBox->setCurrentIndex(0);
        if (taskSet)
            selectLevel(taskSet->taskLevel());
    }
    modeBox->slotChangeTip(mode);
    writeChoice();
    setResult(QDialog::Accepted);
}

#include "moc_allselect.cpp"
