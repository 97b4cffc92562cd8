#pragma once

#include "menus/recordpagemenu.h"

// The menus of the incoming-image page (tab 6): the incoming page view and
// the image tree.
class FaxMenu : public RecordPageMenu
{
    Q_OBJECT

public:
    enum FileEntry { FileReload, FileSavePdf, FileSaveTaskEntry, FilePrintEntry, FilePrintTaskEntry, FileEmailEntry };
    enum SelectEntry {
        SelectAutomatic, SelectManual, SelectEdc, SelectByTask, SelectDefineTasks, SelectExportTasks,
        SelectImportTasks, SelectNextSet, SelectPreviousSet
    };
    enum PlateEntry {
        PlateSave, PlateRevert, PlateReview, PlateChangeBarcode, PlateDelete, PlateContext, PlateProperties,
        PlateProblems, PlateHistory
    };
    enum FieldEntry {
        FieldMissing, FieldAddReasonEntry, FieldEditReasonEntry, FieldDeleteReasonEntry, FieldReplyEntry,
        FieldAddQueryEntry, FieldEditQueryEntry, FieldDeleteQueryEntry, FieldPropertiesEntry, FieldHistoryEntry
    };

    explicit FaxMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    QMenu *imagePopup() const { return m_imagePopup; }
    QMenu *selectPopup() const { return m_selectPopup; }

    void setFaxForm(QObject *form);
    void setStudy(QObject *study) override;
    void setShortcutsActive(bool on);

    void setTaskInstructionsEnabled(bool on);
    void setRevertEnabled(bool on, const QString &text);
    void setChangeBarcodeEnabled(const QString &text, bool on);
    void setPageEntriesEnabled(bool on);
    void setPageSaveEnabled(bool final, bool incomplete, bool pending);
    void setSetNavigationEnabled(bool on);
    void setImageTaskDefinitionEnabled(bool on);
    void setImageTaskSelectionEnabled(bool on);
    void setRetrievalEnabled(bool retrieve, bool edc);

    // Written by the image view and the image tree.
    bool pageBlocked = true;
    // 1 manual, 2 EDC data entry, 3 by task, anything else automatic.
    int retrievalMode = 0;

Q_SIGNALS:
    void FaxSelection();
    void FaxManualSelection();
    void FaxRawSelection();
    void FaxTaskSelection();
    void FaxTaskDefine();
    void FaxTaskExport();
    void FaxTaskImport();
    void FaxNextSet();
    void FaxPrevSet();

public Q_SLOTS:
    void slotFaxView(QAction *id);
    void slotSelectAboutToShow();
    void slotFaxSelection();
    void slotFaxManualSelection();
    void slotFaxRawSelection();
    void slotFaxTaskSelection();
    void slotFaxTaskDefine();
    void slotFaxTaskExport();
    void slotFaxTaskImport();
    void slotFaxNextSet();
    void slotFaxPrevSet();

private:
    void buildMenus();
    QList<int> fieldStateEntries() const override;
    QList<int> fieldInformationEntries() const override;
    int viewPanelCode() const override;
    bool isImagePageSet() const override;
    bool fieldStatesBlocked() const override;
    int sharedEntry(SharedEntry entry) const override;

    QMenu *m_imagePopup = nullptr;
    QMenu *m_selectPopup = nullptr;
    QPointer<QObject> m_faxForm;
};
