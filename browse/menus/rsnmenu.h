#pragma once

#include "menus/notelistmenu.h"
#include "menus/showmodes.h"

// The menus of the reasons page (tab 4).
class RsnMenu : public NoteListMenu
{
    Q_OBJECT

public:
    enum ShowEntry { ShowTask, ShowAll, ShowApproved, ShowRejected, ShowPending, ShowRecent, ShowOlder, ShowSearch };

    explicit RsnMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    void addMenusTo(QMenuBar *bar) override;
    QAction *showBarAction() const { return m_showBarAction; }
    QMenu *reasonMenu() const { return m_reasonMenu; }
    const QList<QAction *> &reasonActions() const { return m_reasonActions; }

    int showIndex() const;
    void setShowMode(int mode);
    void setSearchEnabled(bool on);
    void setQueryEntriesEnabled(bool on);

Q_SIGNALS:
    void ShowRsn(EDC_RsnShowMenu mode);
    void FindRsn();
    void RsnGoToField();

public Q_SLOTS:
    void slotRsnView(QAction *id);
    void slotShowAllRsn();
    void slotShowApproved();
    void slotShowRejected();
    void slotShowPending();
    void slotShowCreatedLess(QAction *id);
    void slotShowCreatedMore(QAction *id);
    void slotAboutToShow();
    void slotFindRsn();
    void slotRsnGoToField();

private:
    void buildMenus();
    void showBy(int mode);

    QPointer<QAction> m_showBarAction;
    QMenu *m_reasonMenu = nullptr;
    QList<QAction *> m_reasonActions;
    // The reasons page has no day submenus; these stay empty.
    QList<QAction *> m_recentActions;
    QList<QAction *> m_olderActions;
};
