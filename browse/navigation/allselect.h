#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class EdcTask;
class Study;
class ZTcomboBox;

namespace Ui {
class AllSelect;
}

// The work mode, save level and edit-check switch for the record set of all
// records (and, as a temporary instance, for "Change Mode & Level"). OK writes
// the choice into the task set; retrieving the records is the tree's business.
class AllSelect : public QDialog
{
    Q_OBJECT

public:
    explicit AllSelect(QWidget *parent = nullptr);
    ~AllSelect() override;

    void setStudy(Study *study);
    void setTask(EdcTask *task);
    void setModeLevel(EdcTask *task, int mode, int level, bool editChecks);
    void getModeLevel(int &mode, int &level, bool &editChecks) const;
    // Applies a mode to the task set without showing the dialog, then accepts it.
    void acceptMode(int mode);
    ZTcomboBox *modeCombo() const { return modeBox; }

public slots:
    int exec() override;
    void slotOkBtn();
    void slotCancelBtn();
    void slotSetLevelEnabled(const QString &work_mode);

private:
    void addLevelItem(int level);
    void selectLevel(int level);
    int chosenLevel() const;
    void fillModes(bool viewOnly);
    void writeChoice();

    std::unique_ptr<Ui::AllSelect> ui;
    QPointer<Study> study;
    QPointer<EdcTask> taskSet;
    ZTcomboBox *modeBox = nullptr;

    static bool studyJustSet;
    static bool prepared;
};
