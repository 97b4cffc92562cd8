#pragma once

#include "menus/recordpagemenu.h"

#include <QStringList>

class FieldWidget;
class Record;
class Study;

// The menus of the data page (tab 2): the record's page view and the record
// tree. While the client is busy loading or running an edit check, its
// forwarding slots ignore every entry but "&New Study...", "E&xit" and Help.
class DataMenu : public RecordPageMenu
{
    Q_OBJECT

public:
    // Indexes of the entries the views and slots address.
    enum FileEntry {
        FileReload, FileSubmitPdf, FileSaveDrf, FileSavePdf, FileBookmarkEntry, FileSaveTaskEntry, FilePrintEntry,
        FilePrintTaskEntry, FileEmailEntry, FileCreatePackage, FileOdmExport
    };
    enum SelectEntry {
        SelectAll, SelectByTask, SelectByFields, SelectByDrf, SelectDefineTasks, SelectExportTasks,
        SelectImportTasks, SelectModeLevel, SelectBatchValidate, SelectBatchSign
    };
    enum ShowEntry { ShowAllRecords, ShowTaskRecords, ShowAllSubjects, ShowPotentialSubjects,
                     ShowEnrolledSubjects, ShowCompleteSubjects, ShowIncompleteSubjects };
    enum SubjectEntry { SubjectNew, SubjectChange, SubjectExpand, SubjectCollapse, SubjectImport,
                        SubjectReply, SubjectNext };
    enum VisitEntry { VisitAdd, VisitMissed, VisitUnmissed, VisitReply, VisitNext };
    enum PlateEntry {
        PlateSave, PlateRevert, PlateReview, PlateChangeKeys, PlateDelete, PlateMissed, PlateUnmissed,
        PlateReply, PlateContext, PlateProperties, PlateProblems, PlateHistory, PlateDde, PlateAttach, PlateNext
    };
    enum FieldEntry {
        FieldMissing, FieldRevertEntry, FieldAddReasonEntry, FieldEditReasonEntry, FieldDeleteReasonEntry,
        FieldReplyEntry, FieldAddQueryEntry, FieldEditQueryEntry, FieldResolveEntry, FieldDeleteQueryEntry,
        FieldApproveEntry, FieldReviewEntry, FieldPropertiesEntry, FieldHistoryEntry
    };

    explicit DataMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    void addMenusTo(QMenuBar *bar) override;

    QMenu *imagePopup() const { return m_imagePopup; }
    QMenu *treePopup() const { return m_treePopup; }
    QMenu *showMenu() const { return m_showMenu; }
    QMenu *subjectMenu() const { return m_subjectMenu; }
    QMenu *visitMenu() const { return m_visitMenu; }
    const QList<QAction *> &showActions() const { return m_showActions; }
    const QList<QAction *> &subjectActions() const { return m_subjectActions; }
    const QList<QAction *> &visitActions() const { return m_visitActions; }
    QStringList assessmentTexts() const { return m_assessmentTexts; }
    void setAssessmentTexts(const QStringList &texts);
    QAction *showBarAction() const { return m_showBarAction; }
    QAction *subjectBarAction() const { return m_subjectBarAction; }
    QAction *visitBarAction() const { return m_visitBarAction; }

    // ---- study binding and shortcuts ----
    void setDataForm(QObject *form);
    void setStudy(QObject *study) override;
    void setShortcutsActive(bool on);

    // ---- states reported by the record tree, the page and the page view ----
    void setSaveDrfEnabled(bool on);
    void setTaskRecordsEnabled(bool on);
    void setTaskRecordsShown(bool on);
    void setSubjectEntries(bool add, bool reply, bool expand);
    void setChangeSubjectEnabled(bool on);
    void setImportCrfsEnabled(bool on);
    void setNextSubjectEnabled(bool on);
    void setAddVisitsEnabled(bool on);
    void setVisitEntries(bool missed, bool unmissed, bool reply);
    void setNextVisitEnabled(bool on);
    void setChangeKeysEnabled(bool on);
    void setPageMissedEnabled(bool on);
    void setPageUnmissedEnabled(bool on);
    void setPageDdeEnabled(bool on);
    void setAttachEnabled(bool on);
    void setNextPageEnabled(bool on);
    void setPageEntriesEnabled(bool on);
    void setPageSaveEnabled(bool final, bool incomplete, bool pending, bool revert);
    void setApproveEnabled(bool on);
    void setReviewEnabled(bool on);
    void setTaskSelectionEnabled(bool on);
    void setDefineTasksEnabled(bool on);
    void setModeLevelEnabled(bool on);
    void setBatchValidateEnabled(bool on);
    void setBatchSignEnabled(bool on);
    void setNavigationHidden(bool hide, bool apply);
    void setEcMode(int mode) { m_ecMode = mode; }

