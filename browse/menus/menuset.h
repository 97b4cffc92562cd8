#pragma once

#include "menus/menuentry.h"

#include <QAction>
#include <QCoreApplication>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>

#include <initializer_list>

class EdcUserPerm;
class Study;
class ZTeditMenu;

// What the eleven menu sets of the main window have in common: the parent
// window their menus belong to, the View, Window and Help menus with the same
// entries in every set, the closing group of the File menu, and the signals
// through which entries reach the views and the main window. Views and slots
// reach entries only through the action lists, by index, never by their text.
class MenuSet : public QObject
{
    Q_OBJECT

public:
    // Indexes of the View entries.
    enum ViewEntry {
        ViewDashboard, ViewInfo, ViewImage, ViewData, ViewQueries, ViewReasons,
        ViewReports, ViewSchedule, ViewHistory, ViewStatus, ViewList, ViewBatch, ViewEntryCount
    };
    // Indexes of the Help entries.
    enum HelpEntry {
        HelpTopics, HelpCertificate, HelpColorCoding, HelpTaskInstructions, HelpShowRoles,
        HelpShowCommand, HelpStudyHelp, HelpPlateHelp, HelpFieldHelp, HelpAboutEntry, HelpEntryCount
    };
    // Indexes of the Window entries.
    enum WindowEntry { WindowToggleFull, WindowDock, WindowClose, WindowEntryCount };

    explicit MenuSet(QObject *parent);
    ~MenuSet() override;

    // The window that owns the set's menus (the set's parent).
    QWidget *parentWidget() const { return m_parentWidget; }

    // The menus the menu bar shows for the set's view, in bar order.
    virtual QList<QMenu *> barMenus() const = 0;
    // Adds them to a new bar; a set that keeps bar entries of its own takes them here.
    virtual void addMenusTo(QMenuBar *bar);

    // Binds the set to the study its view was given (null unbinds); sets whose
    // entries follow the study recompute them.
    virtual void setStudy(QObject *study);

    // Checks the View entry of a tab id (0..10) and unchecks the others.
    virtual void checkViewEntry(int tabId);
    // ids 0..11; 11 is "Dashboard". Any other id is not visible.
    bool isViewEntryVisible(int tabId) const;
    void setViewEntryVisible(int tabId, bool visible);
    // The View entry index of a tab id, -1 for none.
    static int viewEntryOfTab(int tabId);

    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *viewMenu() const { return m_viewMenu; }
    QMenu *windowMenu() const { return m_windowMenu; }
    QMenu *helpMenu() const { return m_helpMenu; }
    const QList<QAction *> &fileActions() const { return m_fileActions; }
    const QList<QAction *> &viewActions() const { return m_viewActions; }
    const QList<QAction *> &windowActions() const { return m_windowActions; }
    const QList<QAction *> &helpActions() const { return m_helpActions; }
    QMenu *reloadMenu() const { return m_reloadMenu; }
    const QList<QAction *> &reloadActions() const { return m_reloadActions; }

    // Shows or hides the Reload submenu (data, image and batch pages) and the
    // separator under it in the File menu.
    void setReloadVisible(bool visible);

    // Enables or disables one entry of a list; an index beyond the end leaves it alone.
    static void setEntryEnabled(const QList<QAction *> &actions, int index, bool on);
    static void setEntryVisible(const QList<QAction *> &actions, int index, bool on);
    static void setEntryChecked(const QList<QAction *> &actions, int index, bool on);

    // The key sequences of the View entries, from the View shortcut table.
    static QKeySequence viewShortcut(int entry);

