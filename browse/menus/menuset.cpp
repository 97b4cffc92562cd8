#include "menus/menuset.h"

#include "base/processstate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "widgets/zteditmenu.h"

#include <QKeySequence>
#include <QWidget>

namespace {

// View entry → tab id, and the keys of the View entries ("" for none).
struct ViewEntryRow
{
    const char *text;
    int tabId;
    const char *keys;
};

const ViewEntryRow kViewEntries[MenuSet::ViewEntryCount] = {
    { QT_TRANSLATE_NOOP("QCoreApplication", "Dashboard"), 8, QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+1") },
    { QT_TRANSLATE_NOOP("QCoreApplication", "Info"), 0, "" },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&Image"), 6, QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+I") },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&Data"), 2, QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+D") },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&Queries"), 3, QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+U") },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&Reasons"), 4, QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+R") },
    { QT_TRANSLATE_NOOP("QCoreApplication", "R&eports"), 7, QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+E") },
    { QT_TRANSLATE_NOOP("QCoreApplication", "S&chedule"), 1, QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+Shift+S") },
    { QT_TRANSLATE_NOOP("QCoreApplication", "History"), 5, "" },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&Status"), 8, QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+S") },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&List"), 9, QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+L") },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&Batch Edits"), 10,
      QT_TRANSLATE_NOOP("QCoreApplication", "Ctrl+Shift+B") },
};

const char *const kWindowEntries[MenuSet::WindowEntryCount] = {
    QT_TRANSLATE_NOOP("QCoreApplication", "Toggle Full Window"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Dock All Report Windows"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Close All Report Windows"),
};

struct HelpEntryRow
{
    const char *text;
    void (MenuSet::*slot)();
};

const HelpEntryRow kHelpEntries[MenuSet::HelpEntryCount] = {
    { QT_TRANSLATE_NOOP("QCoreApplication", "&Topics"), &MenuSet::slotHelpContent },
    { QT_TRANSLATE_NOOP("QCoreApplication", "Certificate Info"), &MenuSet::slotHelpCertInfo },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&Color Coding"), &MenuSet::slotHelpColor },
    { QT_TRANSLATE_NOOP("QCoreApplication", "Task &Instructions"), &MenuSet::slotHelpTask },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&Show Roles"), &MenuSet::slotHelpRole },
    { QT_TRANSLATE_NOOP("QCoreApplication", "Show Command"), &MenuSet::slotHelpCmd },
    { QT_TRANSLATE_NOOP("QCoreApplication", "Study Help"), &MenuSet::slotHelpStudy },
    { QT_TRANSLATE_NOOP("QCoreApplication", "Plate Help"), &MenuSet::slotHelpPlate },
    { QT_TRANSLATE_NOOP("QCoreApplication", "Field Help"), &MenuSet::slotHelpField },
    { QT_TRANSLATE_NOOP("QCoreApplication", "&About ZTbrowse"), &MenuSet::slotHelpAbout },
};

} // namespace

MenuSet::MenuSet(QObject *parent)
    : QObject(parent), m_parentWidget(qobject_cast<QWidget *>(parent)), m_webMode(isWebMode())
{
}

MenuSet::~MenuSet() = default;

QString MenuSet::menuTitle(const char *title) const
{
    return QCoreApplication::translate(metaObject()->className(), title);
}

QString MenuSet::entryText(const char *text)
{
    return QCoreApplication::translate("QCoreApplication", text);
}

QMenu *MenuSet::makeMenu(const QString &title)
{
    auto *menu = new QMenu(title, m_parentWidget);
    menu->setAttribute(Qt::WA_MouseTracking, true);
    return menu;
}

void MenuSet::buildEditMenu()
{
    // Typed and pasted "|" are refused; pasted text gets the plain "|" check only.
    m_editMenuObject = new ZTeditMenu(m_parentWidget, true, false);
    m_editMenu = m_editMenuObject->menu();
    m_editMenu->setTitle(menuTitle(QT_TRANSLATE_NOOP("MenuSet", " &Edit ")));
    m_editMenu->setAttribute(Qt::WA_MouseTracking, true);
}

