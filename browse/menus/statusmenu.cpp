#include "menus/statusmenu.h"

#include "base/processstate.h"

StatusMenu::StatusMenu(QObject *parent)
    : MenuSet(parent)
{
    buildMenus();
}

void StatusMenu::buildMenus()
{
    using E = MenuEntry<StatusMenu>;
    m_fileMenu = buildMenu<StatusMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save as PDF..."), E::HiddenInWeb, &StatusMenu::slotFileSave },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save Task Set..."), E::SeparatorOutsideWeb | E::HiddenInWeb,
          &MenuSet::slotFileSaveTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Print..."), E::HiddenInWeb, &StatusMenu::slotFilePrint },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Print Task Set..."), E::HiddenInWeb, &MenuSet::slotFilePrintTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Email..."), E::Separator | E::OnlyInWeb, &MenuSet::slotFileEmail },
    });
    fillMenu<StatusMenu>(this, m_fileMenu, m_fileActions, closingGroup<StatusMenu>());
    buildEditMenu();
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &StatusMenu::slotStatusView);
    buildWindowMenu();
    buildHelpMenu(HelpWithoutPageHelp);
    setTaskSetEnabled(false);
    hideHideList();
    setShortcutsActive(true);
}

QList<QMenu *> StatusMenu::barMenus() const
{
    return { m_fileMenu, m_editMenu, m_viewMenu, m_windowMenu, m_helpMenu };
}

void StatusMenu::checkViewEntry(int tabId)
{
    MenuSet::checkViewEntry(tabId == 8 && currentViewKind() ? 11 : tabId);
}

void StatusMenu::setShortcutsActive(bool on)
{
    setNewStudyShortcut(on);
    setViewShortcuts(on);
}

void StatusMenu::setSavePdfEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileSavePdf, on);
}

void StatusMenu::setPrintEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FilePrintEntry, on);
    setEntryEnabled(m_fileActions, FileEmailEntry, on);
}

void StatusMenu::setTaskSetEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileSaveTaskEntry, on);
    setEntryEnabled(m_fileActions, FilePrintTaskEntry, on);
}

void StatusMenu::slotStatusView(QAction *id)
{
    switchView(id, -1);
}

void StatusMenu::slotFileSave()
{
    emit FileSave();
}

void StatusMenu::slotFilePrint()
{
    emit FilePrint();
}

#include "moc_statusmenu.cpp"
