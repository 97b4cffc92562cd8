#pragma once

#include "menus/menuset.h"

// The menus of the study home page (tab 0).
class StudyMenu : public MenuSet
{
    Q_OBJECT

public:
    explicit StudyMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    QMenu *popupMenu() const { return m_popupMenu; }

Q_SIGNALS:
    void FileSave();
    void FilePrint();

public Q_SLOTS:
    void slotStudyView(QAction *id);
    void slotFileSave();
    void slotFilePrint();

private:
    void buildMenus();

    QMenu *m_popupMenu = nullptr;
};
