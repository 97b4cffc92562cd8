#pragma once

#include "menus/menuset.h"

// The menus of the reports page (tab 7). Its Window menu is the one whose
// "Toggle Full Window" works, and through which every set's Window menu
// learns of floating report windows.
class ReportMenu : public MenuSet
{
    Q_OBJECT

public:
    enum FileEntry { FileSaveOutput, FileDownloadEntry, FilePrintEntry, FileSaveTaskEntry, FilePrintTaskEntry,
                     FileEmailEntry };
    enum SaveOutputEntry { OutputHtml, OutputArchive, OutputPdf, OutputExcel, OutputText };
    enum SelectEntry { SelectReportList, SelectDefine, SelectExport, SelectImport };

    explicit ReportMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    QMenu *editMenu() const { return m_editMenu; }
    ZTeditMenu *editMenuObject() const { return m_editMenuObject; }
    QMenu *saveOutputMenu() const { return m_saveOutputMenu; }
    QMenu *selectMenu() const { return m_selectMenu; }
    const QList<QAction *> &saveOutputActions() const { return m_saveOutputActions; }
    const QList<QAction *> &selectActions() const { return m_selectActions; }

    void setStudy(QObject *study) override { m_study = study; }
    void setShortcutsActive(bool on);

    void setDownloadEnabled(bool on);
    void setOutputEnabled(bool excel, bool other);
    void setOutputEnabled(bool on);
    void setTaskSetEnabled(bool on);
    void setReportListEnabled(bool on);
    void setReportDefinitionEnabled(bool on);
    void setShowCommandEnabled(bool on);
    // Called by the reports page after it refilled its Window menu, with
    // true exactly when a floating report window exists.
    void toggleWindowMenuActions(bool on);

Q_SIGNALS:
    void FileSaveAsHTML();
    void FileArchiveHTML();
    void FileSave();
    void FileSaveAsXLSX();
    void FileSaveAsText();
    void FileDownload();
    void FilePrint();
    void SelectRunReport();
    void SelectDefineReport();
    void SelectExportReport();
    void SelectImportReport();
    void ToggleFullReport();
    void ToggleWindowMenuActions(bool on);

public Q_SLOTS:
    void slotReportView(QAction *id);
    void slotFileSaveAsHTML();
    void slotFileArchiveHTML();
    void slotFileSave();
    void slotFileSaveAsXLSX();
    void slotFileSaveAsText();
    void slotFileDownload();
    void slotFilePrint();
    void slotSelectRunReport();
    void slotSelectDefineReport();
    void slotSelectExportReport();
    void slotSelectImportReport();

private:
    void buildMenus();

    QMenu *m_saveOutputMenu = nullptr;
    QList<QAction *> m_saveOutputActions;
    QMenu *m_selectMenu = nullptr;
    QList<QAction *> m_selectActions;
    QPointer<QObject> m_study;
};
