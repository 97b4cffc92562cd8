#include "menus/batchmenu.h"

#include "model/study.h"

BatchMenu::BatchMenu(QObject *parent)
    : MenuSet(parent)
{
    m_webRule = false;
    buildMenus();
}

void BatchMenu::buildMenus()
{
    using E = MenuEntry<BatchMenu>;
    m_fileMenu = buildMenu<BatchMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Re&load"), E::Separator, nullptr, &BatchMenu::m_reloadMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "New Control File"), 0, &BatchMenu::slotFileNewCtl },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Open Control File..."), 0, &BatchMenu::slotFileOpenCtl },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Close Control File"), 0, &BatchMenu::slotFileCloseCtl },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save Control File..."), E::Separator, &BatchMenu::slotFileSaveCtl },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Add Log Files..."), 0, &BatchMenu::slotFileOpenLog },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Clear Log Files..."), 0, &BatchMenu::slotFileClearLog },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save Batch Log As..."), E::Separator, nullptr,
          &BatchMenu::m_saveLogMenu },
    });
    fillMenu<BatchMenu>(this, m_fileMenu, m_fileActions, closingGroup<BatchMenu>());
    fillReloadMenu();
    fillMenu<BatchMenu>(this, m_saveLogMenu, m_saveLogActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Excel..."), 0, &BatchMenu::slotFileExportXLSX },
        { QT_TRANSLATE_NOOP("QCoreApplication", "HTML..."), 0, &BatchMenu::slotFileExportHTML },
        { QT_TRANSLATE_NOOP("QCoreApplication", "XML..."), 0, &BatchMenu::slotFileExportXML },
    });
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &BatchMenu::slotBatchView);
    buildWindowMenu();
    buildHelpMenu(HelpWithoutPageHelp);
    setShortcutsActive(true);
}

QList<QMenu *> BatchMenu::barMenus() const
{
    return { m_fileMenu, m_viewMenu, m_windowMenu, m_helpMenu };
}

void BatchMenu::setShortcutsActive(bool on)
{
    setNewStudyShortcut(on);
    const Study *study = qobject_cast<Study *>(m_study.data());
    if (on && study)
        setReloadVisible(grants(permissionsOf(study), 18));
    setViewShortcuts(on);
}

void BatchMenu::setCloseControlEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileCloseControl, on);
}

void BatchMenu::setSaveControlEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileSaveControl, on);
}

void BatchMenu::setClearLogsEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileClearLogs, on);
}

void BatchMenu::setLogMode(bool on)
{
    for (int entry : { FileAddLogs, FileClearLogs })
        setEntryVisible(m_fileActions, entry, on);
    for (int entry : { FileNewControl, FileOpenControl, FileCloseControl, FileSaveControl })
        setEntryVisible(m_fileActions, entry, !on);
}

void BatchMenu::setSaveLogEnabled(bool xml, bool other)
{
    setEntryEnabled(m_saveLogActions, LogXml, xml);
    setEntryEnabled(m_saveLogActions, LogHtml, other);
    setEntryEnabled(m_saveLogActions, LogExcel, other);
}

void BatchMenu::slotBatchView(QAction *id)
{
    switchView(id, -1);
}

#define ZT_FORWARD(slotName, signalName)                                                                              \
    void BatchMenu::slotName()                                                                                         \
    {                                                                                                                  \
        emit signalName();                                                                                             \
    }

ZT_FORWARD(slotFileNewCtl, FileNewCtl)
ZT_FORWARD(slotFileOpenCtl, FileOpenCtl)
ZT_FORWARD(slotFileCloseCtl, FileCloseCtl)
ZT_FORWARD(slotFileSaveCtl, FileSaveCtl)
ZT_FORWARD(slotFileOpenLog, FileOpenLog)
ZT_FORWARD(slotFileClearLog, FileClearLog)
ZT_FORWARD(slotFileExportXLSX, FileExportXLSX)
ZT_FORWARD(slotFileExportHTML, FileExportHTML)
ZT_FORWARD(slotFileExportXML, FileExportXML)

#undef ZT_FORWARD

#include "moc_batchmenu.cpp"
