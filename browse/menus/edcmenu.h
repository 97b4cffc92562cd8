#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QMenuBar>
#include <QPointer>

class BatchMenu;
class DataMenu;
class FaxMenu;
class HistoryMenu;
class ListMenu;
class MenuSet;
class PatientMenu;
class QAction;
class QMenu;
class QueryMenu;
class ReportMenu;
class RsnMenu;
class StatusMenu;
class StudyMenu;

// The eleven menu sets of the main window, one per tab page, made once with
// the window as their parent. For each page change it builds a fresh menu bar
// from the set of the new page; the main window installs it.
class EdcMenu : public QObject
{
    Q_OBJECT

public:
    // Without a parent only the empty object is made (it never builds a bar).
    explicit EdcMenu(QObject *parent);
    ~EdcMenu() override;

    StudyMenu *studyMenu() const { return m_studyMenu; }
    PatientMenu *patientMenu() const { return m_patientMenu; }
    DataMenu *dataMenu() const { return m_dataMenu; }
    QueryMenu *queryMenu() const { return m_queryMenu; }
    RsnMenu *rsnMenu() const { return m_rsnMenu; }
    FaxMenu *faxMenu() const { return m_faxMenu; }
    ReportMenu *reportMenu() const { return m_reportMenu; }
    StatusMenu *statusMenu() const { return m_statusMenu; }
    ListMenu *listMenu() const { return m_listMenu; }
    HistoryMenu *historyMenu() const { return m_historyMenu; }
    BatchMenu *batchMenu() const { return m_batchMenu; }
    // The set of a tab id (0..10), null for any other id.
    MenuSet *menuSet(int tabId) const;
    QList<MenuSet *> menuSets() const;

    // Builds and remembers the bar of a tab page; an id outside 0..10 means
    // no page, and no bar.
    void buildMenuBar(int tabId);
    QMenuBar *currentMenuBar() const { return m_currentBar; }
    QAction *dbModeAction() const { return m_dbModeAction; }

    // Unbinds every set from the study that closes.
    void clearStudy();
    void setTaskInstructionsEnabled(bool on);
    void setTaskSetEnabled(bool on);
    void setStudyHelpEnabled(bool on);
    void setPlateHelpEnabled(bool on);
    void setFieldHelpEnabled(bool on);
    void setDatabaseMode(const QString &tip, const QIcon &icon);

Q_SIGNALS:
    void FileSaveTask();
    void FilePrintTask();
    void FilePreference();
    void ChangePassword();
    void ChangeContactInfo();
    void ClearCache();
    void NewLogin();
    void WindowDockReps();
    void WindowCloseReps();
    void FillWindowMenu(QMenu *w);
    void HelpColor();
    void HelpContent();
    void HelpAbout();
    void HelpTask();
    void HelpRole();
    void HelpStudy();
    void HelpPlate();
    void HelpField();
    void HelpCertInfo();

public Q_SLOTS:
    void slotShowDBMode();
    void slotClearCache();

private:
    void forwardSignals();
    void linkWindowMenus();

    StudyMenu *m_studyMenu = nullptr;
    PatientMenu *m_patientMenu = nullptr;
    DataMenu *m_dataMenu = nullptr;
    QueryMenu *m_queryMenu = nullptr;
    RsnMenu *m_rsnMenu = nullptr;
    FaxMenu *m_faxMenu = nullptr;
    ReportMenu *m_reportMenu = nullptr;
    StatusMenu *m_statusMenu = nullptr;
    ListMenu *m_listMenu = nullptr;
    HistoryMenu *m_historyMenu = nullptr;
    BatchMenu *m_batchMenu = nullptr;
    // No page places a database-mode indicator; the operations that would
    // touch it leave it alone.
    QAction *m_dbModeAction = nullptr;
    QPointer<QMenuBar> m_currentBar;
};
