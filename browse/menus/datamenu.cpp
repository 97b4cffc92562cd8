#include "menus/datamenu.h"

#include "base/processstate.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/record.h"

DataMenu::DataMenu(QObject *parent)
    : RecordPageMenu(parent)
{
    m_imagePopup = new QMenu(parentWidget());
    m_treePopup = new QMenu(parentWidget());
    buildMenus();
}

void DataMenu::buildMenus()
{
    using E = MenuEntry<DataMenu>;
    m_fileMenu = buildMenu<DataMenu>(this, QT_TR_NOOP(" &File "), m_fileActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Re&load"), E::Separator, nullptr, &DataMenu::m_reloadMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Submit PDF..."), E::SeparatorOutsideWeb | E::HiddenInWeb,
          &DataMenu::slotFileSubmitPDF },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save &Data Retrieval File..."), E::HiddenInWeb,
          &DataMenu::slotFileSaveDRF },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save as PDF..."), E::HiddenInWeb, &RecordPageMenu::slotFileSave },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save as &Bookmarked PDF..."), E::HiddenInWeb,
          &DataMenu::slotFileBookmark },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Save Task Set..."), E::SeparatorOutsideWeb | E::HiddenInWeb,
          &MenuSet::slotFileSaveTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Print..."), E::HiddenInWeb, &RecordPageMenu::slotFilePrint },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Print Task Set..."), E::HiddenInWeb, &MenuSet::slotFilePrintTask },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Email..."), E::Separator | E::OnlyInWeb, &MenuSet::slotFileEmail },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Create Subject Packages..."), E::Separator | E::HiddenInWeb,
          &DataMenu::slotCreatePackage },
        { QT_TRANSLATE_NOOP("QCoreApplication", "CDISC ODM Export..."), E::Separator | E::HiddenInWeb,
          &DataMenu::slotOdmExport },
    });
    fillMenu<DataMenu>(this, m_fileMenu, m_fileActions, closingGroup<DataMenu>());
    fillReloadMenu();

    buildEditMenu();
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &DataMenu::slotDataView);

    m_selectMenu = buildMenu<DataMenu>(this, QT_TR_NOOP(" Selec&t "), m_selectActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&All Records..."), E::Separator | E::Checkable,
          &DataMenu::slotAllSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "By &Task..."), E::Checkable, &DataMenu::slotTaskSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "By Data &Fields..."), E::Checkable, &DataMenu::slotDataSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "By Data &Retrieval File..."), E::Separator | E::Checkable,
          &DataMenu::slotDrfSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Define Tasks..."), 0, &DataMenu::slotTaskDefine },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Export Tasks to Local File..."), 0, &DataMenu::slotTaskExport },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Import Tasks from Local File..."), E::Separator,
          &DataMenu::slotTaskImport },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Change &Mode && Level..."), 0, &DataMenu::slotM_L_Selection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Batch Validate..."), 0, &DataMenu::slotBatchSelection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Batch Sign..."), 0, &DataMenu::slotBatchSign },
    });
    connect(m_selectMenu, &QMenu::aboutToShow, this, &DataMenu::slotSelectAboutToShow);

    m_showMenu = buildMenu<DataMenu>(this, QT_TR_NOOP(" Sh&ow "), m_showActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "All &Records"), E::Checkable, &DataMenu::slotShowAllRecord },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Task Records"), E::Separator | E::Checkable,
          &DataMenu::slotShowSelected },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&All Subjects"), E::Checkable, &DataMenu::slotShowAllPatient },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Potential Subjects"), E::Separator | E::Checkable,
          &DataMenu::slotShowPotential },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Enrolled Subjects"), E::Checkable, &DataMenu::slotShowEnroll },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Complete to Date Subjects"), E::Checkable,
          &DataMenu::slotShowComplete },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Incomplete to Date Subjects"), E::Checkable,
          &DataMenu::slotShowIncomplete },
    });
    connect(m_showMenu, &QMenu::aboutToShow, this, &DataMenu::slotPatientAboutToShow);

    m_subjectMenu = buildMenu<DataMenu>(this, QT_TR_NOOP(" &Subject "), m_subjectActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&New Subject..."), 0, &DataMenu::slotDataAddPatient },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Change &Subject..."), E::Separator | E::Hidden,
          &DataMenu::slotDataChangePatient },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Expand All Visits"), 0, &DataMenu::slotDataOpenAllVisit },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Collapse All Visits"), E::Separator,
          &DataMenu::slotDataCloseAllVisit },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Import Subject CRFs..."), E::HiddenInWeb,
          &DataMenu::slotDataImportDoc },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Reply to Subject Query"), E::Hidden },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&GoTo Next Incomplete Subject"), E::Hidden },
    });

    m_assessmentTexts = { QStringLiteral("(none)") };
    m_visitMenu = buildMenu<DataMenu>(this, QT_TR_NOOP(" Visit "), m_visitActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Add New Visits..."), E::Separator, &DataMenu::slotAssessmentNew },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Set Visit &Missed..."), 0, &DataMenu::slotAssessmentLost },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Unset Visit Missed..."), 0, &DataMenu::slotAssessmentUnlost },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Reply to Visit Query"), E::Hidden },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&GoTo Next Incomplete Visit"), E::Hidden },
    });
    connect(m_visitMenu, &QMenu::aboutToShow, this, &DataMenu::slotAssessAboutToShow);

    m_plateMenu = buildMenu<DataMenu>(this, QT_TR_NOOP(" &Plate "), m_plateActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Save"), 0, nullptr, &DataMenu::m_saveMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Revert to Last Save..."), E::Separator, &RecordPageMenu::slotPageRevert },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Review &Images..."), E::Separator, &RecordPageMenu::slotPageReview },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Change Keys..."), 0, &RecordPageMenu::slotPageFixKey },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Delete This Page..."), E::Separator, &RecordPageMenu::slotPageDelete },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Set Page &Missed..."), 0, &DataMenu::slotPageMarkLost },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Unset Page Missed..."), E::Separator, &DataMenu::slotPageUnmarkLost },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Reply to &Page Query..."), E::Hidden },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Conte&xt"), 0, &RecordPageMenu::slotPageContext },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Show Field Properties"), E::Separator, &RecordPageMenu::slotPageProperty },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&List All Outstanding Problems on This Page"), 0,
          &RecordPageMenu::slotPageListProblem },
        { QT_TRANSLATE_NOOP("QCoreApplication", "List &History of All Changes on This Page"), 0,
          &RecordPageMenu::slotPageShowHistory },
        { QT_TRANSLATE_NOOP("QCoreApplication", "List DD&E Status on This Page"), E::Separator,
          &DataMenu::slotPageDDE },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Attach Subject Document..."), E::HiddenInWeb,
          &DataMenu::slotPageAttach },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&GoTo Next Incomplete Page"), E::Hidden },
    });
    fillSaveMenu();

    m_fieldMenu = buildMenu<DataMenu>(this, QT_TR_NOOP(" Fie&ld "), m_fieldActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Set Field Missing"), E::Separator, nullptr,
          &DataMenu::m_missingMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Revert to Last Save..."), E::Separator, &DataMenu::slotFieldRevert },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Add Reason for Data Value..."), 0, &RecordPageMenu::slotFieldAddReason },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Edit Reason for Data Value..."), 0, &RecordPageMenu::slotFieldEditReason },
        { QT_TRANSLATE_NOOP("QCoreApplication", "De&lete Reason for Data Value..."), E::Separator,
          &RecordPageMenu::slotFieldDeleteReason },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Reply to Query..."), 0, &RecordPageMenu::slotFieldReplyQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Add &Query..."), 0, &RecordPageMenu::slotFieldAddQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Edit Query..."), 0, &RecordPageMenu::slotFieldEditQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Re&solve Query..."), E::Hidden },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Delete Query..."), E::Separator, &RecordPageMenu::slotFieldDeleteQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "A&pprove Queries and Reasons..."), 0, &DataMenu::slotFieldApprove },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Re&view Queries and Reasons..."), E::Separator,
          &DataMenu::slotFieldReview },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Show Field Properties"), E::Separator, &RecordPageMenu::slotFieldProperty },
        { QT_TRANSLATE_NOOP("QCoreApplication", "List &History of All Changes on This Field"), 0,
          &RecordPageMenu::slotFieldShowHistory },
    });
    prepareMissingMenu();

    buildWindowMenu();
    buildHelpMenu(HelpWithPageHelp);

    setTaskSetEnabled(false);
    for (QMenu *menu : { m_fileMenu, m_editMenu, m_viewMenu, m_showMenu, m_plateMenu, m_fieldMenu, m_helpMenu })
        m_imagePopup->addMenu(menu);
    for (QMenu *menu : { m_subjectMenu, m_visitMenu, m_selectMenu })
        m_treePopup->addMenu(menu);
    m_helpActions.at(HelpTaskInstructions)->setEnabled(false);
    hideHideList();
    setShortcutsActive(true);
}

