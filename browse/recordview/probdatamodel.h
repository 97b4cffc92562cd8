#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class ProbDataList;

// The table model of the query category count view over its list.
class ProbDataModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ProbDataModel(ProbDataList *list, QObject *parent = nullptr);
    ~ProbDataModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;

    void reportLayoutChange();
    // The header paints the "Query Category" heading itself (with its toggle).
    bool headerDrawsLabel = false;

private:
    QPointer<ProbDataList> m_list;
};
