#include "widgets/dndtablewidget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QPainter>

DndTableWidget::DndTableWidget(bool numbered, QWidget *parent)
    : QTableWidget(parent), m_numbered(numbered)
{
    setWordWrap(false);
    setIconSize(QSize(16, 16));
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(true);
    connect(this, &QTableWidget::itemSelectionChanged, this, &DndTableWidget::slotUpdateDndItems);
}

DndTableWidget::~DndTableWidget() = default;

void DndTableWidget::clearTable()
{
    m_dndItems.clear();
    clear();
}

void DndTableWidget::fitRows()
{
    resizeRowsToContents();
}

void DndTableWidget::selectCell(int row, int column)
{
    clearSelection();
    setCurrentCell(row, column);
    if (QTableWidgetItem *cell = item(row, column))
        cell->setSelected(true);
    slotUpdateDndItems();
}

void DndTableWidget::selectItem(QTableWidgetItem *target)
{
    clearSelection();
    setCurrentItem(target);
    if (target)
        target->setSelected(true);
    slotUpdateDndItems();
}

QList<QTableWidgetItem *> DndTableWidget::dndItems()
{
    if (rowCount() == 0 || columnCount() == 0)
        m_dndItems.clear();
    return m_dndItems;
}

void DndTableWidget::slotUpdateDndItems()
{
    m_dndItems.clear();
    for (QTableWidgetItem *selected : selectedItems()) {
        if (selected->column() == m_dndColumn && !selected->text().isEmpty())
            m_dndItems.append(selected);
    }
}

QModelIndex DndTableWidget::targetOf(const QPointF &position) const
{
    // Halves away from zero.
    return indexAt(QPoint(qRound(position.x()), qRound(position.y())));
}

bool DndTableWidget::isFreeSlot(int row) const
{
    const QTableWidgetItem *slot = item(row, m_dndColumn);
    return slot && slot->text().isEmpty();
}

bool DndTableWidget::acceptsFrom(const QObject *source) const
{
    return qobject_cast<const DndTableWidget *>(source) && (!m_numbered || source != this);
}

bool DndTableWidget::canDropAt(const QObject *source, const QPointF &position) const
{
    const QModelIndex target = targetOf(position);
    return rowCount() > 0 && columnCount() > 0 && target.isValid() && target.column() == m_dndColumn
        && isFreeSlot(target.row()) && acceptsFrom(source);
}

void DndTableWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (canDropAt(event->source(), event->position())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void DndTableWidget::dropEvent(QDropEvent *event)
{
    if (dropFrom(qobject_cast<DndTableWidget *>(event->source()), event->position()))
        event->accept();
    else
        event->ignore();
}

bool DndTableWidget::dropFrom(DndTableWidget *source, const QPointF &position)
{
    if (currentRow() < 0 || !canDropAt(source, position))
        return false;
    const QModelIndex target = targetOf(position);

    const QList<QTableWidgetItem *> dragged = source->dndItems();
    const bool wasBlocked = blockSignals(true);
    int moved = 0;
    int destination = -1;
    for (QTableWidgetItem *value : dragged) {
        int slot = -1;
        for (int row = m_numbered ? 0 : target.row(); row < rowCount(); ++row) {
            if (isFreeSlot(row)) {
                slot = row;
                break;
            }
        }
        if (slot < 0)
            continue;
        if (source == this) {
            swapTableCells(this, value->row(), slot, m_dndColumn);
        } else {
            const int from = value->row();
            QTableWidgetItem *taken = source->takeItem(from, m_dndColumn);
            QTableWidgetItem *empty = takeItem(slot, m_dndColumn);
            source->setItem(from, m_dndColumn, empty);
            setItem(slot, m_dndColumn, taken);
        }
        if (m_numbered) {
            bool ok = false;
            const int home = value->text().section(QLatin1Char('-'), 0, 0).toInt(&ok) - 1;
            if (ok && home >= 0 && home != value->row() && home < rowCount()) {
                swapTableCells(this, value->row(), home, m_dndColumn);
                slot = home;
            }
        }
        destination = slot;
        ++moved;
    }

    if (moved == 0) {
        blockSignals(wasBlocked);
        return false;
    }
    selectCell(destination, m_dndColumn);
    viewport()->update();
    blockSignals(wasBlocked);
    emit DropAccepted(destination, m_dndColumn);
    scrollToItem(item(destination, m_dndColumn));
    if (source != this) {
        setFocus();
        source->clearSelection();
        source->viewport()->update();
        if (!m_numbered)
            resizeColumnToContents(m_dndColumn);
    }
    return true;
}

void DndTableWidget::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    QTableWidgetItem *current = currentItem();
    if (!current || current->background().style() == Qt::NoBrush)
        return;
    // A coloured current cell keeps its colour, with white text.
    const QRect cell = visualItemRect(current).adjusted(2, 2, -2, -2);
    QPainter painter(viewport());
    painter.fillRect(cell, current->background());
    painter.setPen(Qt::white);
    painter.drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, current->text());
}

void swapTableCells(QTableWidget *table, int rowA, int rowB, int column)
{
    if (!table || rowA == rowB || rowA < 0 || rowB < 0 || rowA >= table->rowCount() || rowB >= table->rowCount()
        || column < 0 || column >= table->columnCount())
        return;
    QTableWidgetItem *a = table->takeItem(rowA, column);
    QTableWidgetItem *b = table->takeItem(rowB, column);
    table->setItem(rowA, column, b);
    table->setItem(rowB, column, a);
}

#include "moc_dndtablewidget.cpp"