void MenuSet::fillReloadMenu()
{
    using E = MenuEntry<MenuSet>;
    fillMenu<MenuSet>(this, m_reloadMenu, m_reloadActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Lookup Tables"), 0, &MenuSet::slotFileReloadLut },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Edit &checks"), E::Separator, &MenuSet::slotFileReloadEcP },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Trace &Edit check Execution..."), 0, &MenuSet::slotFileReloadTraceEC },
    });
}

void MenuSet::detachEditMenu()
{
    if (m_editMenuObject)
        m_editMenuObject->setEditor(nullptr);
}

void MenuSet::buildViewMenu()
{
    m_viewMenu = makeMenu(menuTitle(QT_TRANSLATE_NOOP("MenuSet", " &View ")));
    for (int i = 0; i < ViewEntryCount; ++i) {
        QAction *action = m_viewMenu->addAction(entryText(kViewEntries[i].text));
        action->setCheckable(true);
        action->setData(i);
        m_viewActions.append(action);
    }
}

void MenuSet::buildWindowMenu()
{
    m_windowMenu = makeMenu(menuTitle(QT_TRANSLATE_NOOP("MenuSet", " &Window ")));
    for (int i = 0; i < WindowEntryCount; ++i) {
        QAction *action = m_windowMenu->addAction(entryText(kWindowEntries[i]));
        action->setData(i);
        action->setEnabled(false);
        m_windowActions.append(action);
    }
    m_windowMenu->addSeparator();
    m_windowActions.at(WindowToggleFull)->setVisible(false);
    connect(m_windowActions.at(WindowDock), &QAction::triggered, this, &MenuSet::WindowDockReps);
    connect(m_windowActions.at(WindowClose), &QAction::triggered, this, &MenuSet::WindowCloseReps);
}

void MenuSet::buildHelpMenu(HelpPattern pattern)
{
    QList<int> hidden;
    QList<int> disabled { HelpTaskInstructions, HelpStudyHelp, HelpPlateHelp, HelpFieldHelp };
    switch (pattern) {
    case HelpWithoutPageHelp:
        hidden = { HelpShowCommand, HelpPlateHelp, HelpFieldHelp };
        break;
    case HelpWithPageHelp:
        hidden = { HelpShowCommand };
        break;
    case HelpWithCommand:
        hidden = { HelpPlateHelp, HelpFieldHelp };
        break;
    case HelpStudyHome:
    case HelpHistory:
        // Nothing would answer these entries on these pages.
        hidden = { HelpShowCommand, HelpStudyHelp, HelpPlateHelp, HelpFieldHelp };
        disabled = pattern == HelpStudyHome ? QList<int> { HelpTaskInstructions } : QList<int> {};
        break;
    }

    m_helpMenu = makeMenu(menuTitle(QT_TRANSLATE_NOOP("MenuSet", " &Help ")));
    for (int i = 0; i < HelpEntryCount; ++i) {
        QAction *action = m_helpMenu->addAction(entryText(kHelpEntries[i].text));
        action->setData(i);
        m_helpActions.append(action);
        if (hidden.contains(i))
            action->setVisible(false);
        else
            connect(action, &QAction::triggered, this, kHelpEntries[i].slot);
        if (disabled.contains(i))
            action->setEnabled(false);
        if (i == HelpShowCommand || i == HelpFieldHelp)
            m_helpMenu->addSeparator();
    }
}

void MenuSet::addMenusTo(QMenuBar *bar)
{
    for (QMenu *menu : barMenus())
        bar->addMenu(menu);
}

void MenuSet::hideHideList()
{
    for (QAction *action : std::as_const(m_hideList))
        action->setVisible(false);
}

QKeySequence MenuSet::viewShortcut(int entry)
{
    if (entry < 0 || entry >= ViewEntryCount || !*kViewEntries[entry].keys)
        return QKeySequence();
    return QKeySequence(QCoreApplication::translate("QCoreApplication", kViewEntries[entry].keys));
}

