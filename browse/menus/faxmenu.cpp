#include "menus/faxmenu.h"

#include "base/processstate.h"
#include "fields/fieldwidget.h"
#include "model/study.h"
#include "records/edcuserperm.h"

FaxMenu::FaxMenu(QObject *parent)
    : RecordPageMenu(parent)
{
    m_imagePopup = new QMenu(parentWidget());
    m_selectPopup = new QMenu(parentWidget());
    buildMenus();
}

void FaxMenu::buildMenus()
{
    using E = MenuEntry<FaxMenu>;
    m_fileMenu = buildMenu<FaxMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Re&load"), E::Separator, nullptr, &FaxMenu::m_reloadMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save as PDF..."), E::HiddenInWeb, &RecordPageMenu::slotFileSave },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save Task Set..."), E::SeparatorOutsideWeb | E::HiddenInWeb,
          &MenuSet::slotFileSaveTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Print..."), E::HiddenInWeb, &RecordPageMenu::slotFilePrint },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Print Task Set..."), E::HiddenInWeb, &MenuSet::slotFilePrintTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Email..."), E::Separator | E::OnlyInWeb, &MenuSet::slotFileEmail },
    });
    fillMenu<FaxMenu>(this, m_fileMenu, m_fileActions, closingGroup<FaxMenu>());
    fillReloadMenu();

    buildEditMenu();
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &FaxMenu::slotFaxView);

    m_selectMenu = buildMenu<FaxMenu>(this, QT_TR_NOOP(" &Select "), m_selectActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Automatic Retrieval..."), E::Checkable, &FaxMenu::slotFaxSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Manual Retrieval..."), E::Checkable,
          &FaxMenu::slotFaxManualSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&EDC Data Entry..."), E::Separator | E::Checkable,
          &FaxMenu::slotFaxRawSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "By &Task..."), E::Separator | E::Checkable,
          &FaxMenu::slotFaxTaskSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Define Image Tasks..."), 0, &FaxMenu::slotFaxTaskDefine },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Export Image Tasks to Local File..."), 0,
          &FaxMenu::slotFaxTaskExport },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Import Image Tasks from Local File..."), E::Separator,
          &FaxMenu::slotFaxTaskImport },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Next Set"), 0, &FaxMenu::slotFaxNextSet },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Previous Set"), 0, &FaxMenu::slotFaxPrevSet },
    });
    connect(m_selectMenu, &QMenu::aboutToShow, this, &FaxMenu::slotSelectAboutToShow);

    m_plateMenu = buildMenu<FaxMenu>(this, QT_TR_NOOP(" &Plate "), m_plateActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save"), 0, nullptr, &FaxMenu::m_saveMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Revert"), E::Separator, &RecordPageMenu::slotPageRevert },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Review &Images..."), E::Separator, &RecordPageMenu::slotPageReview },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Change Barcode..."), 0, &RecordPageMenu::slotPageFixKey },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Delete This Page..."), E::Separator, &RecordPageMenu::slotPageDelete },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Context"), 0, &RecordPageMenu::slotPageContext },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Show Field Properties"), E::Separator,
          &RecordPageMenu::slotPageProperty },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&List All Outstanding Problems on This Page"), 0,
          &RecordPageMenu::slotPageListProblem },
        { QT_TRANSLATE_NOOP("QCoreApplication", "List &History of All Changes on This Page"), 0,
          &RecordPageMenu::slotPageShowHistory },
    });
    fillSaveMenu();

    m_fieldMenu = buildMenu<FaxMenu>(this, QT_TR_NOOP(" Fie&ld "), m_fieldActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Set Field Missing"), E::Separator, nullptr, &FaxMenu::m_missingMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Add Reason for Data Value..."), 0,
          &RecordPageMenu::slotFieldAddReason },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Edit Reason for Data Value..."), 0,
          &RecordPageMenu::slotFieldEditReason },
        { QT_TRANSLATE_NOOP("QCoreApplication", "De&lete Reason for Data Value..."), E::Separator,
          &RecordPageMenu::slotFieldDeleteReason },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Reply to Query..."), 0, &RecordPageMenu::slotFieldReplyQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Add &Query..."), 0, &RecordPageMenu::slotFieldAddQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Edit Query..."), 0, &RecordPageMenu::slotFieldEditQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Delete Query..."), E::Separator,
          &RecordPageMenu::slotFieldDeleteQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Show Field Properties"), E::Separator,
          &RecordPageMenu::slotFieldProperty },
        { QT_TRANSLATE_NOOP("QCoreApplication", "List &History of All Changes on This Field"), 0,
          &RecordPageMenu::slotFieldShowHistory },
    });
    prepareMissingMenu();

    buildWindowMenu();
    buildHelpMenu(HelpWithPageHelp);

    setTaskSetEnabled(false);
    for (QMenu *menu : { m_fileMenu, m_editMenu, m_viewMenu, m_plateMenu, m_fieldMenu, m_helpMenu })
        m_imagePopup->addMenu(menu);
    m_selectPopup->addMenu(m_selectMenu);
    hideHideList();
    setShortcutsActive(true);
}

QList<QMenu *> FaxMenu::barMenus() const
{
    return { m_fileMenu, m_editMenu, m_viewMenu, m_selectMenu, m_plateMenu, m_fieldMenu, m_windowMenu, m_helpMenu };
}

