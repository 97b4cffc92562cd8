#include "navigation/drfselect.h"

#include "base/processstate.h"
#include "model/study.h"
#include "navigation/modelevelboxes.h"
#include "navigation/treedialogs.h"
#include "records/drffile.h"
#include "records/edctask.h"
#include "ui_drfselect.h"
#include "widgets/filedialogs.h"
#include "widgets/mesgform.h"
#include "widgets/ztcombobox.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardPaths>

bool DrfSelect::drfApplyTaskSettings = true;

DrfSelect::DrfSelect(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DrfSelect>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QCoreApplication::applicationName() + tr(" - Select by Data Retrieval File"));
    okButton = ui->buttonBox->button(QDialogButtonBox::Ok);
    resetButton = ui->buttonBox->button(QDialogButtonBox::Reset);
    cancelButton = ui->buttonBox->button(QDialogButtonBox::Cancel);
    okButton->setText(tr("&OK"));
    resetButton->setText(tr("&Reset"));
    cancelButton->setText(tr("&Cancel"));
    serverListStale = true;
    drfApplyTaskSettings = true;
    modeBox = ModeLevelBoxes::placeModeBox(ui->modeBoxFm, ui->levelBox, ui->ecChk);
    okButton->setEnabled(false);
    connect(okButton, &QPushButton::clicked, this, &DrfSelect::slotOkBtn);
    connect(resetButton, &QPushButton::clicked, this, &DrfSelect::slotClearBtn);
    connect(cancelButton, &QPushButton::clicked, this, &DrfSelect::slotCancelBtn);
    connect(modeBox, &QComboBox::currentTextChanged, this, &DrfSelect::slotSetLevelEnabled);
    connect(ui->localCk, &QRadioButton::toggled, this, &DrfSelect::slotSelectMode);
    connect(ui->selectBtn, &QToolButton::clicked, this, &DrfSelect::slotChooseFile);
    connect(ui->selectFile, &QLineEdit::textChanged, this, &DrfSelect::slotEnterFile);
    ui->selectFile->installEventFilter(this);
    resize(450, 400);
    if (isWebMode()) {
        ui->serverCk->setChecked(true);
        ui->localCk->setEnabled(false);
    }
}

DrfSelect::~DrfSelect() = default;

void DrfSelect::setStudy(Study *value, const QString &directory)
{
    study = value;
    modeBox->clear();
    ui->levelBox->clear();
    m_drfDirectory = directory;
    ui->ecChk->setChecked(true);
    ui->ecChk->setEnabled(false);
    drfApplyTaskSettings = true;
    if (value) {
        ModeLevelBoxes::fillLevels(ui->levelBox, value, ModeLevelBoxes::userLevels(value), true);
        ui->ecChk->setEnabled(ModeLevelBoxes::mayDisableEditChecks(value));
    }
    if (ui->levelBox->count() == 0) {
        ModeLevelBoxes::fillModes(modeBox, true);
    } else {
        ui->levelBox->setCurrentIndex(0);
        ModeLevelBoxes::fillModes(modeBox, false);
    }
    modeBox->slotChangeTip(0);
    ui->ecChk->setChecked(!value || value->viewModeEc());
}

void DrfSelect::setTask(EdcTask *value)
{
    task = value;
}

int DrfSelect::exec()
{
    serverListStale = true;
    ModeLevelBoxes::showTaskSettings(modeBox, ui->levelBox, ui->ecChk, study, task, drfApplyTaskSettings);
    drfApplyTaskSettings = false;
    return QDialog::exec();
}

bool DrfSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->selectFile && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter)
            checkLocalFile();
    }
    return QDialog::eventFilter(watched, event);
}

void DrfSelect::tellFault(const QString &text)
{
    MesgForm form(this);
    form.setWindowTitle(windowTitle());
    form.setMessage(text, true);
    form.setIconType(2);
    form.setMinimumSize(form.sizeHint() + QSize(20, 10));
    form.exec();
}

