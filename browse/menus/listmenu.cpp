#include "menus/listmenu.h"

#include "base/processstate.h"
#include "model/study.h"
#include "records/edcuserperm.h"

ListMenu::ListMenu(QObject *parent)
    : MenuSet(parent)
{
    buildMenus();
}

void ListMenu::buildMenus()
{
    using E = MenuEntry<ListMenu>;
    m_fileMenu = buildMenu<ListMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "ZTstatexport..."), E::SeparatorOutsideWeb | E::HiddenInWeb,
          &ListMenu::slotFileSas },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Import Data..."), E::HiddenInWeb, &ListMenu::slotFileImport },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Export Data..."), E::HiddenInWeb, &ListMenu::slotFileSave },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Custom Export..."), E::SeparatorOutsideWeb | E::HiddenInWeb,
          &ListMenu::slotFileCustomExp },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save &Data Retrieval File..."), E::HiddenInWeb,
          &ListMenu::slotFileSaveDRF },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save as PDF..."), E::HiddenInWeb, &ListMenu::slotFileSavePDF },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save as Bookmarked PDF..."), E::HiddenInWeb,
          &ListMenu::slotFileBookmark },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save Task Set..."), E::SeparatorOutsideWeb | E::HiddenInWeb,
          &MenuSet::slotFileSaveTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Print..."), E::HiddenInWeb, &ListMenu::slotFilePrint },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Print Task Set..."), E::HiddenInWeb, &MenuSet::slotFilePrintTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Email..."), E::Separator | E::OnlyInWeb, &MenuSet::slotFileEmail },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Create Subject Packages..."), E::Separator | E::HiddenInWeb,
          &ListMenu::slotCreatePackage },
        { QT_TRANSLATE_NOOP("QCoreApplication", "CDISC ODM Export..."), E::Separator | E::HiddenInWeb,
          &ListMenu::slotOdmExport },
    });
    fillMenu<ListMenu>(this, m_fileMenu, m_fileActions, closingGroup<ListMenu>());

    buildEditMenu();
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &ListMenu::slotListView);

    m_selectMenu = buildMenu<ListMenu>(this, QT_TR_NOOP(" Selec&t "), m_selectActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&All Records..."), E::Separator, &ListMenu::slotClearEdcTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Field &Selection..."), 0, &ListMenu::slotFieldSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Search..."), E::Separator, &ListMenu::slotSearchValue },
        { QT_TRANSLATE_NOOP("QCoreApplication", "By View..."), 0, &ListMenu::slotSelectByView },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Cancel View..."), E::Separator, &ListMenu::slotSelectCancelView },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Define Views..."), 0, &ListMenu::slotSelectDefineView },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Export Views to Local File..."), 0, &ListMenu::slotSelectExportView },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Import Views from Local File..."), E::Separator,
          &ListMenu::slotSelectImportView },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Change &Mode && Level..."), E::Separator, &ListMenu::slotChangeLevel },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Refresh"), 0, &ListMenu::slotReloadPlate },
    });

    m_showMenu = buildMenu<ListMenu>(this, QT_TR_NOOP(" &Show "), m_showActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "All Plates"), E::Checkable, &ListMenu::slotAllSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Task Plates"), E::Separator | E::Checkable,
          &ListMenu::slotDataSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "All Records"), E::Checkable, &ListMenu::slotShowAllRecord },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Task Records"), E::Checkable, &ListMenu::slotShowSelectedRecord },
    });
    connect(m_showMenu, &QMenu::aboutToShow, this, &ListMenu::slotAboutToShow);

    m_pageMenu = buildMenu<ListMenu>(this, QT_TR_NOOP(" Pa&ge "), m_pageActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save"), E::Separator, nullptr, &ListMenu::m_saveMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Review &Images..."), E::Separator, &ListMenu::slotPageReview },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Change Keys..."), 0, &ListMenu::slotPageFixKey },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Delete This Page..."), E::Separator, &ListMenu::slotPageDelete },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Conte&xt"), E::Separator, &ListMenu::slotPageContext },
        { QT_TRANSLATE_NOOP("QCoreApplication", "List &History of All Changes on This Page"), 0,
          &ListMenu::slotPageHistory },
    });
    fillMenu<ListMenu>(this, m_saveMenu, m_saveActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Final"), 0, &ListMenu::slotPageSaveFinal },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Incomplete"), 0, &ListMenu::slotPageSaveIncomplete },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Pending"), 0, &ListMenu::slotPageSavePending },
    });

    m_fieldMenu = buildMenu<ListMenu>(this, QT_TR_NOOP(" Fie&ld "), m_fieldActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "A&pprove Queries and Reasons..."), 0, &ListMenu::slotFieldApprove },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Re&view Queries and Reasons..."), 0, &ListMenu::slotFieldReview },
    });

    buildWindowMenu();
    buildHelpMenu(HelpWithPageHelp);
    setTaskSetEnabled(false);
    hideHideList();
    setShortcutsActive(true);
}

