#include "menus/rsnmenu.h"

RsnMenu::RsnMenu(QObject *parent)
    : NoteListMenu(parent)
{
    buildMenus();
}

void RsnMenu::buildMenus()
{
    using E = MenuEntry<RsnMenu>;
    buildFileMenu();
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &RsnMenu::slotRsnView);

    fillDayTexts();
    m_showMode = RsnShowAll;
    m_showMenu = buildMenu<RsnMenu>(this, QT_TR_NOOP(" &Show "), m_showActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Task Reasons"), E::Separator | E::Checkable },
        { QT_TRANSLATE_NOOP("QCoreApplication", "A&ll Reasons"), E::Separator | E::Checkable, &RsnMenu::slotShowAllRsn },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Approved Reasons"), E::Checkable, &RsnMenu::slotShowApproved },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Rejected Reasons"), E::Checkable, &RsnMenu::slotShowRejected },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Pending Reasons"), E::Separator | E::Checkable,
          &RsnMenu::slotShowPending },
    });
    // Where the queries page has its two day submenus: bare placeholders, so
    // that the indexes of both Show lists agree.
    for (int i = 0; i < 2; ++i) {
        auto *placeholder = new QAction(this);
        placeholder->setVisible(false);
        m_showActions.append(placeholder);
    }
    fillMenu<RsnMenu>(this, m_showMenu, m_showActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Search Reasons..."), 0, &RsnMenu::slotFindRsn },
    });
    connect(m_showActions.at(ShowTask), &QAction::triggered, this, &NoteListMenu::slotShowSelected);
    connect(m_showMenu, &QMenu::aboutToShow, this, &RsnMenu::slotAboutToShow);

    m_reasonMenu = buildMenu<RsnMenu>(this, QT_TR_NOOP(" &Reason "), m_reasonActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&GoTo Data Field"), 0, &RsnMenu::slotRsnGoToField },
    });

    buildWindowMenu();
    buildHelpMenu(HelpWithoutPageHelp);
    setTaskSetEnabled(false);
    for (QMenu *menu : { m_fileMenu, m_viewMenu, m_showMenu, m_reasonMenu, m_helpMenu })
        m_popupMenu->addMenu(menu);
    hideHideList();
    setShortcutsActive(true);
}

QList<QMenu *> RsnMenu::barMenus() const
{
    return { m_fileMenu, m_viewMenu, m_showMenu, m_reasonMenu, m_windowMenu, m_helpMenu };
}

void RsnMenu::addMenusTo(QMenuBar *bar)
{
    for (QMenu *menu : barMenus()) {
        QAction *entry = bar->addMenu(menu);
        if (menu == m_showMenu)
            m_showBarAction = entry;
    }
}

int RsnMenu::showIndex() const
{
    if (m_showMode >= olderBase())
        return ShowOlder;
    if (m_showMode >= recentBase())
        return ShowRecent;
    return m_showMode;
}

void RsnMenu::setShowMode(int mode)
{
    storeShowMode(mode, mode >= RsnShowAll && mode <= RsnShowPending, RsnShowAll);
}

void RsnMenu::setSearchEnabled(bool on)
{
    setEntryEnabled(m_showActions, ShowSearch, on);
}

void RsnMenu::setQueryEntriesEnabled(bool on)
{
    for (QAction *entry : std::as_const(m_reasonActions))
        entry->setEnabled(on);
}

void RsnMenu::slotRsnView(QAction *id)
{
    switchView(id, -1);
}

void RsnMenu::showBy(int mode)
{
    m_showMode = mode;
    emit ShowRsn(EDC_RsnShowMenu(mode));
}

void RsnMenu::slotShowAllRsn()
{
    showBy(RsnShowAll);
}

void RsnMenu::slotShowApproved()
{
    showBy(RsnShowApproved);
}

void RsnMenu::slotShowRejected()
{
    showBy(RsnShowRejected);
}

void RsnMenu::slotShowPending()
{
    showBy(RsnShowPending);
}

void RsnMenu::slotShowCreatedLess(QAction *id)
{
    const int index = indexOfEntry(id, m_recentActions);
    if (index < 0)
        return;
    id->setChecked(true);
    m_showMode = recentBase() + index;
    emit ShowRsn(RsnShowModifiedRecently);
}

void RsnMenu::slotShowCreatedMore(QAction *id)
{
    const int index = indexOfEntry(id, m_olderActions);
    if (index < 0)
        return;
    id->setChecked(true);
    m_showMode = olderBase() + index;
    emit ShowRsn(RsnShowModifiedLongAgo);
}

void RsnMenu::slotAboutToShow()
{
    checkShowEntries({ ShowRecent, ShowOlder }, m_recentActions, m_olderActions);
}

void RsnMenu::slotFindRsn()
{
    emit FindRsn();
}

void RsnMenu::slotRsnGoToField()
{
    emit RsnGoToField();
}

#include "moc_rsnmenu.cpp"