QList<QMenu *> DataMenu::barMenus() const
{
    return { m_fileMenu, m_editMenu, m_viewMenu, m_selectMenu, m_showMenu, m_subjectMenu,
             m_visitMenu, m_plateMenu, m_fieldMenu, m_windowMenu, m_helpMenu };
}

void DataMenu::addMenusTo(QMenuBar *bar)
{
    for (QMenu *menu : barMenus()) {
        QAction *entry = bar->addMenu(menu);
        if (menu == m_showMenu)
            m_showBarAction = entry;
        else if (menu == m_subjectMenu)
            m_subjectBarAction = entry;
        else if (menu == m_visitMenu)
            m_visitBarAction = entry;
        if (menu == m_showMenu || menu == m_subjectMenu || menu == m_visitMenu)
            entry->setVisible(!m_navigationHidden);
    }
}

void DataMenu::setAssessmentTexts(const QStringList &texts)
{
    m_assessmentTexts = texts;
}

// ---- study binding -----------------------------------------------------------

void DataMenu::setDataForm(QObject *form)
{
    m_dataForm = form;
}

void DataMenu::setStudy(QObject *study)
{
    m_navigationHidden = false;
    Study *bound = bindStudy(study);
    if (!bound)
        return;
    const EdcUserPerm *permissions = permissionsOf(bound);
    const QString version = serverVersionOf(bound);
    setEntryEnabled(m_fileActions, FileCreatePackage, grants(permissions, 13) || grants(permissions, 14));
    setEntryEnabled(m_fileActions, FileOdmExport,
                    bound->getDB() && !isVersionBelow5_7(version) && grants(permissions, 15));
}

