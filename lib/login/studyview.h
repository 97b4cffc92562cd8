#pragma once

#include "ui_studyview.h"

#include <QWidget>

class QItemSelectionModel;
class QPushButton;
class QToolButton;
class StudyList;
class StudyModel;
class StudyTable;

// The study chooser page of the login window: a tool bar (icon or list view, three
// sorts), the studies as a grid of cards or as a table sharing one model and one
// selection, and a bottom bar with the selection label and "Continue".
class StudyView : public QWidget, public Ui::StudyView
{
    Q_OBJECT

public:
    explicit StudyView(QWidget *parent = nullptr);
    ~StudyView() override;

    StudyModel *studyModel() const { return m_model; }
    StudyList *studyList() const { return m_list; }
    StudyTable *studyTable() const { return m_table; }
    QToolButton *iconButton() const { return lwBtn; }
    QToolButton *listButton() const { return tvBtn; }
    QPushButton *continueButton() const { return studyBtn; }
    QLabel *selectionLabel() const { return ssLb; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotSortId();
    void slotSortName();
    void slotSortStatus();
    void slotShowIconView(bool b);
    void slotShowListView(bool b);

private:
    void showIcons(bool icons);
    void paintToolButton(QToolButton *button, QPainter *painter) const;
    void paintSortGlyph(QToolButton *button, QPainter *painter) const;

    StudyList *m_list = nullptr;
    StudyTable *m_table = nullptr;
    StudyModel *m_model = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    QToolButton *m_pressedSort = nullptr;
    bool m_hover = false;
    bool m_pressed = false;
};