void MenuSet::setViewShortcuts(bool on)
{
    for (int i = 0; i < m_viewActions.size(); ++i)
        m_viewActions.at(i)->setShortcut(on ? viewShortcut(i) : QKeySequence());
}

void MenuSet::setStudy(QObject *)
{
}

int MenuSet::viewEntryOfTab(int tabId)
{
    if (tabId == 11)
        return ViewDashboard;
    if (tabId == 8)
        return ViewStatus;
    for (int i = 0; i < ViewEntryCount; ++i) {
        if (kViewEntries[i].tabId == tabId && i != ViewDashboard)
            return i;
    }
    return -1;
}

void MenuSet::checkViewEntry(int tabId)
{
    const int entry = viewEntryOfTab(tabId);
    for (int i = 0; i < m_viewActions.size(); ++i)
        m_viewActions.at(i)->setChecked(i == entry);
}

bool MenuSet::isViewEntryVisible(int tabId) const
{
    const int entry = (tabId >= 0 && tabId <= 11) ? viewEntryOfTab(tabId) : -1;
    return entry >= 0 && entry < m_viewActions.size() && m_viewActions.at(entry)->isVisible();
}

void MenuSet::setViewEntryVisible(int tabId, bool visible)
{
    const int entry = (tabId >= 0 && tabId <= 11) ? viewEntryOfTab(tabId) : -1;
    if (entry >= 0 && entry < m_viewActions.size())
        m_viewActions.at(entry)->setVisible(visible);
}

void MenuSet::setEntryEnabled(const QList<QAction *> &actions, int index, bool on)
{
    if (index >= 0 && index < actions.size())
        actions.at(index)->setEnabled(on);
}

void MenuSet::setEntryVisible(const QList<QAction *> &actions, int index, bool on)
{
    if (index >= 0 && index < actions.size())
        actions.at(index)->setVisible(on);
}

void MenuSet::setEntryChecked(const QList<QAction *> &actions, int index, bool on)
{
    if (index >= 0 && index < actions.size())
        actions.at(index)->setChecked(on);
}

EdcUserPerm *MenuSet::permissionsOf(const Study *study)
{
    return study ? study->permissions() : nullptr;
}

QString MenuSet::serverVersionOf(const Study *study)
{
    DB *db = study ? study->getDB() : nullptr;
    return db ? db->getServerVersion() : QString();
}

bool MenuSet::grants(const EdcUserPerm *permissions, int tool)
{
    return permissions && permissions->grantsBrowseTool(tool);
}

bool MenuSet::isWritable(const Study *study)
{
    return study && !study->isReadOnly();
}

bool MenuSet::applySaveEntries(QMenu *saveMenu, const QList<QAction *> &saveActions, bool writable, bool &final,
                               bool &incomplete, bool &pending)
{
    if (!writable)
        final = incomplete = pending = false;
    const bool any = final || incomplete || pending;
    if (saveMenu)
        saveMenu->setEnabled(any);
    setEntryEnabled(saveActions, 0, final);
    setEntryEnabled(saveActions, 1, incomplete);
    setEntryEnabled(saveActions, 2, pending);
    return any;
}