    // The study's permissions (null without a live study or before the
    // permission reply) and its server's version text ("" without a connection).
    static EdcUserPerm *permissionsOf(const Study *study);
    static QString serverVersionOf(const Study *study);
    // Whether the permissions grant the client tool (false without permissions).
    static bool grants(const EdcUserPerm *permissions, int tool);
    // A live study that is not read-only: the write gate.
    static bool isWritable(const Study *study);
    // The "&Save" submenu of a page and its "&Final", "&Incomplete" and
    // "&Pending" entries under the write gate; the three flags come back as
    // applied. True when any of them is on.
    static bool applySaveEntries(QMenu *saveMenu, const QList<QAction *> &saveActions, bool writable, bool &final,
                                 bool &incomplete, bool &pending);

Q_SIGNALS:
    void GotoEdcTab(int tab_id);
    void FillWindowMenu(QMenu *w);
    void WindowDockReps();
    void WindowCloseReps();
    void FileReloadLut();
    void FileReloadEc(bool test_ec);
    void FileReloadTraceEC();
    void FileSaveTask();
    void FilePrintTask();
    void FileEmail();
    void FilePreference();
    void ChangePassword();
    void ChangeContactInfo();
    void ClearCache();
    void NewLogin();
    void CloseStudy();
    void LogoutTool();
    void HelpContent();
    void HelpCertInfo();
    void HelpColor();
    void HelpTask();
    void HelpRole();
    void HelpCmd();
    void HelpStudy();
    void HelpPlate();
    void HelpField();
    void HelpAbout();

public Q_SLOTS:
    virtual void slotToggleWindowMenuActions(bool setOn);
    void slotFileReloadLut();
    void slotFileReloadEcP();
    void slotFileReloadEcT();
    void slotFileReloadTraceEC();
    void slotFileSaveTask();
    void slotFilePrintTask();
    void slotFileEmail();
    void slotFilePreference();
    void slotChangeContactInfo();
    void slotClearCache();
    void slotNewLogin();
    void slotCloseStudy();
    void slotLogoutTool();
    void slotHelpContent();
    void slotHelpCertInfo();
    void slotHelpColor();
    void slotHelpTask();
    void slotHelpRole();
    void slotHelpCmd();
    void slotHelpStudy();
    void slotHelpPlate();
    void slotHelpField();
    void slotHelpAbout();

protected:
    // Which Help entries a set hides, disables after building and connects.
    enum HelpPattern {
        HelpWithoutPageHelp, // schedule, queries, reasons, status, batch
        HelpWithPageHelp, // data, image, list
        HelpWithCommand, // reports
        HelpStudyHome, // study home and history: entries without a target are hidden
        HelpHistory,
    };

    // While this is true the set's forwarding slots do nothing except the
    // new-login, exit and Help ones (the data and image sets while the client is busy).
    virtual bool ignoresEntries() const { return false; }

    // Builds a menu titled in the set's own translation context from a text table.
    template <class Set>
    QMenu *buildMenu(Set *set, const char *title, QList<QAction *> &actions,
                     std::initializer_list<MenuEntry<Set>> entries);
    // A submenu's own entries (the submenu exists already).
    template <class Set>
    void fillMenu(Set *set, QMenu *menu, QList<QAction *> &actions, std::initializer_list<MenuEntry<Set>> entries);
    // The six entries that close every File menu; the study home and history
    // pages have no "&New Study..." among them.
    template <class Set>
    static std::initializer_list<MenuEntry<Set>> closingGroup();
    template <class Set>
    static std::initializer_list<MenuEntry<Set>> closingGroupWithoutNewStudy();

    QMenu *makeMenu(const QString &title);
    QString menuTitle(const char *title) const;
    static QString entryText(const char *text);

    void buildEditMenu();
    // The entries of the File menu's "Re&load" submenu.
    void fillReloadMenu();
    // Leaves the Edit menu attached to no editor.
    void detachEditMenu();
    void buildViewMenu();
    void buildWindowMenu();
    void buildHelpMenu(HelpPattern pattern);
    // Hides every action put on the hide list while building.
    void hideHideList();
    // Gives the View entries their key sequences, or takes them away.
    void setViewShortcuts(bool on);

    // Refills a "Set Field Missing" submenu with the study's missing-value codes
    // and "No Code (reset)"; each entry carries the index of its code.
    void fillMissingMenu(QMenu *menu, QStringList &codes, const Study *study);
    // The code an entry of that submenu stands for, empty for none.
    static QString missingCodeOf(const QAction *entry, const QStringList &codes);
    // "&" shows as a mnemonic mark in a menu; a code's own "&" must stay visible.
    static QString literalMenuText(const QString &text);
    // The entry "&New Study..." of the closing group.
    QAction *newStudyAction() const;
    void setNewStudyShortcut(bool on);

    // The body of every View slot; ownIndex is the set's own View entry, kept
    // checked while the set ignores entries (-1: no guard).
    void switchView(QAction *id, int ownIndex);

