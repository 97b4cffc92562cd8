#pragma once

#include "ui_tabform.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class BatchEditForm;
class DataForm;
class EdcMenu;
class FaxForm;
class HistoryForm;
class LoginForm;
class ListForm;
class PatientForm;
class QLabel;
class QueryForm;
class ReportForm;
class RsnForm;
class StatusForm;
class StudyForm;

// The view container of the main window after login: a painted bar of tab
// labels over a stack of the eleven tab pages. A click on a label only asks
// for the tab (OpenEdcTab); the main window decides and then shows it with
// setCurrentTab.
class TabForm : public QWidget, public Ui::TabForm
{
    Q_OBJECT

public:
    enum { PageCount = 11 };

    TabForm(EdcMenu *menus, QWidget *parent);
    ~TabForm() override;

    // Shows a page (ids 0..10); any other id is ignored.
    void setCurrentTab(int tabId);
    int currentTab() const;
    QWidget *page(int tabId) const;
    // Shows or hides the label of a tab id (11 is "Dashboard"); 0 and 5 have none.
    void setTabVisible(int tabId, bool visible);
    void setTabBarVisible(bool visible);
    // The label drawn as current (underlined).
    QLabel *currentLabel() const { return m_currentLabel; }
    // The label of a tab id, null for ids without one.
    QLabel *tabLabel(int tabId) const;
    // Closes the open media and deletes their temporary files.
    void closeMedia();
    // The window whose connection the padlock at the right of the bar shows.
    void setLoginForm(LoginForm *login);

    StudyForm *studyPage() const { return m_studyPage; }
    PatientForm *subjectPage() const { return m_subjectPage; }
    DataForm *dataPage() const { return m_dataPage; }
    QueryForm *queryPage() const { return m_queryPage; }
    RsnForm *reasonPage() const { return m_reasonPage; }
    HistoryForm *historyPage() const { return m_historyPage; }
    FaxForm *imagePage() const { return m_imagePage; }
    ReportForm *reportPage() const { return m_reportPage; }
    StatusForm *statusPage() const { return m_statusPage; }
    ListForm *listPage() const { return m_listPage; }
    BatchEditForm *batchPage() const { return m_batchPage; }

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void OpenEdcTab(int tab_id);

public Q_SLOTS:
    void slotAboutToChange(int index);

private:
    void paintBarEnds();
    void paintUnderline(QLabel *label);
    bool filterSecurityIndicator(QEvent *event);
    // The tab id a label asks for, -1 for none.
    int tabOfLabel(const QObject *label) const;

    EdcMenu *m_menus = nullptr;
    StudyForm *m_studyPage = nullptr;
    PatientForm *m_subjectPage = nullptr;
    DataForm *m_dataPage = nullptr;
    QueryForm *m_queryPage = nullptr;
    RsnForm *m_reasonPage = nullptr;
    FaxForm *m_imagePage = nullptr;
    ReportForm *m_reportPage = nullptr;
    StatusForm *m_statusPage = nullptr;
    ListForm *m_listPage = nullptr;
    BatchEditForm *m_batchPage = nullptr;
    HistoryForm *m_historyPage = nullptr;
    QLabel *m_currentLabel = nullptr;
    QList<QLabel *> m_labels;
    QPointer<LoginForm> m_login;
    bool m_padlockHover = false;
};