QString MenuSet::literalMenuText(const QString &text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void MenuSet::fillMissingMenu(QMenu *menu, QStringList &codes, const Study *study)
{
    if (!menu)
        return;
    menu->clear();
    codes = study ? study->missingValueMap().keys() : QStringList();
    codes.append(tr("No Code (reset)"));
    for (int i = 0; i < codes.size(); ++i) {
        if (i == codes.size() - 1)
            menu->addSeparator();
        QAction *entry = menu->addAction(literalMenuText(codes.at(i)));
        entry->setData(i);
    }
}

QString MenuSet::missingCodeOf(const QAction *entry, const QStringList &codes)
{
    if (!entry)
        return QString();
    bool isIndex = false;
    const int index = entry->data().toInt(&isIndex);
    return isIndex && index >= 0 && index < codes.size() ? codes.at(index) : QString();
}

QAction *MenuSet::newStudyAction() const
{
    // "&New Study..." stands third from the end of the closing group.
    const int index = int(m_fileActions.size()) - 3;
    return index >= 0 ? m_fileActions.at(index) : nullptr;
}

void MenuSet::setNewStudyShortcut(bool on)
{
    if (QAction *action = newStudyAction())
        action->setShortcut(on ? QKeySequence(QCoreApplication::translate(metaObject()->className(), "Ctrl+N"))
                               : QKeySequence());
}

void MenuSet::setReloadVisible(bool visible)
{
    if (!m_fileMenu || !m_reloadMenu)
        return;
    for (QAction *action : m_fileMenu->actions()) {
        if (action == m_reloadMenu->menuAction()) {
            action->setVisible(visible);
        } else if (action->isSeparator()) {
            action->setVisible(visible);
            return;
        }
    }
}

void MenuSet::switchView(QAction *id, int ownIndex)
{
    if (!id)
        return;
    const int index = m_viewActions.indexOf(id);
    if (ownIndex >= 0 && ignoresEntries()) {
        id->setChecked(index == ownIndex);
        return;
    }
    if (index < 0)
        return;
    for (int i = 0; i < m_viewActions.size(); ++i)
        m_viewActions.at(i)->setChecked(i == index);
    setCurrentViewKind(false);
    if (index == ViewDashboard)
        setCurrentViewKind(true);
    emit GotoEdcTab(kViewEntries[index].tabId);
}

void MenuSet::slotToggleWindowMenuActions(bool setOn)
{
    for (QAction *action : std::as_const(m_windowActions))
        action->setEnabled(setOn);
    emit FillWindowMenu(m_windowMenu);
}

void MenuSet::slotFileReloadLut()
{
    if (!ignoresEntries())
        emit FileReloadLut();
}

void MenuSet::slotFileReloadEcP()
{
    if (!ignoresEntries())
        emit FileReloadEc(false);
}

void MenuSet::slotFileReloadEcT()
{
    if (!ignoresEntries())
        emit FileReloadEc(true);
}

void MenuSet::slotFileReloadTraceEC()
{
    if (!ignoresEntries())
        emit FileReloadTraceEC();
}

void MenuSet::slotFileSaveTask()
{
    if (!ignoresEntries())
        emit FileSaveTask();
}

void MenuSet::slotFilePrintTask()
{
    if (!ignoresEntries())
        emit FilePrintTask();
}

void MenuSet::slotFileEmail()
{
    if (!ignoresEntries())
        emit FileEmail();
}

void MenuSet::slotFilePreference()
{
    if (!ignoresEntries())
        emit FilePreference();
}

void MenuSet::slotChangeContactInfo()
{
    if (!ignoresEntries())
        emit ChangeContactInfo();
}

void MenuSet::slotClearCache()
{
    if (!ignoresEntries())
        emit ClearCache();
}

void MenuSet::slotNewLogin()
{
    emit NewLogin();
}

void MenuSet::slotCloseStudy()
{
    if (!ignoresEntries())
        emit CloseStudy();
}

void MenuSet::slotLogoutTool()
{
    emit LogoutTool();
}

void MenuSet::slotHelpContent()
{
    emit HelpContent();
}

void MenuSet::slotHelpCertInfo()
{
    emit HelpCertInfo();
}

void MenuSet::slotHelpColor()
{
    emit HelpColor();
}

void MenuSet::slotHelpTask()
{
    emit HelpTask();
}

void MenuSet::slotHelpRole()
{
    emit HelpRole();
}

void MenuSet::slotHelpCmd()
{
    emit HelpCmd();
}

void MenuSet::slotHelpStudy()
{
    emit HelpStudy();
}

void MenuSet::slotHelpPlate()
{
    emit HelpPlate();
}

void MenuSet::slotHelpField()
{
    emit HelpField();
}

void MenuSet::slotHelpAbout()
{
    emit HelpAbout();
}

#include "moc_menuset.cpp"
