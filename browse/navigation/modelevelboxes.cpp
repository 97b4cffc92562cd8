#include "navigation/modelevelboxes.h"

#include "model/study.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"
#include "widgets/ztcombobox.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>

QStringList ModeLevelBoxes::modeNames()
{
    return {QCoreApplication::translate("QCoreApplication", "View"),
            QCoreApplication::translate("QCoreApplication", "Edit"),
            QCoreApplication::translate("QCoreApplication", "Modify"),
            QCoreApplication::translate("QCoreApplication", "Validate"),
            QCoreApplication::translate("QCoreApplication", "DDE")};
}

QStringList ModeLevelBoxes::modeTips()
{
    return {QCoreApplication::translate("QCoreApplication", "Browse data and/or meta data but not modify them."),
            QCoreApplication::translate("QCoreApplication",
                                        "Edit data and/or meta data without changing\nthe level of the existing data "
                                        "or meta data."),
            QCoreApplication::translate("QCoreApplication",
                                        "Edit data and/or meta data and change their levels to the\nspecified save "
                                        "level only if data or meta data changed."),
            QCoreApplication::translate("QCoreApplication",
                                        "Edit data and/or meta data and change the level of\ndata and meta data to the "
                                        "specified save level."),
            QCoreApplication::translate("QCoreApplication",
                                        "Double Data Entry: edit data and/or meta data and change the\nlevel of data "
                                        "and meta data to the specified save level.")};
}

QString ModeLevelBoxes::viewName()
{
    return QCoreApplication::translate("QCoreApplication", "View");
}

void ModeLevelBoxes::fillModes(ZTcomboBox *box, bool viewOnly)
{
    box->clear();
    const QStringList names = modeNames();
    const QStringList tips = modeTips();
    box->addItems(viewOnly ? names.mid(0, 1) : names);
    box->setItemTips(viewOnly ? tips.mid(0, 1) : tips);
}

void ModeLevelBoxes::addLevel(QComboBox *box, const Study *study, int level)
{
    const QString label = study ? study->levelLabel(level) : QString();
    box->addItem(label.isEmpty() ? QString::number(level) : QString::number(level) + QStringLiteral(" - ") + label);
}

void ModeLevelBoxes::fillLevels(QComboBox *box, const Study *study, const QList<int> &levels, bool zeroFallback)
{
    int added = 0;
    for (int level = 1; level <= 7; ++level) {
        if (levels.contains(level)) {
            addLevel(box, study, level);
            ++added;
        }
    }
    if (zeroFallback && added == 0 && levels.contains(0))
        addLevel(box, study, 0);
}

int ModeLevelBoxes::levelOf(const QComboBox *box)
{
    if (box->count() == 0)
        return 0;
    return box->currentText().section(QStringLiteral(" - "), 0, 0).trimmed().toInt();
}

bool ModeLevelBoxes::selectLevel(QComboBox *box, int level)
{
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).section(QStringLiteral(" - "), 0, 0).trimmed().toInt() == level) {
            box->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

QList<int> ModeLevelBoxes::userLevels(const Study *study)
{
    return study && study->permissions() ? study->permissions()->allowedLevels() : QList<int>();
}

bool ModeLevelBoxes::mayDisableEditChecks(const Study *study)
{
    return study && study->permissions() && study->permissions()->mayDisableEditChecks();
}

void ModeLevelBoxes::showTaskSettings(ZTcomboBox *modeBox, QComboBox *levelBox, QAbstractButton *editChecks,
                                      const Study *study, const EdcTask *task, bool apply)
{
    if (!study || !task)
        return;
    QList<int> levels = userLevels(study);
    int mode = task->taskMode();
    const int level = task->taskLevel();
    if (apply) {
        levelBox->clear();
        if (!levels.contains(level))
            levels.append(level);
        fillLevels(levelBox, study, levels, false);
    }
    if (apply || task->modeLocked()) {
        modeBox->slotChangeTip(mode);
        mode = modeBox->currentIndex();
    }
    if (apply || task->levelLocked())
        selectLevel(levelBox, level);
    modeBox->setEnabled(!task->modeLocked());
    levelBox->setEnabled(!task->levelLocked() && mode != 0);
    if (apply)
        editChecks->setChecked(study->viewModeEc() || mode > 0);
    editChecks->setEnabled(mayDisableEditChecks(study));
}

void ModeLevelBoxes::resetToTask(ZTcomboBox *modeBox, QComboBox *levelBox, QAbstractButton *editChecks,
                                 const Study *study, const EdcTask *task)
{
    int mode = task ? task->taskMode() : 2;
    const int level = task ? task->taskLevel() : 1;
    if (!study || study->isReadOnly())
        mode = 0;
    modeBox->slotChangeTip(mode);
    editChecks->setChecked(!study || study->viewModeEc() || mode > 0);
    editChecks->setEnabled(!study || !study->permissions() || mayDisableEditChecks(study));
    selectLevel(levelBox, level);
    modeBox->setEnabled(!(task && task->modeLocked()));
    levelBox->setEnabled(mode > 0 && !(task && task->levelLocked()));
}

ZTcomboBox *ModeLevelBoxes::placeModeBox(QFrame *frame, QComboBox *levelBox, QAbstractButton *editChecks)
{
    auto *modeBox = new ZTcomboBox(frame);
    modeBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    modeBox->setFocusPolicy(Qt::StrongFocus);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(modeBox, 0, 0);
    frame->setLineWidth(0);
    modeBox->clear();
    levelBox->clear();
    levelBox->setEnabled(false);
    editChecks->setChecked(true);
    editChecks->setEnabled(false);
    return modeBox;
}
