#include "menus/notelistmenu.h"

NoteListMenu::NoteListMenu(QObject *parent)
    : MenuSet(parent)
{
    m_popupMenu = new QMenu(parentWidget());
}

const QList<int> &NoteListMenu::dayNumbers()
{
    static const QList<int> days { 5, 10, 15, 20, 25, 30 };
    return days;
}

void NoteListMenu::buildFileMenu()
{
    using E = MenuEntry<NoteListMenu>;
    // Built in the derived set's own translation context, whose name it carries.
    m_fileMenu = buildMenu<NoteListMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save as Excel..."), E::HiddenInWeb, &NoteListMenu::slotFileSaveXLSX },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save as PDF..."), E::HiddenInWeb, &NoteListMenu::slotFileSave },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save Task Set..."), E::SeparatorOutsideWeb | E::HiddenInWeb,
          &MenuSet::slotFileSaveTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Print..."), E::HiddenInWeb, &NoteListMenu::slotFilePrint },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Print Task Set..."), E::HiddenInWeb, &MenuSet::slotFilePrintTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Email..."), E::Separator | E::OnlyInWeb, &MenuSet::slotFileEmail },
    });
    fillMenu<NoteListMenu>(this, m_fileMenu, m_fileActions, closingGroup<NoteListMenu>());
}

void NoteListMenu::fillDayTexts()
{
    const char *const days[] = {
        QT_TR_NOOP("5  days"), QT_TR_NOOP("10 days"), QT_TR_NOOP("15 days"),
        QT_TR_NOOP("20 days"), QT_TR_NOOP("25 days"), QT_TR_NOOP("30 days"),
    };
    const char *const daysAgo[] = {
        QT_TR_NOOP("5  days ago"), QT_TR_NOOP("10 days ago"), QT_TR_NOOP("15 days ago"),
        QT_TR_NOOP("20 days ago"), QT_TR_NOOP("25 days ago"), QT_TR_NOOP("30 days ago"),
    };
    const char *context = metaObject()->className();
    m_dayTexts.clear();
    m_dayAgoTexts.clear();
    for (const char *text : days)
        m_dayTexts.append(QCoreApplication::translate(context, text));
    for (const char *text : daysAgo)
        m_dayAgoTexts.append(QCoreApplication::translate(context, text));
}

void NoteListMenu::fillDayMenu(QMenu *menu, QList<QAction *> &entries, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        QAction *entry = menu->addAction(texts.at(i));
        entry->setCheckable(true);
        entry->setData(i);
        entries.append(entry);
    }
}

int NoteListMenu::indexOfEntry(const QAction *id, const QList<QAction *> &entries)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i) == id)
            return i;
    }
    return -1;
}

int NoteListMenu::recentDays() const
{
    const int index = m_showMode - recentBase();
    return m_showMode >= recentBase() && m_showMode < olderBase() && index < dayNumbers().size()
            ? dayNumbers().at(index)
            : 0;
}

int NoteListMenu::olderDays() const
{
    const int index = m_showMode - olderBase();
    return m_showMode >= olderBase() && index < dayNumbers().size() ? dayNumbers().at(index) : 0;
}

void NoteListMenu::storeShowMode(int mode, bool validBelow100, int modeOnInvalid)
{
    if (mode < recentBase()) {
        m_showMode = validBelow100 ? mode : modeOnInvalid;
        return;
    }
    const int base = mode < olderBase() ? recentBase() : olderBase();
    m_showMode = mode - base < m_dayTexts.size() ? mode : base;
}

void NoteListMenu::checkShowEntries(const QList<int> &skipped, QList<QAction *> &recent, QList<QAction *> &older)
{
    for (QAction *entry : recent + older)
        entry->setChecked(false);
    for (int i = 1; i < m_showActions.size(); ++i) {
        if (!skipped.contains(i))
            m_showActions.at(i)->setChecked(false);
    }
    if (m_showMode < recentBase()) {
        if (!skipped.contains(m_showMode))
            setEntryChecked(m_showActions, m_showMode, true);
    } else if (m_showMode < olderBase()) {
        setEntryChecked(recent, m_showMode - recentBase(), true);
    } else {
        setEntryChecked(older, m_showMode - olderBase(), true);
    }
}

void NoteListMenu::setStudy(QObject *study)
{
    m_study = study;
}

void NoteListMenu::setShortcutsActive(bool on)
{
    setNewStudyShortcut(on);
    setViewShortcuts(on);
}

void NoteListMenu::setSaveEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileSaveExcel, on);
    setEntryEnabled(m_fileActions, FileSavePdf, on);
    setEntryEnabled(m_fileActions, FileEmailEntry, on || m_taskSetLoaded);
}

void NoteListMenu::setPrintEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FilePrintEntry, on);
    setEntryEnabled(m_fileActions, FileEmailEntry, on || m_taskSetLoaded);
}

void NoteListMenu::setTaskSetEnabled(bool on)
{
    m_taskSetLoaded = on;
    for (int entry : { FileSaveTaskEntry, FilePrintTaskEntry, FileEmailEntry })
        setEntryEnabled(m_fileActions, entry, on);
}

void NoteListMenu::setTaskEntryEnabled(bool on)
{
    setEntryEnabled(m_showActions, 0, on);
}

void NoteListMenu::setTaskEntryChecked(bool on)
{
    setEntryChecked(m_showActions, 0, on);
}

void NoteListMenu::slotShowSelected(bool checked)
{
    emit ShowSelected(checked);
}

void NoteListMenu::slotFileSaveXLSX()
{
    emit FileSaveXLSX();
}

void NoteListMenu::slotFileSave()
{
    emit FileSave();
}

void NoteListMenu::slotFilePrint()
{
    emit FilePrint();
}

#include "moc_notelistmenu.cpp"
