#pragma once

#include "login/studyitem.h"

#include <QAbstractItemModel>
#include <QList>

// The studies of the chooser, shared by its icon grid and its table. In icon mode
// it answers for the grid (the name under a reserved icon area), otherwise for the
// three columns Number, Name and Status.
class StudyModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit StudyModel(QObject *parent = nullptr);
    ~StudyModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Replaces every study by the lines "number|name|status" (the status may hold "|").
    void setStudies(const QStringList &lines);
    void setIconMode(bool on);
    bool isIconMode() const { return m_iconMode; }
    // Marks a study, e.g. one whose loading failed; nothing for a null item.
    void setStatus(StudyItem *item, const QString &status);

    // The study of a row, or null.
    StudyItem *item(int row) const;
    StudyItem *item(const QModelIndex &index) const;
    int rowOf(const StudyItem *item) const;

private:
    void announceLayoutChange();

    int m_columnCount = 3;
    bool m_iconMode = true;
    QList<StudyItem *> m_items;
};
