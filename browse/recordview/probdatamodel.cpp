#include "recordview/probdatamodel.h"

#include "recordview/probdatalist.h"

ProbDataModel::ProbDataModel(ProbDataList *list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list)
{
}

ProbDataModel::~ProbDataModel() = default;

int ProbDataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_list ? 0 : m_list->visibleCount();
}

int ProbDataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_list ? 0 : int(m_list->headings().size());
}

QVariant ProbDataModel::data(const QModelIndex &index, int role) const
{
    const ProbRow *row = m_list ? m_list->visibleRow(index.row()) : nullptr;
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == ProbDataList::ColCheck ? QVariant() : QVariant(m_list->cellText(row, index.column()));
    case Qt::CheckStateRole:
        if (index.column() == ProbDataList::ColCheck)
            return row->checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == ProbDataList::ColLabel ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                        : int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ProbDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("%1 ").arg(section + 1)) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole || !m_list)
        return {};
    if (section == ProbDataList::ColLabel && headerDrawsLabel)
        return QString();
    return m_list->headings().value(section);
}

Qt::ItemFlags ProbDataModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == ProbDataList::ColCheck)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void ProbDataModel::sort(int column, Qt::SortOrder order)
{
    if (!m_list)
        return;
    m_list->sortBy(column, order == Qt::DescendingOrder);
    reportLayoutChange();
}

void ProbDataModel::reportLayoutChange()
{
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
}

#include "moc_probdatamodel.cpp"