void DataMenu::setShortcutsActive(bool on)
{
    setNewStudyShortcut(on);
    Study *bound = liveStudy();
    if (on && bound) {
        const EdcUserPerm *permissions = permissionsOf(bound);
        const bool selections = grants(permissions, 8);
        // The last two separators of the Select menu, found from its end.
        int separatorsSeen = 0;
        const QList<QAction *> entries = m_selectMenu->actions();
        for (auto it = entries.crbegin(); it != entries.crend() && separatorsSeen < 2; ++it) {
            if ((*it)->isSeparator()) {
                (*it)->setVisible(selections);
                ++separatorsSeen;
            }
        }
        for (int i = SelectByFields; i < m_selectActions.size(); ++i)
            m_selectActions.at(i)->setVisible(selections);
        setReloadVisible(grants(permissions, 18));
        setEntryEnabled(m_fileActions, FileSubmitPdf, grants(permissions, 28) && !bound->isReadOnly());
    }
    setViewShortcuts(on);
}

// ---- states reported by the views ------------------------------------------------

void DataMenu::setSaveDrfEnabled(bool on)
{
    setEntryEnabled(m_fileActions, FileSaveDrf, on);
}

void DataMenu::setTaskRecordsEnabled(bool on)
{
    setEntryEnabled(m_showActions, ShowTaskRecords, on);
    if (!on) {
        m_taskRecordsShown = false;
        setEntryChecked(m_showActions, ShowAllRecords, true);
        setEntryChecked(m_showActions, ShowTaskRecords, false);
    }
}

void DataMenu::setTaskRecordsShown(bool on)
{
    m_taskRecordsShown = on;
    setEntryChecked(m_showActions, ShowTaskRecords, on);
}

void DataMenu::setSubjectEntries(bool add, bool reply, bool expand)
{
    setEntryEnabled(m_subjectActions, SubjectNew, add && studyWritable());
    setEntryEnabled(m_subjectActions, SubjectReply, reply);
    setEntryEnabled(m_subjectActions, SubjectExpand, expand);
    setEntryEnabled(m_subjectActions, SubjectCollapse, expand);
}

void DataMenu::setChangeSubjectEnabled(bool on)
{
    setEntryEnabled(m_subjectActions, SubjectChange, on && studyWritable());
}

void DataMenu::setImportCrfsEnabled(bool on)
{
    setEntryEnabled(m_subjectActions, SubjectImport, on);
}

void DataMenu::setNextSubjectEnabled(bool on)
{
    setEntryEnabled(m_subjectActions, SubjectNext, on);
}

void DataMenu::setAddVisitsEnabled(bool on)
{
    setEntryEnabled(m_visitActions, VisitAdd, on && studyWritable());
}

void DataMenu::setVisitEntries(bool missed, bool unmissed, bool reply)
{
    setEntryEnabled(m_visitActions, VisitMissed, missed && studyWritable());
    setEntryEnabled(m_visitActions, VisitUnmissed, unmissed && studyWritable());
    setEntryEnabled(m_visitActions, VisitReply, reply);
}

