#include "login/studymodel.h"

#include "net/studylistreply.h"

#include <QPixmap>

#include <algorithm>

namespace {

QPixmap transparent(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

StudyModel::StudyModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

StudyModel::~StudyModel()
{
    qDeleteAll(m_items);
}

QModelIndex StudyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_items.size() || column < 0 || column >= m_columnCount)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex StudyModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int StudyModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int StudyModel::columnCount(const QModelIndex &) const
{
    return m_columnCount;
}

bool StudyModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_items.isEmpty();
}

StudyItem *StudyModel::item(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

StudyItem *StudyModel::item(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this ? item(index.row()) : nullptr;
}

int StudyModel::rowOf(const StudyItem *item) const
{
    return int(m_items.indexOf(const_cast<StudyItem *>(item)));
}

QVariant StudyModel::data(const QModelIndex &index, int role) const
{
    const StudyItem *study = item(index);
    if (!study || index.column() >= m_columnCount)
        return QVariant();
    if (m_iconMode) {
        switch (role) {
        case Qt::DisplayRole:
            return study->name;
        case Qt::DecorationRole:
            return transparent(64);
        case Qt::ToolTipRole:
            return StudyListReply::availability(study->status) == 1 ? study->name
                                                                   : study->name + QLatin1Char('\n') + study->status;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return QVariant();
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0: return study->number;
        case 1: return study->name;
        case 2: return study->status;
        default: return QVariant();
        }
    case Qt::TextAlignmentRole:
        return int((index.column() == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant StudyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0: return tr("Number");
        case 1: return tr("Name");
        case 2: return tr("Status");
        default: return QVariant();
        }
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    if (orientation == Qt::Vertical && role == Qt::DecorationRole)
        return transparent(22);
    return QAbstractItemModel::headerData(section, orientation, role);
}

Qt::ItemFlags StudyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QAbstractItemModel::flags(index);
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void StudyModel::announceLayoutChange()
{
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void StudyModel::sort(int column, Qt::SortOrder order)
{
    if (m_items.size() < 2)
        return;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QList<StudyItem *> held;
    for (const QModelIndex &index : before)
        held << item(index);
    const auto key = [column](const StudyItem *a, const StudyItem *b) {
        switch (column) {
        case 1: return a->name < b->name;
        case 2: return a->status < b->status;
        default: return a->number < b->number;
        }
    };
    if (order == Qt::AscendingOrder)
        std::sort(m_items.begin(), m_items.end(), key);
    else
        std::sort(m_items.begin(), m_items.end(), [&key](const StudyItem *a, const StudyItem *b) { return key(b, a); });
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after << createIndex(rowOf(held.at(i)), before.at(i).column());
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void StudyModel::setStudies(const QStringList &lines)
{
    beginResetModel();
    qDeleteAll(m_items);
    m_items.clear();
    for (const QString &line : lines) {
        auto *study = new StudyItem;
        study->number = line.section(QLatin1Char('|'), 0, 0).toInt();
        study->name = line.section(QLatin1Char('|'), 1, 1);
        study->status = line.section(QLatin1Char('|'), 2);
        m_items.append(study);
    }
    endResetModel();
    announceLayoutChange();
}

void StudyModel::setIconMode(bool on)
{
    m_iconMode = on;
    announceLayoutChange();
}

void StudyModel::setStatus(StudyItem *study, const QString &status)
{
    if (!study)
        return;
    study->status = status;
    announceLayoutChange();
}

#include "moc_studymodel.cpp"
