#pragma once

#include "menus/menuset.h"

// The menus of the database status page and dashboard (tab 8).
class StatusMenu : public MenuSet
{
    Q_OBJECT

public:
    enum FileEntry { FileSavePdf, FileSaveTaskEntry, FilePrintEntry, FilePrintTaskEntry, FileEmailEntry };

    explicit StatusMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    // Tab 8 checks "Dashboard" while the dashboard is shown, else "&Status".
    void checkViewEntry(int tabId) override;
    QMenu *editMenu() const { return m_editMenu; }
    ZTeditMenu *editMenuObject() const { return m_editMenuObject; }
    QAction *printAction() const { return m_fileActions.value(FilePrintEntry); }

    void setStudy(QObject *study) override { m_study = study; }
    void setShortcutsActive(bool on);
    void setSavePdfEnabled(bool on);
    void setPrintEnabled(bool on);
    void setTaskSetEnabled(bool on);

Q_SIGNALS:
    void FileSave();
    void FilePrint();

public Q_SLOTS:
    void slotStatusView(QAction *id);
    void slotFileSave();
    void slotFilePrint();

private:
    void buildMenus();

    QPointer<QObject> m_study;
};