void DataMenu::setNextVisitEnabled(bool on)
{
    setEntryEnabled(m_visitActions, VisitNext, on);
}

void DataMenu::setChangeKeysEnabled(bool on)
{
    setEntryEnabled(m_plateActions, PlateChangeKeys, on && studyWritable());
}

void DataMenu::setPageMissedEnabled(bool on)
{
    setEntryEnabled(m_plateActions, PlateMissed, on && studyWritable());
}

void DataMenu::setPageUnmissedEnabled(bool on)
{
    setEntryEnabled(m_plateActions, PlateUnmissed, on && studyWritable());
}

void DataMenu::setPageDdeEnabled(bool on)
{
    setEntryEnabled(m_plateActions, PlateDde, on);
}

void DataMenu::setAttachEnabled(bool on)
{
    setEntryEnabled(m_plateActions, PlateAttach, on);
}

void DataMenu::setNextPageEnabled(bool on)
{
    setEntryEnabled(m_plateActions, PlateNext, on);
}

void DataMenu::setPageEntriesEnabled(bool on)
{
    for (int i = 0; i < m_plateActions.size(); ++i) {
        if (i != PlateNext)
            m_plateActions.at(i)->setEnabled(on);
    }
    m_saveMenu->setEnabled(on);
    for (int entry : { PlateReply, PlateHistory, PlateDde })
        setEntryEnabled(m_plateActions, entry, false);
}

void DataMenu::setPageSaveEnabled(bool final, bool incomplete, bool pending, bool revert)
{
    applyPageSave(final, incomplete, pending, revert, PlateRevert);
}

void DataMenu::setApproveEnabled(bool on)
{
    setEntryEnabled(m_fieldActions, FieldApproveEntry, on);
}

void DataMenu::setReviewEnabled(bool on)
{
    setEntryEnabled(m_fieldActions, FieldReviewEntry, on);
}

void DataMenu::setTaskSelectionEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectByTask, on);
    setEntryEnabled(m_selectActions, SelectExportTasks, on);
}

void DataMenu::setDefineTasksEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectDefineTasks, on);
}

void DataMenu::setModeLevelEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectModeLevel, on && studyWritable());
}

void DataMenu::setBatchValidateEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectBatchValidate, on && studyWritable());
}

void DataMenu::setBatchSignEnabled(bool on)
{
    setEntryEnabled(m_selectActions, SelectBatchSign, on && studyWritable());
}

void DataMenu::setNavigationHidden(bool hide, bool apply)
{
    m_navigationHidden = hide;
    if (!hide && !apply)
        return;
    for (QAction *entry : { m_showBarAction.data(), m_subjectBarAction.data(), m_visitBarAction.data() }) {
        if (entry)
            entry->setVisible(!hide);
    }
}

// ---- slots that do more than forward ------------------------------------------------

void DataMenu::slotDataView(QAction *id)
{
    switchView(id, ViewData);
}

void DataMenu::slotShowAllRecord()
{
    if (isEcSuspended())
        return;
    m_taskRecordsShown = false;
    emit ShowSelected(false);
}

void DataMenu::slotShowSelected()
{
    if (isEcSuspended())
        return;
    m_taskRecordsShown = true;
    emit ShowSelected(true);
}

void DataMenu::slotShowAllPatient()
{
    if (isEcSuspended())
        return;
    m_subjectFilter = ShowAllSubjects;
    emit ShowAllPatient();
}

void DataMenu::slotShowPotential()
{
    if (isEcSuspended())
        return;
    m_subjectFilter = ShowPotentialSubjects;
    emit ShowPotential();
}

void DataMenu::slotShowEnroll()
{
    if (isEcSuspended())
        return;
    m_subjectFilter = ShowEnrolledSubjects;
    emit ShowEnroll();
}

void DataMenu::slotShowComplete()
{
    if (isEcSuspended())
        return;
    m_subjectFilter = ShowCompleteSubjects;
    emit ShowComplete();
}

void DataMenu::slotShowIncomplete()
{
    if (isEcSuspended())
        return;
    m_subjectFilter = ShowIncompleteSubjects;
    emit ShowIncomplete();
}

void DataMenu::slotPatientAboutToShow()
{
    setEntryChecked(m_showActions, ShowTaskRecords, m_taskRecordsShown);
    setEntryChecked(m_showActions, ShowAllRecords, !m_taskRecordsShown);
    for (int i = ShowAllSubjects; i <= ShowIncompleteSubjects; ++i)
        setEntryChecked(m_showActions, i, i == m_subjectFilter);
}

