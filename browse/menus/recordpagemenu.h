#pragma once

#include "menus/fieldmenustates.h"
#include "menus/menuset.h"

#include <QPointer>
#include <QStringList>

class FieldWidget;
class Record;
class Study;

// What the menus of the two pages that show a record over its page image (the
// data page and the incoming-image page) share: the Reload and Save
// submenus, "Set Field Missing", the Field entries that act on the focused
// field of the record, and the guard that ignores entries while the client is
// busy loading or running an edit check.
class RecordPageMenu : public MenuSet
{
    Q_OBJECT

public:
    explicit RecordPageMenu(QObject *parent);

    QMenu *editMenu() const { return m_editMenu; }
    QMenu *saveMenu() const { return m_saveMenu; }
    QMenu *plateMenu() const { return m_plateMenu; }
    QMenu *fieldMenu() const { return m_fieldMenu; }
    QMenu *missingMenu() const { return m_missingMenu; }
    QMenu *selectMenu() const { return m_selectMenu; }
    const QList<QAction *> &saveActions() const { return m_saveActions; }
    const QList<QAction *> &plateActions() const { return m_plateActions; }
    const QList<QAction *> &fieldActions() const { return m_fieldActions; }
    const QList<QAction *> &selectActions() const { return m_selectActions; }
    const QStringList &missingCodes() const { return m_missingCodes; }

    // The "Set Field Missing" submenu when it is enabled, else null.
    QMenu *markMissingMenu() const;
    void setMarkMissingEnabled(bool on);
    void setFieldEntriesEnabled(bool on);
    // The field that holds the focus on the page and its record.
    void setCurrentField(FieldWidget *field, QObject *record, bool readOnly);

    // ---- states both pages report for the same entries ----
    void setSavePdfEnabled(bool on);
    // "&Print..." and "&Email...".
    void setPrintEnabled(bool on);
    // "Save Task Set...", "Print Task Set..." and "&Email...".
    void setTaskSetEnabled(bool on);
    void setReviewImagesEnabled(bool on);
    void setDeletePageEnabled(bool on);
    void setContextEnabled(bool on);
    void setPagePropertiesEnabled(bool on);
    void setPageProblemsEnabled(bool on);
    void setPageHistoryEnabled(bool on);

    // The work mode (0 View, 1 Edit, 2 Modify, 3 Validate, 4 DDE) and save level
    // in force for the record shown; written by the views that hold the record.
    int workMode = 1;
    int saveLevel = 0;
    int qcProblem() const { return m_qcProblem; }
    bool recordReadOnly() const { return m_recordReadOnly; }
    FieldWidget *currentField() const;

Q_SIGNALS:
    void FileSave();
    void FilePrint();
    void PageSaveFinal();
    void PageSaveIncomplete();
    void PageSavePending();
    void PageRevert();
    void PageReview();
    void PageFixKey();
    void PageDelete();
    void PageContext();
    void PageProperty();
    void PageListProblem();
    void PageShowHistory();
    void PageSaveEnabled(bool final, bool incomplete, bool pending);
    void FieldMarkMissing(QString mcode_name);
    void FieldAddReason(FieldWidget *w, Record *rec);
    void FieldEditReason(FieldWidget *w, Record *rec);
    void FieldDeleteReason(FieldWidget *w, Record *rec);
    void FieldReplyQuery(FieldWidget *w, Record *rec);
    void FieldAddQuery(FieldWidget *w, Record *rec);
    void FieldEditQuery(FieldWidget *w, Record *rec);
    void FieldDeleteQuery(FieldWidget *w, Record *rec);
    void FieldProperty();
    void FieldShowHistory();
    void MarkMissingEnabled(bool enabled);
    void EnableReasonMenu(bool bAdd, bool bEdit, bool bDel);
    void EnableQueryMenu(bool bAdd, bool bEdit, bool bReply, bool bDel);

public Q_SLOTS:
    // The query category of the record panel changed (or the focused field):
    // recomputes the field-level entries.
    void slotQcProbChanged(int prob);
    void slotFieldMarkMissing(QAction *id);
    void slotFileSave();
    void slotFilePrint();
    void slotPageSaveFinal();
    void slotPageSaveIncomplete();
    void slotPageSavePending();
    void slotPageRevert();
    void slotPageReview();
    void slotPageFixKey();
    void slotPageDelete();
    void slotPageContext();
    void slotPageProperty();
    void slotPageListProblem();
    void slotPageShowHistory();
    void slotFieldAddReason();
    void slotFieldEditReason();
    void slotFieldDeleteReason();
    void slotFieldReplyQuery();
    void slotFieldAddQuery();
    void slotFieldEditQuery();
    void slotFieldDeleteQuery();
    void slotFieldProperty();
    void slotFieldShowHistory();

protected:
    // Entries both pages have, at places of their own.
    enum class SharedEntry {
        FileSavePdf, FilePrint, FileSaveTask, FilePrintTask, FileEmail,
        PlateReview, PlateDelete, PlateContext, PlateProperties, PlateProblems, PlateHistory
    };
    virtual int sharedEntry(SharedEntry entry) const = 0;

    bool ignoresEntries() const override;

    Study *liveStudy() const;
    bool studyWritable() const;
    Record *liveRecord() const;

    void fillSaveMenu();
    // Connects the "Set Field Missing" submenu, which holds "(none)" until a study binds.
    void prepareMissingMenu();
    // Stores the study and refills the missing-value codes from it.
    Study *bindStudy(QObject *study);
    // The save entries with the write gate applied; the values after the gate
    // are emitted with PageSaveEnabled.
    void applyPageSave(bool final, bool incomplete, bool pending, bool revert, int revertEntry);
    // Makes the widget holding the focus the current field when it differs.
    void followFocusedField();
    // "Show Field Properties" and the field's history entry.
    void updateFieldInformationEntries();
    // Applies the field-level entries and tells the record panel.
    void applyFieldStates(const FieldMenuStates &states);
    // The Field entries of revert, add, edit and delete reason, reply, add,
    // edit and delete query, in that order (-1: the set has no such entry).
    virtual QList<int> fieldStateEntries() const = 0;
    // The Field entries "Show Field Properties" and "List &History of All
    // Changes on This Field".
    virtual QList<int> fieldInformationEntries() const = 0;
    // The query category at the current entry of the page's record panel; 0
    // while the page is gone.
    virtual int viewPanelCode() const = 0;
    // The incoming-image page decides its field entries with fixed levels and
    // without revert or double data entry.
    virtual bool isImagePageSet() const = 0;
    // The page shown may not be edited at all.
    virtual bool fieldStatesBlocked() const { return false; }
    // Asks a page object for the category of its record panel.
    static int panelCodeOf(QObject *page);

    QMenu *m_saveMenu = nullptr;
    QList<QAction *> m_saveActions;
    QMenu *m_plateMenu = nullptr;
    QList<QAction *> m_plateActions;
    QMenu *m_fieldMenu = nullptr;
    QList<QAction *> m_fieldActions;
    QMenu *m_selectMenu = nullptr;
    QList<QAction *> m_selectActions;
    QMenu *m_missingMenu = nullptr;
    QStringList m_missingCodes;
    QPointer<QObject> m_study;
    QPointer<QObject> m_record;
    QPointer<FieldWidget> m_currentField;
    bool m_recordReadOnly = true;
    int m_qcProblem = 0;
};
