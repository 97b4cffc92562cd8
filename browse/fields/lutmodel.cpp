#include "fields/lutmodel.h"

#include "model/lutdata.h"

LutModel::LutModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

LutData *LutModel::lutData() const
{
    return m_table.data();
}

void LutModel::setLutData(LutData *table)
{
    Q_EMIT layoutAboutToBeChanged();
    m_table = table;
    Q_EMIT layoutChanged();
}

void LutModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int LutModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->rowCount();
}

int LutModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->columnCount();
}

QVariant LutModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_table)
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_table->cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

QVariant LutModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_table ? m_table->columnName(section) : QString();
    return section + 1;
}

#include "moc_lutmodel.cpp"