QList<QMenu *> ListMenu::barMenus() const
{
    return { m_fileMenu, m_editMenu, m_viewMenu, m_selectMenu, m_showMenu, m_pageMenu,
             m_fieldMenu, m_windowMenu, m_helpMenu };
}

Study *ListMenu::liveStudy() const
{
    return qobject_cast<Study *>(m_study.data());
}

void ListMenu::setStudy(QObject *study)
{
    m_study = study;
    Study *bound = liveStudy();
    const QString version = serverVersionOf(bound);
    const EdcUserPerm *permissions = permissionsOf(bound);
    const bool writable = isWritable(bound);
    setEntryEnabled(m_fileActions, FileStatExport, grants(permissions, 17));
    setEntryEnabled(m_fileActions, FileCustomExport, grants(permissions, 15));
    setEntryEnabled(m_fileActions, FileImportEntry, grants(permissions, 24) && permissions && !permissions->isReadOnly()
                                                            && writable && !isWebMode());
    const bool defineViews = !isVersionBelow5_3(version) && grants(permissions, 20) && writable;
    setEntryEnabled(m_selectActions, SelectDefineViews, defineViews);
    setEntryEnabled(m_selectActions, SelectImportViews, defineViews && !isWebMode());
    setEntryEnabled(m_fileActions, FileCreatePackage, grants(permissions, 13) || grants(permissions, 14));
    setEntryEnabled(m_fileActions, FileOdmExport, !isVersionBelow5_7(version) && grants(permissions, 15));
}

void ListMenu::setShortcutsActive(bool on)
{
    setNewStudyShortcut(on);
    setViewShortcuts(on);
}

void ListMenu::applyEmailRule(bool reported)
{
    setEntryEnabled(m_fileActions, FileEmailEntry, reported || m_taskSetLoaded);
}

void ListMenu::setExportEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileExport, on);
    setEntryEnabled(m_fileActions, FileEmailEntry, on);
}

void ListMenu::setSaveDrfEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileSaveDrf, on);
}

void ListMenu::setSavePdfEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileSavePdf, on);
    applyEmailRule(on);
}

void ListMenu::setBookmarkedPdfEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileBookmarkEntry, on);
}

void ListMenu::setPrintEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FilePrintEntry, on);
    applyEmailRule(on);
}

void ListMenu::setTaskSetEnabled(bool on)
{
    m_taskSetLoaded = on;
    for (int entry : { FileSaveTaskEntry, FilePrintTaskEntry, FileEmailEntry })
        setEntryEnabled(m_fileActions, entry, on);
}

void ListMenu::setFieldSelectionEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectFields, on);
}

void ListMenu::setSearchEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectSearch, on);
}

void ListMenu::setByViewEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectByViewEntry, on);
    setEntryEnabled(m_selectActions, SelectExportViews, on && !isWebMode());
}

void ListMenu::setCancelViewEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectCancelViewEntry, on);
}

void ListMenu::setDefineViewsEnabled(bool on)
{
    const bool writable = on && isWritable(liveStudy());
    setEntryEnabled(m_selectActions, SelectDefineViews, writable);
    setEntryEnabled(m_selectActions, SelectImportViews, writable && !isWebMode());
}

void ListMenu::setModeLevelEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectModeLevel, on && isWritable(liveStudy()));
}

void ListMenu::setRefreshEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectRefresh, on);
}

void ListMenu::setTaskPlatesEnabled(bool on)
{
    setEntryEnabled(m_showActions, ShowTaskPlates, on);
}

void ListMenu::setTaskRecordsEnabled(bool on)
{
    setEntryEnabled(m_showActions, ShowTaskRecords, on);
}

void ListMenu::setPlateFilterVisible(bool on)
{
    setEntryVisible(m_showActions, ShowAllPlates, on);
    setEntryVisible(m_showActions, ShowTaskPlates, on);
}

