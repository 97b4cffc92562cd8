#include "menus/edcmenu.h"

#include "base/processstate.h"
#include "menus/batchmenu.h"
#include "menus/datamenu.h"
#include "menus/faxmenu.h"
#include "menus/historymenu.h"
#include "menus/listmenu.h"
#include "menus/patientmenu.h"
#include "menus/querymenu.h"
#include "menus/reportmenu.h"
#include "menus/rsnmenu.h"
#include "menus/statusmenu.h"
#include "menus/studymenu.h"
#include "menus/ztmenubar.h"

#include <QAction>
#include <QCursor>
#include <QToolTip>

EdcMenu::EdcMenu(QObject *parent)
    : QObject(parent)
{
    if (!parent)
        return;
    m_studyMenu = new StudyMenu(parent);
    m_patientMenu = new PatientMenu(parent);
    m_dataMenu = new DataMenu(parent);
    m_queryMenu = new QueryMenu(parent);
    m_rsnMenu = new RsnMenu(parent);
    m_faxMenu = new FaxMenu(parent);
    m_reportMenu = new ReportMenu(parent);
    m_statusMenu = new StatusMenu(parent);
    m_listMenu = new ListMenu(parent);
    m_historyMenu = new HistoryMenu(parent);
    m_batchMenu = new BatchMenu(parent);
    forwardSignals();
    linkWindowMenus();
}

// The sets belong to the main window, which deletes them.
EdcMenu::~EdcMenu() = default;

QList<MenuSet *> EdcMenu::menuSets() const
{
    if (!m_studyMenu)
        return {};
    return { m_studyMenu, m_patientMenu, m_dataMenu, m_queryMenu, m_rsnMenu, m_historyMenu,
             m_faxMenu, m_reportMenu, m_statusMenu, m_listMenu, m_batchMenu };
}

MenuSet *EdcMenu::menuSet(int tabId) const
{
    const QList<MenuSet *> sets = menuSets();
    return tabId >= 0 && tabId < sets.size() ? sets.at(tabId) : nullptr;
}

void EdcMenu::forwardSignals()
{
    const QList<MenuSet *> all = menuSets();
    const QList<MenuSet *> taskSets { m_dataMenu, m_queryMenu, m_rsnMenu, m_reportMenu, m_statusMenu, m_listMenu };
    const QList<MenuSet *> sessionSets { m_patientMenu, m_dataMenu, m_queryMenu, m_rsnMenu, m_faxMenu,
                                         m_reportMenu, m_statusMenu, m_listMenu, m_batchMenu };
    const QList<MenuSet *> pageHelpSets { m_dataMenu, m_faxMenu, m_listMenu };

    for (MenuSet *set : all) {
        connect(set, &MenuSet::FilePreference, this, &EdcMenu::FilePreference);
        connect(set, &MenuSet::ChangeContactInfo, this, &EdcMenu::ChangeContactInfo);
        connect(set, &MenuSet::WindowDockReps, this, &EdcMenu::WindowDockReps);
        connect(set, &MenuSet::WindowCloseReps, this, &EdcMenu::WindowCloseReps);
        connect(set, &MenuSet::HelpColor, this, &EdcMenu::HelpColor);
        connect(set, &MenuSet::HelpContent, this, &EdcMenu::HelpContent);
        connect(set, &MenuSet::HelpAbout, this, &EdcMenu::HelpAbout);
        connect(set, &MenuSet::HelpRole, this, &EdcMenu::HelpRole);
        connect(set, &MenuSet::HelpCertInfo, this, &EdcMenu::HelpCertInfo);
        // "Clear Cache" works from every page, the study home and history included.
        connect(set, &MenuSet::ClearCache, this, &EdcMenu::slotClearCache);
        if (set != m_faxMenu)
            connect(set, &MenuSet::HelpTask, this, &EdcMenu::HelpTask);
    }
    for (MenuSet *set : taskSets) {
        connect(set, &MenuSet::FileSaveTask, this, &EdcMenu::FileSaveTask);
        connect(set, &MenuSet::FilePrintTask, this, &EdcMenu::FilePrintTask);
    }
    for (MenuSet *set : sessionSets) {
        connect(set, &MenuSet::NewLogin, this, &EdcMenu::NewLogin);
        connect(set, &MenuSet::HelpStudy, this, &EdcMenu::HelpStudy);
    }
    for (MenuSet *set : pageHelpSets) {
        connect(set, &MenuSet::HelpPlate, this, &EdcMenu::HelpPlate);
        connect(set, &MenuSet::HelpField, this, &EdcMenu::HelpField);
    }
    connect(m_statusMenu, &MenuSet::ChangePassword, this, &EdcMenu::ChangePassword);
}

