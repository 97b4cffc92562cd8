#pragma once

#include "menus/menuset.h"

// The menus of the subject schedule page (tab 1).
class PatientMenu : public MenuSet
{
    Q_OBJECT

public:
    enum FileEntry { FileSaveExcel, FileEmailEntry };

    explicit PatientMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    QMenu *popupMenu() const { return m_popupMenu; }

    void setShortcutsActive(bool on);
    void setExportEnabled(bool on);

Q_SIGNALS:
    void FileSave();

public Q_SLOTS:
    void slotPatientView(QAction *id);
    void slotFileSave();

private:
    void buildMenus();

    QMenu *m_popupMenu = nullptr;
};