void ListMenu::setReviewImagesEnabled(bool on)
{
    setEntryEnabled(m_pageActions, PageReviewEntry, on);
}

void ListMenu::setChangeKeysEnabled(bool on)
{
    setEntryEnabled(m_pageActions, PageChangeKeys, on && isWritable(liveStudy()));
}

void ListMenu::setDeletePageEnabled(bool on)
{
    setEntryEnabled(m_pageActions, PageDeleteEntry, on && isWritable(liveStudy()));
}

void ListMenu::setContextEnabled(bool on)
{
    setEntryEnabled(m_pageActions, PageContextEntry, on);
}

void ListMenu::setPageHistoryEnabled(bool on)
{
    setEntryEnabled(m_pageActions, PageHistoryEntry, on);
}

void ListMenu::setPageSaveEnabled(bool final, bool incomplete, bool pending)
{
    applySaveEntries(m_saveMenu, m_saveActions, isWritable(liveStudy()), final, incomplete, pending);
    emit PageSaveEnabled(final, incomplete, pending);
}

void ListMenu::setApproveEnabled(bool on)
{
    setEntryEnabled(m_fieldActions, 0, on);
}

void ListMenu::setReviewEnabled(bool on)
{
    setEntryEnabled(m_fieldActions, 1, on);
}

void ListMenu::slotListView(QAction *id)
{
    switchView(id, -1);
}

void ListMenu::slotShowAllRecord()
{
    m_recordSet = 2;
    emit ShowAllRecord();
}

void ListMenu::slotShowSelectedRecord()
{
    m_recordSet = 3;
    emit ShowSelectedRecord();
}

void ListMenu::slotAboutToShow()
{
    setEntryChecked(m_showActions, ShowTaskPlates, plateSet == 1);
    setEntryChecked(m_showActions, ShowAllPlates, plateSet != 1);
    setEntryChecked(m_showActions, ShowTaskRecords, m_recordSet == 3);
    setEntryChecked(m_showActions, ShowAllRecords, m_recordSet != 3);
}

#define ZT_FORWARD(slotName, signalName)                                                                              \
    void ListMenu::slotName()                                                                                          \
    {                                                                                                                  \
        emit signalName();                                                                                             \
    }

ZT_FORWARD(slotFileSas, FileSas)
ZT_FORWARD(slotFileImport, FileImport)
ZT_FORWARD(slotFileSave, FileSave)
ZT_FORWARD(slotFileCustomExp, FileCustomExp)
ZT_FORWARD(slotFileSaveDRF, FileSaveDRF)
ZT_FORWARD(slotFileSavePDF, FileSavePDF)
ZT_FORWARD(slotFileBookmark, FileBookmark)
ZT_FORWARD(slotFilePrint, FilePrint)
ZT_FORWARD(slotCreatePackage, CreatePatientPackage)
ZT_FORWARD(slotOdmExport, OdmExport)
ZT_FORWARD(slotClearEdcTask, ClearEdcTask)
ZT_FORWARD(slotFieldSelection, FieldSelection)
ZT_FORWARD(slotSearchValue, SearchValue)
ZT_FORWARD(slotSelectByView, SelectByView)
ZT_FORWARD(slotSelectCancelView, SelectCancelView)
ZT_FORWARD(slotSelectDefineView, SelectDefineView)
ZT_FORWARD(slotSelectExportView, SelectExportView)
ZT_FORWARD(slotSelectImportView, SelectImportView)
ZT_FORWARD(slotChangeLevel, ChangeLevel)
ZT_FORWARD(slotReloadPlate, ReloadPlate)
ZT_FORWARD(slotAllSelection, AllSelection)
ZT_FORWARD(slotDataSelection, DataSelection)
ZT_FORWARD(slotPageSaveFinal, PageSaveFinal)
ZT_FORWARD(slotPageSaveIncomplete, PageSaveIncomplete)
ZT_FORWARD(slotPageSavePending, PageSavePending)
ZT_FORWARD(slotPageReview, PageReview)
ZT_FORWARD(slotPageFixKey, PageFixKey)
ZT_FORWARD(slotPageDelete, PageDelete)
ZT_FORWARD(slotPageContext, PageContext)
ZT_FORWARD(slotPageHistory, PageHistory)
ZT_FORWARD(slotFieldApprove, FieldApprove)
ZT_FORWARD(slotFieldReview, FieldReview)

#undef ZT_FORWARD

#include "moc_listmenu.cpp"
