#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class LutData;

// The rows of one lookup table as a table model: the visible entries (all, or
// those a filter left), the column names as headers and row numbers from 1.
class LutModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit LutModel(QObject *parent = nullptr);

    void setLutData(LutData *table);
    LutData *lutData() const;
    // The table's visible rows changed.
    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPointer<LutData> m_table;
};