    QWidget *m_parentWidget = nullptr;
    QMenu *m_fileMenu = nullptr;
    QList<QAction *> m_fileActions;
    QMenu *m_reloadMenu = nullptr;
    QList<QAction *> m_reloadActions;
    QMenu *m_editMenu = nullptr;
    ZTeditMenu *m_editMenuObject = nullptr;
    QMenu *m_viewMenu = nullptr;
    QList<QAction *> m_viewActions;
    QMenu *m_windowMenu = nullptr;
    QList<QAction *> m_windowActions;
    QMenu *m_helpMenu = nullptr;
    QList<QAction *> m_helpActions;
    QList<QAction *> m_hideList;
    bool m_webMode = false;
    // The batch set has no web-mode rule: its entries stay as they are.
    bool m_webRule = true;

private:
    template <class Set>
    void addEntries(Set *set, QMenu *menu, QList<QAction *> &actions, std::initializer_list<MenuEntry<Set>> entries);
};

template <class Set>
std::initializer_list<MenuEntry<Set>> MenuSet::closingGroup()
{
    using E = MenuEntry<Set>;
    static const std::initializer_list<E> group {
        { QT_TRANSLATE_NOOP("QCoreApplication", "P&references..."), E::NoRole, &MenuSet::slotFilePreference },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&User Profile..."), 0, &MenuSet::slotChangeContactInfo },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Clear Cache"), E::Separator, &MenuSet::slotClearCache },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&New Study..."), E::HiddenInWeb, &MenuSet::slotNewLogin },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Close Study"), E::Separator, &MenuSet::slotCloseStudy },
        { QT_TRANSLATE_NOOP("QCoreApplication", "E&xit"), E::QuitRole, &MenuSet::slotLogoutTool },
    };
    return group;
}

template <class Set>
std::initializer_list<MenuEntry<Set>> MenuSet::closingGroupWithoutNewStudy()
{
    using E = MenuEntry<Set>;
    static const std::initializer_list<E> group {
        { QT_TRANSLATE_NOOP("QCoreApplication", "P&references..."), E::NoRole, &MenuSet::slotFilePreference },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&User Profile..."), 0, &MenuSet::slotChangeContactInfo },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Clear Cache"), E::Separator, &MenuSet::slotClearCache },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Close Study"), E::Separator, &MenuSet::slotCloseStudy },
        { QT_TRANSLATE_NOOP("QCoreApplication", "E&xit"), E::QuitRole, &MenuSet::slotLogoutTool },
    };
    return group;
}

template <class Set>
QMenu *MenuSet::buildMenu(Set *set, const char *title, QList<QAction *> &actions,
                          std::initializer_list<MenuEntry<Set>> entries)
{
    QMenu *menu = makeMenu(menuTitle(title));
    addEntries(set, menu, actions, entries);
    return menu;
}

template <class Set>
void MenuSet::fillMenu(Set *set, QMenu *menu, QList<QAction *> &actions, std::initializer_list<MenuEntry<Set>> entries)
{
    addEntries(set, menu, actions, entries);
}

template <class Set>
void MenuSet::addEntries(Set *set, QMenu *menu, QList<QAction *> &actions,
                         std::initializer_list<MenuEntry<Set>> entries)
{
    using E = MenuEntry<Set>;
    const bool web = m_webMode && m_webRule;
    for (const E &entry : entries) {
        QAction *action = nullptr;
        if (entry.submenu) {
            QMenu *submenu = makeMenu(entryText(entry.text));
            set->*(entry.submenu) = submenu;
            menu->addMenu(submenu);
            action = new QAction(set);
            action->setData(int(actions.size()));
        } else {
            action = menu->addAction(entryText(entry.text));
            // The entry's index is its identity; its text may gain or lose
            // accelerator marks on the way to the screen.
            action->setData(int(actions.size()));
            action->setCheckable(entry.flags & E::Checkable);
            if (entry.flags & E::NoRole)
                action->setMenuRole(QAction::NoRole);
            if (entry.flags & E::QuitRole)
                action->setMenuRole(QAction::QuitRole);
            if (entry.slot)
                QObject::connect(action, &QAction::triggered, set, entry.slot);
            if (entry.flags & E::Disabled)
                action->setEnabled(false);
            if (entry.flags & E::Hidden)
                action->setVisible(false);
        }
        actions.append(action);
        QAction *shown = entry.submenu ? (set->*(entry.submenu))->menuAction() : action;
        if ((web && (entry.flags & E::HiddenInWeb)) || (!web && (entry.flags & E::OnlyInWeb)))
            m_hideList.append(shown);
        if ((entry.flags & E::Separator) || (!web && (entry.flags & E::SeparatorOutsideWeb)))
            menu->addSeparator();
    }
}
