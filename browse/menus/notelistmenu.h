#pragma once

#include "menus/menuset.h"

#include <QStringList>

// What the menus of the queries page and the reasons page share: the File
// menu, the show filter with its "modified within / more than n days" modes,
// the task-set rule of "&Email..." and the context menu of the page.
class NoteListMenu : public MenuSet
{
    Q_OBJECT

public:
    enum FileEntry { FileSaveExcel, FileSavePdf, FileSaveTaskEntry, FilePrintEntry, FilePrintTaskEntry, FileEmailEntry };
    // The day counts of the day entries, in their order; the texts beside
    // them are for showing only.
    static const QList<int> &dayNumbers();

    explicit NoteListMenu(QObject *parent);

    QMenu *popupMenu() const { return m_popupMenu; }
    QMenu *showMenu() const { return m_showMenu; }
    const QList<QAction *> &showActions() const { return m_showActions; }
    const QStringList &dayTexts() const { return m_dayTexts; }
    const QStringList &dayAgoTexts() const { return m_dayAgoTexts; }

    // Below 100 an index of the Show entries; 100 + i modified within the last
    // n days of day entry i; 200 + i modified longer ago.
    int showMode() const { return m_showMode; }
    int recentBase() const { return 100; }
    int olderBase() const { return 200; }
    // The day count of the mode in force, 0 outside its range.
    int recentDays() const;
    int olderDays() const;

    void setStudy(QObject *study) override;
    void setShortcutsActive(bool on);

    void setSaveEnabled(bool on);
    void setPrintEnabled(bool on);
    void setTaskSetEnabled(bool on);
    void setTaskEntryEnabled(bool on);
    void setTaskEntryChecked(bool on);

Q_SIGNALS:
    void FileSaveXLSX();
    void FileSave();
    void FilePrint();
    void ShowSelected(bool checked);

public Q_SLOTS:
    void slotShowSelected(bool checked);
    void slotFileSaveXLSX();
    void slotFileSave();
    void slotFilePrint();

protected:
    void buildFileMenu();
    // The two day lists, translated in the set's own context.
    void fillDayTexts();
    // Puts six checkable day entries into a submenu; each carries its index.
    static void fillDayMenu(QMenu *menu, QList<QAction *> &entries, const QStringList &texts);
    // The index of an entry in its list, -1 when it is not one of them.
    static int indexOfEntry(const QAction *id, const QList<QAction *> &entries);
    // Stores a mode below 100 as it is when valid, else modeOnInvalid; a day
    // mode naming no day entry becomes the first of its kind.
    void storeShowMode(int mode, bool validBelow100, int modeOnInvalid);
    // Rebuilds the check marks of the Show menu from the mode in force; the
    // entries at skipped are submenu holders.
    void checkShowEntries(const QList<int> &skipped, QList<QAction *> &recent, QList<QAction *> &older);

    QMenu *m_popupMenu = nullptr;
    QMenu *m_showMenu = nullptr;
    QList<QAction *> m_showActions;
    QStringList m_dayTexts;
    QStringList m_dayAgoTexts;
    int m_showMode = 1;
    QPointer<QObject> m_study;
    bool m_taskSetLoaded = false;
};
