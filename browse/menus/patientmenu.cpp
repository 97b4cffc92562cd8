#include "menus/patientmenu.h"

PatientMenu::PatientMenu(QObject *parent)
    : MenuSet(parent)
{
    m_popupMenu = new QMenu(parentWidget());
    buildMenus();
}

void PatientMenu::buildMenus()
{
    using E = MenuEntry<PatientMenu>;
    m_fileMenu = buildMenu<PatientMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save as Excel..."), E::HiddenInWeb, &PatientMenu::slotFileSave },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Email..."), E::Separator | E::OnlyInWeb, &MenuSet::slotFileEmail },
    });
    fillMenu<PatientMenu>(this, m_fileMenu, m_fileActions, closingGroup<PatientMenu>());
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &PatientMenu::slotPatientView);
    buildWindowMenu();
    buildHelpMenu(HelpWithoutPageHelp);
    for (QMenu *menu : { m_fileMenu, m_viewMenu, m_helpMenu })
        m_popupMenu->addMenu(menu);
    hideHideList();
    setShortcutsActive(true);
}

QList<QMenu *> PatientMenu::barMenus() const
{
    return { m_fileMenu, m_viewMenu, m_windowMenu, m_helpMenu };
}

void PatientMenu::setShortcutsActive(bool on)
{
    setNewStudyShortcut(on);
    setViewShortcuts(on);
}

void PatientMenu::setExportEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileSaveExcel, on);
    setEntryEnabled(m_fileActions, FileEmailEntry, on);
}

void PatientMenu::slotPatientView(QAction *id)
{
    switchView(id, -1);
}

void PatientMenu::slotFileSave()
{
    emit FileSave();
}

#include "moc_patientmenu.cpp"