void DrfSelect::checkLocalFile()
{
    ui->fileVal->clear();
    ui->descVal->clear();
    drfPath = ui->selectFile->text().simplified();
    if (drfPath.isEmpty())
        return;
    QString description;
    const DrfFile::Check check = DrfFile::check(drfPath, &description);
    const QFileInfo info(drfPath);
    if (check != DrfFile::Missing) {
        m_drfDirectory = info.absolutePath();
        ui->fileVal->setText(info.fileName());
    }
    ui->descVal->setText(description);
    switch (check) {
    case DrfFile::Valid:
        okButton->setEnabled(true);
        okButton->setFocus();
        return;
    case DrfFile::Missing:
        tellFault(tr("File '%1' does not exist.").arg(drfPath));
        return;
    case DrfFile::Unreadable:
        tellFault(tr("Unable to open file '%1'").arg(info.fileName()));
        return;
    case DrfFile::NotRetrievalFile:
        tellFault(tr("'%1' is not a valid Data Retrieval File.").arg(info.fileName()));
        return;
    }
}

void DrfSelect::slotChooseFile()
{
    if (ui->localCk->isChecked()) {
        if (m_drfDirectory.isEmpty())
            m_drfDirectory = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        const QString path = askOpenFileName(this, windowTitle(), m_drfDirectory,
                                             tr("DRF File (*.drf)\nAll Files (*)"));
        if (path.isEmpty())
            return;
        ui->selectFile->setText(path);
        checkLocalFile();
        return;
    }
    if (!task)
        return;
    if (serverListStale) {
        if (!task->fetchDrfList())
            return;
        serverListStale = false;
    }
    drfPath.clear();
    QString name;
    QString info;
    if (!m_dialogs || !m_dialogs->chooseServerRetrievalFile(task->drfFiles(), &name, &info))
        return;
    drfPath = name;
    ui->fileVal->setText(name);
    ui->descVal->setText(info);
    okButton->setEnabled(!name.isEmpty());
}

void DrfSelect::slotEnterFile()
{
    ui->fileVal->clear();
    ui->descVal->clear();
    okButton->setEnabled(false);
}

void DrfSelect::slotSelectMode()
{
    ui->fileVal->clear();
    ui->descVal->clear();
    ui->selectFile->clear();
    okButton->setEnabled(false);
    ui->selectFile->setEnabled(ui->localCk->isChecked());
}

void DrfSelect::slotSetLevelEnabled(const QString &mode)
{
    if (mode == ModeLevelBoxes::viewName()) {
        ui->ecChk->setChecked(!study || study->viewModeEc());
        ui->levelBox->setEnabled(false);
    } else {
        ui->ecChk->setChecked(true);
        ui->levelBox->setEnabled(!(task && task->levelLocked()));
    }
}

void DrfSelect::slotClearBtn()
{
    ModeLevelBoxes::resetToTask(modeBox, ui->levelBox, ui->ecChk, study, task);
    if (isWebMode()) {
        ui->serverCk->setChecked(true);
        ui->localCk->setChecked(false);
        ui->localCk->setEnabled(false);
    } else {
        ui->localCk->setEnabled(true);
        ui->localCk->setChecked(true);
    }
    okButton->setEnabled(false);
    ui->fileVal->clear();
    ui->descVal->clear();
    ui->selectFile->clear();
    ui->selectFile->setFocus();
}

void DrfSelect::slotCancelBtn()
{
    reject();
}

void DrfSelect::slotOkBtn()
{
    if (!task) {
        accept();
        return;
    }
    QString description = ui->descVal->text();
    description.replace(QLatin1Char('\n'), QStringLiteral("\n   "));
    description = description.isEmpty() ? tr("(none)") : QStringLiteral("\n   ") + description;
    bool found = false;
    if (ui->localCk->isChecked()) {
        task->setPendingSpec(drfPath + tr(" (local computer)|") + description + QLatin1Char('\n'));
        found = task->selectByDrfFile(drfPath);
    } else {
        task->setPendingSpec(drfPath + tr(" (study server)|") + description + QLatin1Char('\n'));
        found = task->selectByServerDrf(drfPath);
    }
    if (!found)
        return;
    task->setTaskType(EdcTask::TaskByDrf);
    task->showInstructions();
    task->setTaskMode(modeBox->currentIndex());
    task->setLevel(ModeLevelBoxes::levelOf(ui->levelBox));
    task->setEditChecks(ui->ecChk->isChecked());
    accept();
}

#include "moc_drfselect.cpp"
