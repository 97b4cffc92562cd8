#include "menus/historymenu.h"

HistoryMenu::HistoryMenu(QObject *parent)
    : MenuSet(parent)
{
    m_popupMenu = new QMenu(parentWidget());
    buildMenus();
}

void HistoryMenu::buildMenus()
{
    using E = MenuEntry<HistoryMenu>;
    m_fileMenu = buildMenu<HistoryMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save"), E::Separator, &HistoryMenu::slotFileSave },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Print"), E::Separator, &HistoryMenu::slotFilePrint },
    });
    fillMenu<HistoryMenu>(this, m_fileMenu, m_fileActions, closingGroupWithoutNewStudy<HistoryMenu>());
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &HistoryMenu::slotHistoryView);
    m_showMenu = buildMenu<HistoryMenu>(this, QT_TR_NOOP(" &Show "), m_showActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Last 2 Weeks"), 0, &HistoryMenu::slotShow2Weeks },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Last 30 Days"), E::Separator, &HistoryMenu::slotShow30Days },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Specify"), 0, &HistoryMenu::slotShowSpecify },
    });
    m_sessionMenu = buildMenu<HistoryMenu>(this, QT_TR_NOOP(" S&ession"), m_sessionActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "List Data Changes"), E::Separator,
          &HistoryMenu::slotSessionListData },
        { QT_TRANSLATE_NOOP("QCoreApplication", "GoTo Data Records"), 0, &HistoryMenu::slotSessionGoToData },
    });
    buildWindowMenu();
    buildHelpMenu(HelpHistory);
    for (QMenu *menu : { m_fileMenu, m_viewMenu, m_showMenu, m_sessionMenu, m_helpMenu })
        m_popupMenu->addMenu(menu);
    hideHideList();
    setViewShortcuts(true);
}

QList<QMenu *> HistoryMenu::barMenus() const
{
    return { m_fileMenu, m_viewMenu, m_showMenu, m_sessionMenu, m_windowMenu, m_helpMenu };
}

void HistoryMenu::addMenusTo(QMenuBar *bar)
{
    for (QMenu *menu : barMenus()) {
        QAction *entry = bar->addMenu(menu);
        if (menu == m_sessionMenu)
            m_sessionBarAction = entry;
    }
}

void HistoryMenu::slotHistoryView(QAction *id)
{
    switchView(id, -1);
}

void HistoryMenu::slotFileSave()
{
    emit FileSave();
}

void HistoryMenu::slotFilePrint()
{
    emit FilePrint();
}

void HistoryMenu::slotShow2Weeks()
{
    emit Show2Weeks();
}

void HistoryMenu::slotShow30Days()
{
    emit Show30Days();
}

void HistoryMenu::slotShowSpecify()
{
    emit ShowSpecify();
}

void HistoryMenu::slotSessionListData()
{
    emit SessionListData();
}

void HistoryMenu::slotSessionGoToData()
{
    emit SessionGoToData();
}

#include "moc_historymenu.cpp"