void DataMenu::slotSelectAboutToShow()
{
    for (int i : { int(SelectAll), int(SelectByTask), int(SelectByFields), int(SelectByDrf), int(SelectBatchSign) })
        setEntryChecked(m_selectActions, i, i == selectMode);
    if (isWebMode()) {
        setEntryEnabled(m_selectActions, SelectExportTasks, false);
        setEntryEnabled(m_selectActions, SelectImportTasks, false);
    }
    if (!studyWritable()) {
        setEntryEnabled(m_selectActions, SelectDefineTasks, false);
        setEntryEnabled(m_selectActions, SelectImportTasks, false);
    }
}

void DataMenu::slotAssessAboutToShow()
{
}

void DataMenu::slotAssessmentAdd(QAction *id)
{
    if (!id)
        return;
    bool isIndex = false;
    const int index = id->data().toInt(&isIndex);
    if (!isIndex || index < 0 || index >= m_assessmentTexts.size())
        return;
    emit AssessmentAdd(index);
    emit AssessmentAdd(m_assessmentTexts.at(index));
}

int DataMenu::sharedEntry(SharedEntry entry) const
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

QList<int> DataMenu::fieldInformationEntries() const
{
    return { FieldPropertiesEntry, FieldHistoryEntry };
}

int DataMenu::viewPanelCode() const
{
    return panelCodeOf(m_dataForm.data());
}

bool DataMenu::isImagePageSet() const
{
    return false;
}

QList<int> DataMenu::fieldStateEntries() const
{
    return { FieldRevertEntry, FieldAddReasonEntry, FieldEditReasonEntry, FieldDeleteReasonEntry,
             FieldReplyEntry, FieldAddQueryEntry, FieldEditQueryEntry, FieldDeleteQueryEntry };
}

// ---- forwarding slots ------------------------------------------------------------

#define ZT_FORWARD(slotName, signalCall)                                                                              \
    void DataMenu::slotName()                                                                                          \
    {                                                                                                                  \
        if (!ignoresEntries())                                                                                         \
            emit signalCall;                                                                                           \
    }

ZT_FORWARD(slotFileSubmitPDF, FileSubmitPDF())
ZT_FORWARD(slotFileSaveDRF, FileSaveDRF())
ZT_FORWARD(slotFileBookmark, FileBookmark())
ZT_FORWARD(slotCreatePackage, CreatePatientPackage())
ZT_FORWARD(slotOdmExport, OdmExport())
ZT_FORWARD(slotAllSelection, AllSelection())
ZT_FORWARD(slotTaskSelection, TaskSelection())
ZT_FORWARD(slotDataSelection, DataSelection())
ZT_FORWARD(slotDrfSelection, DrfSelection())
ZT_FORWARD(slotTaskDefine, TaskDefine())
ZT_FORWARD(slotTaskExport, TaskExport())
ZT_FORWARD(slotTaskImport, TaskImport())
ZT_FORWARD(slotM_L_Selection, M_L_Selection())
ZT_FORWARD(slotBatchSelection, BatchSelection())
ZT_FORWARD(slotBatchSign, BatchSign())
ZT_FORWARD(slotDataAddPatient, DataAddPatient())
ZT_FORWARD(slotDataChangePatient, DataChangePatient())
ZT_FORWARD(slotDataOpenAllVisit, DataOpenAllVisit())
ZT_FORWARD(slotDataCloseAllVisit, DataCloseAllVisit())
ZT_FORWARD(slotDataImportDoc, DataImportDoc())
ZT_FORWARD(slotAssessmentNew, AssessmentNew())
ZT_FORWARD(slotAssessmentLost, AssessmentLost())
ZT_FORWARD(slotAssessmentUnlost, AssessmentUnlost())
ZT_FORWARD(slotPageMarkLost, PageMarkLost())
ZT_FORWARD(slotPageUnmarkLost, PageUnmarkLost())
ZT_FORWARD(slotPageDDE, PageDDE())
ZT_FORWARD(slotPageAttach, PageAttach())
ZT_FORWARD(slotFieldRevert, FieldRevert(m_currentField, liveRecord()))
ZT_FORWARD(slotFieldResolveQuery, FieldResolveQuery(m_currentField, liveRecord()))
ZT_FORWARD(slotFieldApprove, FieldApprove(liveRecord()))
ZT_FORWARD(slotFieldReview, FieldReview(liveRecord()))

#undef ZT_FORWARD

#include "moc_datamenu.cpp"