    // ---- state written by the record tree and the views ----
    int selectMode = 0;
    bool taskRecordsShown() const { return m_taskRecordsShown; }
    int subjectFilter() const { return m_subjectFilter; }
    // The record data tab puts the filter back when the record tree could not apply it.
    void setSubjectFilter(int filter) { m_subjectFilter = filter; }
    bool navigationHidden() const { return m_navigationHidden; }
    int ecMode() const { return m_ecMode; }

Q_SIGNALS:
    void FileSubmitPDF();
    void FileSaveDRF();
    void FileBookmark();
    void CreatePatientPackage();
    void OdmExport();
    void AllSelection();
    void TaskSelection();
    void DataSelection();
    void DrfSelection();
    void TaskDefine();
    void TaskExport();
    void TaskImport();
    void M_L_Selection();
    void BatchSelection();
    void BatchSign();
    void ShowSelected(bool checked);
    void ShowAllPatient();
    void ShowPotential();
    void ShowEnroll();
    void ShowComplete();
    void ShowIncomplete();
    void DataAddPatient();
    void DataChangePatient();
    void DataOpenAllVisit();
    void DataCloseAllVisit();
    void DataImportDoc();
    void AssessmentNew();
    void AssessmentLost();
    void AssessmentUnlost();
    void AssessmentAdd(int AE_index);
    void AssessmentAdd(QString AE_name);
    void PageMarkLost();
    void PageUnmarkLost();
    void PageDDE();
    void PageAttach();
    void FieldRevert(FieldWidget *w, Record *rec);
    void FieldResolveQuery(FieldWidget *w, Record *rec);
    void FieldApprove(Record *rec);
    void FieldReview(Record *rec);

public Q_SLOTS:
    void slotDataView(QAction *id);
    void slotShowAllRecord();
    void slotShowSelected();
    void slotShowAllPatient();
    void slotShowPotential();
    void slotShowEnroll();
    void slotShowComplete();
    void slotShowIncomplete();
    void slotPatientAboutToShow();
    void slotSelectAboutToShow();
    void slotAssessAboutToShow();
    void slotAssessmentAdd(QAction *id);

    void slotFileSubmitPDF();
    void slotFileSaveDRF();
    void slotFileBookmark();
    void slotCreatePackage();
    void slotOdmExport();
    void slotAllSelection();
    void slotTaskSelection();
    void slotDataSelection();
    void slotDrfSelection();
    void slotTaskDefine();
    void slotTaskExport();
    void slotTaskImport();
    void slotM_L_Selection();
    void slotBatchSelection();
    void slotBatchSign();
    void slotDataAddPatient();
    void slotDataChangePatient();
    void slotDataOpenAllVisit();
    void slotDataCloseAllVisit();
    void slotDataImportDoc();
    void slotAssessmentNew();
    void slotAssessmentLost();
    void slotAssessmentUnlost();
    void slotPageMarkLost();
    void slotPageUnmarkLost();
    void slotPageDDE();
    void slotPageAttach();
    void slotFieldRevert();
    void slotFieldResolveQuery();
    void slotFieldApprove();
    void slotFieldReview();

private:
    void buildMenus();
    QList<int> fieldStateEntries() const override;
    QList<int> fieldInformationEntries() const override;
    int viewPanelCode() const override;
    bool isImagePageSet() const override;
    int sharedEntry(SharedEntry entry) const override;

    QPointer<QAction> m_showBarAction;
    QPointer<QAction> m_subjectBarAction;
    QPointer<QAction> m_visitBarAction;
    QMenu *m_showMenu = nullptr;
    QList<QAction *> m_showActions;
    QMenu *m_subjectMenu = nullptr;
    QList<QAction *> m_subjectActions;
    QMenu *m_visitMenu = nullptr;
    QList<QAction *> m_visitActions;
    QStringList m_assessmentTexts;
    QMenu *m_imagePopup = nullptr;
    QMenu *m_treePopup = nullptr;
    bool m_taskRecordsShown = false;
    int m_subjectFilter = 2;
    int m_ecMode = 0;
    QPointer<QObject> m_dataForm;
    bool m_navigationHidden = false;
};