void EdcMenu::linkWindowMenus()
{
    for (MenuSet *set : menuSets()) {
        if (set == m_reportMenu)
            continue;
        connect(m_reportMenu, &ReportMenu::ToggleWindowMenuActions, set, &MenuSet::slotToggleWindowMenuActions);
        connect(set, &MenuSet::FillWindowMenu, m_reportMenu, &MenuSet::FillWindowMenu);
    }
    connect(m_reportMenu, &MenuSet::FillWindowMenu, this, &EdcMenu::FillWindowMenu);
}

void EdcMenu::buildMenuBar(int tabId)
{
    if (menuSets().size() != 11)
        return;
    MenuSet *set = menuSet(tabId);
    if (!set) {
        m_currentBar = nullptr;
        if (m_dbModeAction)
            m_dbModeAction->setVisible(false);
        return;
    }
    if (tabId == 2)
        m_dataMenu->setShortcutsActive(true);
    else if (tabId == 6)
        m_faxMenu->setShortcutsActive(true);
    else if (tabId == 10)
        m_batchMenu->setShortcutsActive(true);

    auto *bar = new ZTmenuBar(nullptr);
    set->addMenusTo(bar);
    m_currentBar = bar;
    set->MenuSet::checkViewEntry(tabId == 8 && currentViewKind() ? 11 : tabId);
    if (m_dbModeAction)
        m_dbModeAction->setVisible(tabId <= 5 || tabId == 10);
}

void EdcMenu::clearStudy()
{
    if (!m_dataMenu)
        return;
    m_dataMenu->setStudy(nullptr);
    m_faxMenu->setStudy(nullptr);
    m_queryMenu->setStudy(nullptr);
    m_listMenu->setStudy(nullptr);
    m_rsnMenu->NoteListMenu::setStudy(nullptr);
    m_reportMenu->setStudy(nullptr);
    m_statusMenu->setStudy(nullptr);
    m_batchMenu->setStudy(nullptr);
    setTaskInstructionsEnabled(false);
    setTaskSetEnabled(false);
}

void EdcMenu::setTaskInstructionsEnabled(bool on)
{
    for (MenuSet *set : menuSets()) {
        if (set != m_faxMenu)
            MenuSet::setEntryEnabled(set->helpActions(), MenuSet::HelpTaskInstructions, on);
    }
}

void EdcMenu::setTaskSetEnabled(bool on)
{
    if (!m_dataMenu)
        return;
    m_dataMenu->setTaskSetEnabled(on);
    m_queryMenu->setTaskSetEnabled(on);
    m_rsnMenu->setTaskSetEnabled(on);
    m_reportMenu->setTaskSetEnabled(on);
    m_statusMenu->setTaskSetEnabled(on);
    m_listMenu->setTaskSetEnabled(on);
}

void EdcMenu::setStudyHelpEnabled(bool on)
{
    for (MenuSet *set : menuSets()) {
        if (set != m_studyMenu && set != m_historyMenu)
            MenuSet::setEntryEnabled(set->helpActions(), MenuSet::HelpStudyHelp, on);
    }
}

void EdcMenu::setPlateHelpEnabled(bool on)
{
    for (MenuSet *set : { static_cast<MenuSet *>(m_dataMenu), static_cast<MenuSet *>(m_faxMenu),
                          static_cast<MenuSet *>(m_listMenu) }) {
        if (set)
            MenuSet::setEntryEnabled(set->helpActions(), MenuSet::HelpPlateHelp, on);
    }
}

void EdcMenu::setFieldHelpEnabled(bool on)
{
    for (MenuSet *set : { static_cast<MenuSet *>(m_dataMenu), static_cast<MenuSet *>(m_faxMenu),
                          static_cast<MenuSet *>(m_listMenu) }) {
        if (set)
            MenuSet::setEntryEnabled(set->helpActions(), MenuSet::HelpFieldHelp, on);
    }
}

void EdcMenu::setDatabaseMode(const QString &tip, const QIcon &icon)
{
    if (!m_dbModeAction)
        return;
    m_dbModeAction->setIcon(icon);
    m_dbModeAction->setToolTip(tip);
}

void EdcMenu::slotShowDBMode()
{
    if (m_dbModeAction)
        QToolTip::showText(QCursor::pos(), m_dbModeAction->toolTip());
}

void EdcMenu::slotClearCache()
{
    emit ClearCache();
}

#include "moc_edcmenu.cpp"
