#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class EdcTask;
class QPushButton;
class TreeDialogs;
class Study;
class ZTcomboBox;

namespace Ui {
class DrfSelect;
}

// The record set made from a data retrieval file, local or on the study server:
// the file is chosen and checked, its description shown, and on OK the task set
// reads its keys and takes the mode, save level and edit-check switch chosen.
class DrfSelect : public QDialog
{
    Q_OBJECT

public:
    explicit DrfSelect(QWidget *parent = nullptr);
    ~DrfSelect() override;

    void setStudy(Study *study, const QString &directory);
    void setTask(EdcTask *task);
    void setDialogs(TreeDialogs *dialogs) { m_dialogs = dialogs; }
    QString drfDirectory() const { return m_drfDirectory; }
    void setDrfDirectory(const QString &directory) { m_drfDirectory = directory; }
    ZTcomboBox *modeCombo() const { return modeBox; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotOkBtn();
    void slotClearBtn();
    void slotCancelBtn();
    void slotSetLevelEnabled(const QString &mode);
    void slotChooseFile();
    void slotEnterFile();
    void slotSelectMode();
    int exec() override;

private:
    void checkLocalFile();
    void tellFault(const QString &text);

    std::unique_ptr<Ui::DrfSelect> ui;
    QPointer<Study> study;
    QPointer<EdcTask> task;
    TreeDialogs *m_dialogs = nullptr;
    ZTcomboBox *modeBox = nullptr;
    QString m_drfDirectory;
    QString drfPath;
    bool serverListStale = true;
    QPushButton *okButton = nullptr;
    QPushButton *resetButton = nullptr;
    QPushButton *cancelButton = nullptr;

    static bool drfApplyTaskSettings;
};
