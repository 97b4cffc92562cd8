#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class EdcTask;
class QAbstractButton;
class QComboBox;
class QFrame;
class Study;
class ZTcomboBox;

// The mode and save-level boxes that the selection dialogs share: the five work
// modes with their tool tips ("View" alone for a user without save levels), and
// levels listed as "N" or "N - " and the study's label, read back as the number
// before " - ".
class ModeLevelBoxes
{
    Q_DECLARE_TR_FUNCTIONS(ModeLevelBoxes)

public:
    static QStringList modeNames();
    static QStringList modeTips();
    static QString viewName();
    static void fillModes(ZTcomboBox *box, bool viewOnly);
    // The mode box made into the dialog's frame for it, with the level box and the
    // edit-check switch empty and disabled until a study and task set fill them.
    static ZTcomboBox *placeModeBox(QFrame *frame, QComboBox *levelBox, QAbstractButton *editChecks);
    static void addLevel(QComboBox *box, const Study *study, int level);
    // Levels 1 to 7 among the given ones, in order; with zeroFallback, level 0
    // when none of them was listed and 0 is among them.
    static void fillLevels(QComboBox *box, const Study *study, const QList<int> &levels, bool zeroFallback);
    static int levelOf(const QComboBox *box);
    // Makes current the first item whose number is the level; false when none.
    static bool selectLevel(QComboBox *box, int level);
    static QList<int> userLevels(const Study *study);
    static bool mayDisableEditChecks(const Study *study);
    // Before a selection dialog opens: the boxes and the edit-check switch show the
    // task set's mode, level and switch when asked to (the first time, or after the
    // set changed), or when the task set locks them; what the set locks is disabled.
    static void showTaskSettings(ZTcomboBox *modeBox, QComboBox *levelBox, QAbstractButton *editChecks,
                                 const Study *study, const EdcTask *task, bool apply);
    // A cleared selection dialog: the task set's mode (view only for a read-only
    // study), level and the edit-check switch that goes with the mode.
    static void resetToTask(ZTcomboBox *modeBox, QComboBox *levelBox, QAbstractButton *editChecks,
                            const Study *study, const EdcTask *task);
};