int FaxMenu::sharedEntry(SharedEntry entry) const
{
    switch (entry) {
    case SharedEntry::FileSavePdf: return FileSavePdf;
    case SharedEntry::FilePrint: return FilePrintEntry;
    case SharedEntry::FileSaveTask: return FileSaveTaskEntry;
    case SharedEntry::FilePrintTask: return FilePrintTaskEntry;
    case SharedEntry::FileEmail: return FileEmailEntry;
    case SharedEntry::PlateReview: return PlateReview;
    case SharedEntry::PlateDelete: return PlateDelete;
    case SharedEntry::PlateContext: return PlateContext;
    case SharedEntry::PlateProperties: return PlateProperties;
    case SharedEntry::PlateProblems: return PlateProblems;
    case SharedEntry::PlateHistory: return PlateHistory;
    }
    return -1;
}

QList<int> FaxMenu::fieldInformationEntries() const
{
    return { FieldPropertiesEntry, FieldHistoryEntry };
}

int FaxMenu::viewPanelCode() const
{
    return panelCodeOf(m_faxForm.data());
}

bool FaxMenu::isImagePageSet() const
{
    return true;
}

bool FaxMenu::fieldStatesBlocked() const
{
    return pageBlocked;
}

QList<int> FaxMenu::fieldStateEntries() const
{
    return { -1, FieldAddReasonEntry, FieldEditReasonEntry, FieldDeleteReasonEntry,
             FieldReplyEntry, FieldAddQueryEntry, FieldEditQueryEntry, FieldDeleteQueryEntry };
}

void FaxMenu::setFaxForm(QObject *form)
{
    m_faxForm = form;
}

void FaxMenu::setStudy(QObject *study)
{
    Study *bound = bindStudy(study);
    if (!bound) {
        setRetrievalEnabled(false, false);
        return;
    }
    const EdcUserPerm *permissions = permissionsOf(bound);
    const bool retrieve = grants(permissions, 7) || grants(permissions, 21) || grants(permissions, 22)
            || grants(permissions, 25);
    setRetrievalEnabled(retrieve, grants(permissions, 22) && permissions && !permissions->isReadOnly());
}

void FaxMenu::setShortcutsActive(bool on)
{
    setNewStudyShortcut(on);
    if (on && liveStudy())
        setReloadVisible(grants(permissionsOf(liveStudy()), 18));
    setViewShortcuts(on);
}

void FaxMenu::setTaskInstructionsEnabled(bool on)
{
    setEntryEnabled(m_helpActions, HelpTaskInstructions, on);
}

void FaxMenu::setRevertEnabled(bool on, const QString &text)
{
    setEntryEnabled(m_plateActions, PlateRevert, on && studyWritable());
    if (!text.isEmpty())
        m_plateActions.at(PlateRevert)->setText(text);
}

void FaxMenu::setChangeBarcodeEnabled(const QString &text, bool on)
{
    setEntryEnabled(m_plateActions, PlateChangeBarcode, on && studyWritable());
    m_plateActions.at(PlateChangeBarcode)->setText(text);
}

void FaxMenu::setPageEntriesEnabled(bool on)
{
    for (QAction *action : std::as_const(m_plateActions))
        action->setEnabled(on);
    m_saveMenu->setEnabled(on);
}

void FaxMenu::setPageSaveEnabled(bool final, bool incomplete, bool pending)
{
    applyPageSave(final, incomplete, pending, false, -1);
}

void FaxMenu::setSetNavigationEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectNextSet, on);
    setEntryEnabled(m_selectActions, SelectPreviousSet, on);
}

void FaxMenu::setImageTaskDefinitionEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectDefineTasks, on && studyWritable());
    setEntryEnabled(m_selectActions, SelectImportTasks, on && studyWritable() && !isWebMode());
}

void FaxMenu::setImageTaskSelectionEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectByTask, on);
    setEntryEnabled(m_selectActions, SelectExportTasks, on && !isWebMode());
}

void FaxMenu::setRetrievalEnabled(bool retrieve, bool edc)
{
    setEntryEnabled(m_selectActions, SelectAutomatic, retrieve);
    setEntryEnabled(m_selectActions, SelectManual, retrieve);
    setEntryEnabled(m_selectActions, SelectEdc, edc);
}

void FaxMenu::slotFaxView(QAction *id)
{
    switchView(id, ViewImage);
}

void FaxMenu::slotSelectAboutToShow()
{
    const int checked = (retrievalMode >= 1 && retrievalMode <= 3) ? retrievalMode : SelectAutomatic;
    for (int i = SelectAutomatic; i <= SelectByTask; ++i)
        setEntryChecked(m_selectActions, i, i == checked);
    if (isWebMode()) {
        setEntryEnabled(m_selectActions, SelectExportTasks, false);
        setEntryEnabled(m_selectActions, SelectImportTasks, false);
    }
    if (!studyWritable()) {
        setEntryEnabled(m_selectActions, SelectDefineTasks, false);
        setEntryEnabled(m_selectActions, SelectImportTasks, false);
    }
}

#define ZT_FORWARD(slotName, signalCall)                                                                              \
    void FaxMenu::slotName()                                                                                           \
    {                                                                                                                  \
        if (!ignoresEntries())                                                                                         \
            emit signalCall;                                                                                           \
    }

ZT_FORWARD(slotFaxSelection, FaxSelection())
ZT_FORWARD(slotFaxManualSelection, FaxManualSelection())
ZT_FORWARD(slotFaxRawSelection, FaxRawSelection())
ZT_FORWARD(slotFaxTaskSelection, FaxTaskSelection())
ZT_FORWARD(slotFaxTaskDefine, FaxTaskDefine())
ZT_FORWARD(slotFaxTaskExport, FaxTaskExport())
ZT_FORWARD(slotFaxTaskImport, FaxTaskImport())
ZT_FORWARD(slotFaxNextSet, FaxNextSet())
ZT_FORWARD(slotFaxPrevSet, FaxPrevSet())

#undef ZT_FORWARD

#include "moc_faxmenu.cpp"
