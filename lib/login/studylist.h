#pragma once

#include <QListView>
#include "net/localdb.h"

#include <QPointer>

class StudyModel;
struct StudyItem;

// The chooser's grid of study cards: each study's card with its availability badge
// and, when the local store has one, its logo; "No Study" when there is none.
class StudyList : public QListView
{
    Q_OBJECT

public:
    explicit StudyList(QWidget *parent = nullptr);

    void setDatabase(LocalDB *db) { m_db = db; }
    int studyCount() const;
    void refresh();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void setModel(QAbstractItemModel *model) override;
    void setSelectionModel(QItemSelectionModel *selectionModel) override;

signals:
    void OpenStudy(StudyItem *item);

public slots:
    void slotOpenStudy(const QModelIndex &index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<LocalDB> m_db;
    QPointer<StudyModel> m_model;
};
