#pragma once

#include <QPointer>
#include <QWidget>

class MenuSet;
class Study;

// A tab page whose view is not built yet: it says which capability is
// missing, keeps the answers the main window gives it (which tabs the user
// may open, the study), and passes its menu set's page changes, study closing
// and exit on to the main window as the real page will.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    PlaceholderPage(MenuSet *menu, const QString &capability, QWidget *parent);

    // The sentence the page shows.
    QString notice() const;

    void setStudy(Study *study);
    Study *study() const;
    void setTabAllowed(int tabId, bool allowed);
    bool isTabAllowed(int tabId) const;
    // Whether the View entry of a tab id is visible in the page's menu set.
    bool isViewEntryVisible(int tabId) const;
    void setViewEntryVisible(int tabId, bool visible);

Q_SIGNALS:
    void GotoEdcTab(int tab_id);
    void CloseStudy();
    void LogoutTool();
    void RunLongJob(bool is_start);

private:
    QPointer<MenuSet> m_menu;
    QPointer<Study> m_study;
    QList<bool> m_tabAllowed;
    QString m_notice;
};
