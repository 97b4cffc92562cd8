#pragma once

#include "menus/menuset.h"

// The menus of the session history page (tab 5).
class HistoryMenu : public MenuSet
{
    Q_OBJECT

public:
    explicit HistoryMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    void addMenusTo(QMenuBar *bar) override;
    QMenu *popupMenu() const { return m_popupMenu; }
    QMenu *showMenu() const { return m_showMenu; }
    QMenu *sessionMenu() const { return m_sessionMenu; }
    QAction *sessionBarAction() const { return m_sessionBarAction; }

Q_SIGNALS:
    void FileSave();
    void FilePrint();
    void Show2Weeks();
    void Show30Days();
    void ShowSpecify();
    void SessionListData();
    void SessionGoToData();

public Q_SLOTS:
    void slotHistoryView(QAction *id);
    void slotFileSave();
    void slotFilePrint();
    void slotShow2Weeks();
    void slotShow30Days();
    void slotShowSpecify();
    void slotSessionListData();
    void slotSessionGoToData();

private:
    void buildMenus();

    QPointer<QAction> m_sessionBarAction;
    QMenu *m_showMenu = nullptr;
    QList<QAction *> m_showActions;
    QMenu *m_sessionMenu = nullptr;
    QList<QAction *> m_sessionActions;
    QMenu *m_popupMenu = nullptr;
};
