#include "widgets/zttreewidget.h"

#include "widgets/buttonfaces.h"
#include "widgets/glyphpen.h"
#include "widgets/ztitemdelegate.h"
#include "widgets/zttreewidgetitem.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

int ancestorsOf(const QTreeWidgetItem *item)
{
    int count = 0;
    for (const QTreeWidgetItem *up = item->parent(); up; up = up->parent())
        ++count;
    return count;
}

} // namespace

ZTtreeWidget::ZTtreeWidget(QWidget *parent, bool topAlignedIcons)
    : QTreeWidget(parent)
{
    setAutoFillBackground(true);
    setSortingEnabled(false);
    setIconSize(QSize(24, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new ZTitemDelegate(this, topAlignedIcons));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(4);
    header()->setSectionsClickable(m_headerSortable);
    connect(header(), &QHeaderView::sectionClicked, this, &ZTtreeWidget::sortColumnChanged);
    installEventFilter(this);
}

ZTtreeWidget::~ZTtreeWidget() = default;

void ZTtreeWidget::setHeaderSortable(bool on)
{
    m_headerSortable = on;
    header()->setSectionsClickable(on);
}

bool ZTtreeWidget::isHeaderSortable() const
{
    return m_headerSortable;
}

void ZTtreeWidget::sortItems(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_ascending = order == Qt::AscendingOrder;
    QTreeWidget::sortItems(column, order);
}

int ZTtreeWidget::sortColumn() const
{
    return m_sortColumn;
}

void ZTtreeWidget::sortByColumn(int column, Qt::SortOrder order)
{
    sortItems(column, order);
}

Qt::SortOrder ZTtreeWidget::sortOrder() const
{
    return m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
}

void ZTtreeWidget::sortColumnChanged(int logicalIndex)
{
    if (!isHeaderSortable())
        return;
    if (logicalIndex == m_sortColumn)
        m_ascending = !m_ascending;
    else
        m_sortColumn = logicalIndex;
    QTreeWidget::sortItems(m_sortColumn, sortOrder());
}

void ZTtreeWidget::selectItem(QTreeWidgetItem *item)
{
    setCurrentItem(item);
    viewport()->update();
}

void ZTtreeWidget::setItemSelected(QTreeWidgetItem *item, bool on)
{
    if (!item)
        return;
    item->setSelected(on);
    viewport()->update();
}

bool ZTtreeWidget::isItemExpanded(const QTreeWidgetItem *item) const
{
    return item && item->isExpanded();
}

bool ZTtreeWidget::isItemHidden(const QTreeWidgetItem *item) const
{
    return item && item->isHidden();
}

bool ZTtreeWidget::isItemSelected(const QTreeWidgetItem *item) const
{
    return item && item->isSelected();
}

int ZTtreeWidget::itemLevel(const QTreeWidgetItem *item) const
{
    return item ? ancestorsOf(item) : -1;
}

void ZTtreeWidget::setRowHeight(int pixels)
{
    if (auto *delegate = qobject_cast<ZTitemDelegate *>(itemDelegate()))
        delegate->setRowHeight(pixels);
}

QTreeWidgetItem *ZTtreeWidget::itemOfIndex(const QModelIndex &index) const
{
    return itemFromIndex(index);
}

void ZTtreeWidget::announceChange(QTreeWidgetItem *item)
{
    if (!currentItem() || item != currentItem())
        emit AboutToChange(item);
}

void ZTtreeWidget::mousePressEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    if (!item) {
        QTreeView::mousePressEvent(event);
        return;
    }
    announceChange(item);
    const int x = event->position().toPoint().x();
    const int x0 = columnViewportPosition(header()->logicalIndex(0));
    const int depth = ancestorsOf(item);
    const int root = rootIsDecorated() ? 1 : 0;
    if (x0 <= x && x <= x0 + indentation() * (depth + root) && x > indentation() * (depth - 1)) {
        if (item->isExpanded())
            emit AboutToCollapse(item);
        else
            emit AboutToExpand(item);
    }
}

void ZTtreeWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem *item = itemAt(at);
    if (!item) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    announceChange(item);
    if (item->isExpanded())
        emit AboutToCollapse(item);
    else
        emit AboutToExpand(item);
    emit DoubleClicked(item, columnAt(at.x()));
}

void ZTtreeWidget::mouseReleaseEvent(QMouseEvent *)
{
}

void ZTtreeWidget::mouseMoveEvent(QMouseEvent *)
{
}

void ZTtreeWidget::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QTreeView::drawBranches(painter, rect, index);
}

void ZTtreeWidget::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    QStyleOptionViewItem opt = option;
    QBrush rowBrush = opt.palette.brush(QPalette::Base);
    const int y = opt.rect.y();
    const int h = opt.rect.height();
    const QModelIndex parentIndex = index.parent();
    const bool rightToLeft = isRightToLeft();
    QTreeWidgetItem *item = itemFromIndex(index);
    auto *ztItem = dynamic_cast<ZTtreeWidgetItem *>(item);
    const bool branchRow = ztItem && ztItem->isBranchRow();
    const bool branchHighlight = ztItem && ztItem->isBranchHighlight();

    // Alternating colours over the rows still shown, Base first.
    if (alternatingRowColors() && ztItem) {
        const QModelIndex above = indexAbove(index);
        auto *aboveItem = above.isValid() ? dynamic_cast<ZTtreeWidgetItem *>(itemFromIndex(above)) : nullptr;
        if (aboveItem && aboveItem->alternationParity()) {
            ztItem->setAlternationParity(false);
            rowBrush = opt.palette.brush(QPalette::AlternateBase);
        } else {
            ztItem->setAlternationParity(true);
        }
    }

    const QColor text = ztItem ? ztItem->textColor() : palette().color(QPalette::WindowText);
    opt.palette.setBrush(QPalette::Text, text);
    if (!branchRow) {
        // A selected row keeps its ordinary look; the frame below marks it.
        opt.palette.setBrush(QPalette::Highlight, opt.palette.color(QPalette::Base));
        opt.palette.setBrush(QPalette::HighlightedText, text);
    } else if (branchHighlight) {
        if (ztItem->tag() == 2)
            opt.palette.setBrush(QPalette::HighlightedText, text);
        else
            opt.palette.setBrush(QPalette::Text, QColor(255, 255, 255));
    }

    int total = 0;
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int column = header()->logicalIndex(visual);
        if (header()->isSectionHidden(column))
            continue;
        const int x = columnViewportPosition(column);
        const int w = header()->sectionSize(column);
        total += w;
        const QModelIndex cell = model()->index(index.row(), column, parentIndex);
        if (!cell.isValid())
            continue;
        if (!(model()->flags(index) & Qt::ItemIsEnabled))
            opt.state &= ~QStyle::State_Enabled;
        const QBrush highlight = opt.palette.brush(QPalette::Highlight);
        if (column != 0) {
            opt.rect = QRect(x, y, w, h);
            painter->fillRect(opt.rect, branchHighlight ? highlight : rowBrush);
        } else {
            const int indent = indentation() * ancestorsOf(item) + (rootIsDecorated() ? indentation() : 0);
            const int cellStart = rightToLeft ? x : x + indent;
            opt.rect = QRect(cellStart, y, w - indent, h);
            if (branchHighlight)
                painter->fillRect(opt.rect, highlight);
            else
                painter->fillRect(QRect(x, y, w, h), rowBrush);
            const QRect branches = rightToLeft ? QRect(x + w - indent, y, indent, option.rect.height())
                                               : QRect(x, y, indent, option.rect.height());
            drawBranches(painter, branches, index);
        }
        itemDelegateForIndex(cell)->paint(painter, opt, cell);
    }

    painter->save();
    const QRect r = visualItemRect(item);
    if (item->isSelected()) {
        const QRect strip(0, r.y(), r.x(), r.height());
        if (item->childCount() > 0 || branchRow) {
            painter->fillRect(strip, rowBrush);
            drawBranches(painter, strip, index);
        }
        painter->setBrush(Qt::NoBrush);
        painter->setPen(glyphPen(QColor(79, 125, 125), 2.0));
        painter->drawRect(QRect(1, r.y(), total - 2, r.height() - 1));
        if (branchRow) {
            painter->setPen(glyphPen(opt.palette.color(QPalette::Base), 1));
            painter->drawRect(QRect(3, r.y() + 2, total - 6, r.height() - 5));
        }
    } else if (branchRow) {
        // Erases a selection frame left from an earlier paint.
        painter->fillRect(QRect(0, r.y(), r.x(), r.height()), rowBrush);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(glyphPen(rowBrush.color(), 1));
        painter->drawRect(QRect(0, r.y(), total, r.height()));
    }
    painter->restore();
}

