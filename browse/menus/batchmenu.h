#pragma once

#include "menus/menuset.h"

// The menus of the batch edits page (tab 10). Web mode changes nothing here.
class BatchMenu : public MenuSet
{
    Q_OBJECT

public:
    enum FileEntry { FileReload, FileNewControl, FileOpenControl, FileCloseControl, FileSaveControl, FileAddLogs,
                     FileClearLogs, FileSaveLog };
    enum SaveLogEntry { LogExcel, LogHtml, LogXml };

    explicit BatchMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    QMenu *saveLogMenu() const { return m_saveLogMenu; }
    const QList<QAction *> &saveLogActions() const { return m_saveLogActions; }

    void setStudy(QObject *study) override { m_study = study; }
    void setShortcutsActive(bool on);

    void setCloseControlEnabled(bool on);
    void setSaveControlEnabled(bool on);
    void setClearLogsEnabled(bool on);
    // Shows the log-file entries (on) or the control-file entries.
    void setLogMode(bool on);
    void setSaveLogEnabled(bool xml, bool other);
    void setEcMode(int mode) { m_ecMode = mode; }
    int ecMode() const { return m_ecMode; }

Q_SIGNALS:
    void FileNewCtl();
    void FileOpenCtl();
    void FileCloseCtl();
    void FileSaveCtl();
    void FileOpenLog();
    void FileClearLog();
    void FileExportXLSX();
    void FileExportHTML();
    void FileExportXML();

public Q_SLOTS:
    void slotBatchView(QAction *id);
    void slotFileNewCtl();
    void slotFileOpenCtl();
    void slotFileCloseCtl();
    void slotFileSaveCtl();
    void slotFileOpenLog();
    void slotFileClearLog();
    void slotFileExportXLSX();
    void slotFileExportHTML();
    void slotFileExportXML();

private:
    void buildMenus();

    QMenu *m_saveLogMenu = nullptr;
    QList<QAction *> m_saveLogActions;
    int m_ecMode = 0;
    QPointer<QObject> m_study;
};
