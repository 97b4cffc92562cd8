#include "menus/studymenu.h"

StudyMenu::StudyMenu(QObject *parent)
    : MenuSet(parent)
{
    m_popupMenu = new QMenu(parentWidget());
    buildMenus();
}

void StudyMenu::buildMenus()
{
    using E = MenuEntry<StudyMenu>;
    m_fileMenu = buildMenu<StudyMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save"), E::Separator, &StudyMenu::slotFileSave },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Print"), E::Separator, &StudyMenu::slotFilePrint },
    });
    fillMenu<StudyMenu>(this, m_fileMenu, m_fileActions, closingGroupWithoutNewStudy<StudyMenu>());
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &StudyMenu::slotStudyView);
    buildWindowMenu();
    buildHelpMenu(HelpStudyHome);
    m_popupMenu->addMenu(m_fileMenu);
    m_popupMenu->addMenu(m_viewMenu);
    hideHideList();
    // This page has no "&New Study..." entry: its View keys are set once, for good.
    setViewShortcuts(true);
}

QList<QMenu *> StudyMenu::barMenus() const
{
    return { m_fileMenu, m_viewMenu, m_windowMenu, m_helpMenu };
}

void StudyMenu::slotStudyView(QAction *id)
{
    switchView(id, -1);
}

void StudyMenu::slotFileSave()
{
    emit FileSave();
}

void StudyMenu::slotFilePrint()
{
    emit FilePrint();
}

#include "moc_studymenu.cpp"