bool ZTtreeWidget::filterKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    if (event->type() != QEvent::KeyPress)
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat() && currentItem())
            emit ReturnPressed(currentItem());
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (currentItem()) {
            const bool up = key == Qt::Key_Left || key == Qt::Key_Up;
            const QModelIndex target = up ? indexAbove(currentIndex()) : indexBelow(currentIndex());
            QTreeWidgetItem *targetItem = target.isValid() ? itemFromIndex(target) : nullptr;
            if (targetItem && targetItem != currentItem())
                emit AboutToChange(targetItem);
        } else if (topLevelItemCount() > 0) {
            emit AboutToChange(topLevelItem(0));
        }
        break;
    case Qt::Key_PageUp:
        emit PageUpPressed();
        break;
    case Qt::Key_PageDown:
        emit PageDownPressed();
        break;
    default:
        break;
    }
    return true;
}

bool ZTtreeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(this);
            paintFocusFrame(this, &painter, 4.0);
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (filterKey(static_cast<QKeyEvent *>(event)))
                return true;
            return QTreeWidget::eventFilter(watched, event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return QTreeWidget::eventFilter(watched, event);
        default:
            break;
        }
    }
    // The current item is always shown selected, for example after the focus changed.
    if (QTreeWidgetItem *current = currentItem(); current && !current->isSelected()) {
        current->setSelected(true);
        viewport()->update();
    }
    return QTreeWidget::eventFilter(watched, event);
}

void setTreeItemExpanded(QTreeWidgetItem *item, bool on)
{
    if (item)
        item->setExpanded(on);
}

void setTreeItemHidden(QTreeWidgetItem *item, bool on)
{
    if (item)
        item->setHidden(on);
}

void setTreeItemText(QTreeWidgetItem *item, int column, const QString &text, bool alignTop)
{
    if (!item)
        return;
    if (alignTop)
        item->setTextAlignment(column, Qt::AlignTop);
    item->setText(column, text);
}

void sortItemList(QList<QTreeWidgetItem *> &items, int column)
{
    if (items.size() < 2 || column < 0 || column >= items.first()->columnCount())
        return;
    std::stable_sort(items.begin(), items.end(), [column](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return a->text(column).compare(b->text(column), Qt::CaseSensitive) < 0;
    });
}

QString wrapText(QString text, int width)
{
    if (text.isEmpty() || width < 10 || text.size() <= width)
        return text;
    qsizetype pos = width;
    while (pos < text.size()) {
        qsizetype space = -1;
        for (qsizetype i = pos; i >= qMax<qsizetype>(0, pos - width / 3 - 1); --i) {
            if (text.at(i).isSpace()) {
                space = i;
                break;
            }
        }
        if (space >= 0) {
            text[space] = QLatin1Char('\n');
            pos = space + 1 + width;
        } else {
            text.insert(pos, QLatin1Char('\n'));
            pos += width;
        }
    }
    return text;
}

#include "moc_zttreewidget.cpp"
