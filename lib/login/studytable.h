#pragma once

#include "net/localdb.h"

#include <QPointer>
#include <QTableView>

class StudyModel;
struct StudyItem;

// The chooser's table of studies: number, name and status, with the study's small
// card in the vertical header. It owns the sort direction of both chooser views.
class StudyTable : public QTableView
{
    Q_OBJECT

public:
    explicit StudyTable(QWidget *parent = nullptr);

    void setDatabase(LocalDB *db) { m_db = db; }
    int studyCount() const;
    StudyItem *currentItem() const;
    // Selects the study's row; the first row or an unknown number changes nothing.
    void selectStudy(int number);
    void fitRows();
    // The next sort is descending when true; every sort flips it.
    bool sortsDescending() const { return m_descending; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void setModel(QAbstractItemModel *model) override;
    void setSelectionModel(QItemSelectionModel *selectionModel) override;

signals:
    void OpenStudy(StudyItem *item);
    void StudySelected(StudyItem *item);

public slots:
    void slotSortColumn(int col);
    void slotLayoutChanged();
    void slotSelected(const QModelIndex &index);
    void slotOpenStudy(const QModelIndex &index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void paintHeaderCards();
    void selectRowQuietly(int row);

    bool m_descending = true;
    QPointer<LocalDB> m_db;
    QPointer<StudyModel> m_model;
};
