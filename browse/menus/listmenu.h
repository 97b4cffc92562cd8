#pragma once

#include "menus/menuset.h"

// The menus of the record list page (tab 9).
class ListMenu : public MenuSet
{
    Q_OBJECT

public:
    enum FileEntry {
        FileStatExport, FileImportEntry, FileExport, FileCustomExport, FileSaveDrf, FileSavePdf, FileBookmarkEntry,
        FileSaveTaskEntry, FilePrintEntry, FilePrintTaskEntry, FileEmailEntry, FileCreatePackage, FileOdmExport
    };
    enum SelectEntry {
        SelectAll, SelectFields, SelectSearch, SelectByViewEntry, SelectCancelViewEntry, SelectDefineViews, SelectExportViews,
        SelectImportViews, SelectModeLevel, SelectRefresh
    };
    enum ShowEntry { ShowAllPlates, ShowTaskPlates, ShowAllRecords, ShowTaskRecords };
    enum PageEntry { PageSave, PageReviewEntry, PageChangeKeys, PageDeleteEntry, PageContextEntry, PageHistoryEntry };

    explicit ListMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    QMenu *editMenu() const { return m_editMenu; }
    QMenu *selectMenu() const { return m_selectMenu; }
    QMenu *showMenu() const { return m_showMenu; }
    QMenu *pageMenu() const { return m_pageMenu; }
    QMenu *saveMenu() const { return m_saveMenu; }
    QMenu *fieldMenu() const { return m_fieldMenu; }
    const QList<QAction *> &selectActions() const { return m_selectActions; }
    const QList<QAction *> &showActions() const { return m_showActions; }
    const QList<QAction *> &pageActions() const { return m_pageActions; }
    const QList<QAction *> &saveActions() const { return m_saveActions; }
    const QList<QAction *> &fieldActions() const { return m_fieldActions; }

    void setStudy(QObject *study) override;
    void setShortcutsActive(bool on);

    void setExportEnabled(bool on);
    void setSaveDrfEnabled(bool on);
    void setSavePdfEnabled(bool on);
    void setBookmarkedPdfEnabled(bool on);
    void setPrintEnabled(bool on);
    void setTaskSetEnabled(bool on);
    void setFieldSelectionEnabled(bool on);
    void setSearchEnabled(bool on);
    void setByViewEnabled(bool on);
    void setCancelViewEnabled(bool on);
    void setDefineViewsEnabled(bool on);
    void setModeLevelEnabled(bool on);
    void setRefreshEnabled(bool on);
    void setTaskPlatesEnabled(bool on);
    void setTaskRecordsEnabled(bool on);
    void setPlateFilterVisible(bool on);
    void setReviewImagesEnabled(bool on);
    void setChangeKeysEnabled(bool on);
    void setDeletePageEnabled(bool on);
    void setContextEnabled(bool on);
    void setPageHistoryEnabled(bool on);
    void setPageSaveEnabled(bool final, bool incomplete, bool pending);
    void setApproveEnabled(bool on);
    void setReviewEnabled(bool on);
    int recordSet() const { return m_recordSet; }
    void setRecordSet(int set) { m_recordSet = set; }

    // 1 while the list shows task plates, else all plates; set by the list page.
    int plateSet = 0;

Q_SIGNALS:
    void FileSas();
    void FileImport();
    void FileSave();
    void FileCustomExp();
    void FileSaveDRF();
    void FileSavePDF();
    void FileBookmark();
    void FilePrint();
    void CreatePatientPackage();
    void OdmExport();
    void ClearEdcTask();
    void FieldSelection();
    void SearchValue();
    void SelectByView();
    void SelectCancelView();
    void SelectDefineView();
    void SelectExportView();
    void SelectImportView();
    void ChangeLevel();
    void ReloadPlate();
    void AllSelection();
    void DataSelection();
    void ShowAllRecord();
    void ShowSelectedRecord();
    void PageSaveFinal();
    void PageSaveIncomplete();
    void PageSavePending();
    void PageReview();
    void PageFixKey();
    void PageDelete();
    void PageContext();
    void PageHistory();
    void PageSaveEnabled(bool final, bool incomplete, bool pending);
    void FieldApprove();
    void FieldReview();

public Q_SLOTS:
    void slotListView(QAction *id);
    void slotShowAllRecord();
    void slotShowSelectedRecord();
    void slotAboutToShow();
    void slotFileSas();
    void slotFileImport();
    void slotFileSave();
    void slotFileCustomExp();
    void slotFileSaveDRF();
    void slotFileSavePDF();
    void slotFileBookmark();
    void slotFilePrint();
    void slotCreatePackage();
    void slotOdmExport();
    void slotClearEdcTask();
    void slotFieldSelection();
    void slotSearchValue();
    void slotSelectByView();
    void slotSelectCancelView();
    void slotSelectDefineView();
    void slotSelectExportView();
    void slotSelectImportView();
    void slotChangeLevel();
    void slotReloadPlate();
    void slotAllSelection();
    void slotDataSelection();
    void slotPageSaveFinal();
    void slotPageSaveIncomplete();
    void slotPageSavePending();
    void slotPageReview();
    void slotPageFixKey();
    void slotPageDelete();
    void slotPageContext();
    void slotPageHistory();
    void slotFieldApprove();
    void slotFieldReview();

private:
    void buildMenus();
    Study *liveStudy() const;
    // "&Email..." follows the reporting view, or a loaded task set.
    void applyEmailRule(bool reported);

    QMenu *m_selectMenu = nullptr;
    QList<QAction *> m_selectActions;
    QMenu *m_showMenu = nullptr;
    QList<QAction *> m_showActions;
    QMenu *m_saveMenu = nullptr;
    QList<QAction *> m_saveActions;
    QMenu *m_pageMenu = nullptr;
    QList<QAction *> m_pageActions;
    QMenu *m_fieldMenu = nullptr;
    QList<QAction *> m_fieldActions;
    int m_recordSet = 2;
    QPointer<QObject> m_study;
    bool m_taskSetLoaded = false;
};
