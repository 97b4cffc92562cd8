#include "menus/reportmenu.h"

#include "base/processstate.h"
#include "model/study.h"

ReportMenu::ReportMenu(QObject *parent)
    : MenuSet(parent)
{
    buildMenus();
}

void ReportMenu::buildMenus()
{
    using E = MenuEntry<ReportMenu>;
    m_fileMenu = buildMenu<ReportMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save Output As..."), E::HiddenInWeb, nullptr,
          &ReportMenu::m_saveOutputMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Download..."), E::HiddenInWeb, &ReportMenu::slotFileDownload },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Print..."), E::SeparatorOutsideWeb | E::HiddenInWeb,
          &ReportMenu::slotFilePrint },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save Task Set..."), E::HiddenInWeb, &MenuSet::slotFileSaveTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Print Task Set..."), E::HiddenInWeb, &MenuSet::slotFilePrintTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Email..."), E::Separator | E::OnlyInWeb, &MenuSet::slotFileEmail },
    });
    fillMenu<ReportMenu>(this, m_fileMenu, m_fileActions, closingGroup<ReportMenu>());
    fillMenu<ReportMenu>(this, m_saveOutputMenu, m_saveOutputActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&HTML..."), 0, &ReportMenu::slotFileSaveAsHTML },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Archive HTML..."), 0, &ReportMenu::slotFileArchiveHTML },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&PDF..."), 0, &ReportMenu::slotFileSave },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Excel..."), 0, &ReportMenu::slotFileSaveAsXLSX },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Text..."), 0, &ReportMenu::slotFileSaveAsText },
    });
    buildEditMenu();
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &ReportMenu::slotReportView);
    m_selectMenu = buildMenu<ReportMenu>(this, QT_TR_NOOP(" &Select "), m_selectActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Report List..."), E::Separator, &ReportMenu::slotSelectRunReport },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Define Report List..."), 0, &ReportMenu::slotSelectDefineReport },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Export Report List to Local File..."), 0,
          &ReportMenu::slotSelectExportReport },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Import Report List from Local File..."), 0,
          &ReportMenu::slotSelectImportReport },
    });
    buildWindowMenu();
    QAction *toggle = m_windowActions.at(WindowToggleFull);
    toggle->setVisible(true);
    toggle->setEnabled(true);
    toggle->setShortcut(QKeySequence(QCoreApplication::translate("QCoreApplication", "Ctrl+Shift+F")));
    connect(toggle, &QAction::triggered, this, &ReportMenu::ToggleFullReport);
    buildHelpMenu(HelpWithCommand);
    setTaskSetEnabled(false);
    hideHideList();
    setShortcutsActive(true);
}

QList<QMenu *> ReportMenu::barMenus() const
{
    return { m_fileMenu, m_editMenu, m_viewMenu, m_selectMenu, m_windowMenu, m_helpMenu };
}

void ReportMenu::setShortcutsActive(bool on)
{
    setNewStudyShortcut(on);
    setViewShortcuts(on);
}

void ReportMenu::setDownloadEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileDownloadEntry, on);
}

void ReportMenu::setOutputEnabled(bool excel, bool other)
{
    for (int entry : { OutputHtml, OutputArchive, OutputPdf, OutputText })
        setEntryEnabled(m_saveOutputActions, entry, other);
    setEntryEnabled(m_saveOutputActions, OutputExcel, excel);
    setEntryEnabled(m_fileActions, FilePrintEntry, other);
    setEntryEnabled(m_fileActions, FileEmailEntry, other);
}

void ReportMenu::setOutputEnabled(bool on)
{
    setOutputEnabled(on, on);
}

void ReportMenu::setTaskSetEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileSaveTaskEntry, on);
    setEntryEnabled(m_fileActions, FilePrintTaskEntry, on);
}

void ReportMenu::setReportListEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectReportList, on);
    setEntryEnabled(m_selectActions, SelectExport, on && !isWebMode());
}

void ReportMenu::setReportDefinitionEnabled(bool on)
{
    const Study *study = qobject_cast<Study *>(m_study.data());
    const bool define = on && isWritable(study) && !isVersionBelow5_3(serverVersionOf(study));
    setEntryEnabled(m_selectActions, SelectDefine, define);
    setEntryEnabled(m_selectActions, SelectImport, define && !isWebMode());
}

void ReportMenu::setShowCommandEnabled(bool on)
{
    setEntryEnabled(m_helpActions, HelpShowCommand, on);
}

void ReportMenu::toggleWindowMenuActions(bool on)
{
    setEntryEnabled(m_windowActions, WindowToggleFull, true);
    setEntryEnabled(m_windowActions, WindowDock, on);
    setEntryEnabled(m_windowActions, WindowClose, on);
    emit ToggleWindowMenuActions(on);
}

void ReportMenu::slotReportView(QAction *id)
{
    switchView(id, -1);
}

#define ZT_FORWARD(slotName, signalName)                                                                              \
    void ReportMenu::slotName()                                                                                        \
    {                                                                                                                  \
        emit signalName();                                                                                             \
    }

ZT_FORWARD(slotFileSaveAsHTML, FileSaveAsHTML)
ZT_FORWARD(slotFileArchiveHTML, FileArchiveHTML)
ZT_FORWARD(slotFileSave, FileSave)
ZT_FORWARD(slotFileSaveAsXLSX, FileSaveAsXLSX)
ZT_FORWARD(slotFileSaveAsText, FileSaveAsText)
ZT_FORWARD(slotFileDownload, FileDownload)
ZT_FORWARD(slotFilePrint, FilePrint)
ZT_FORWARD(slotSelectRunReport, SelectRunReport)
ZT_FORWARD(slotSelectDefineReport, SelectDefineReport)
ZT_FORWARD(slotSelectExportReport, SelectExportReport)
ZT_FORWARD(slotSelectImportReport, SelectImportReport)

#undef ZT_FORWARD

#include "moc_reportmenu.cpp"
