// Keys, clicks and Enter on the record tree: each ends in the tree's own move
// operations, never in Qt's item view changing the current item by itself.
#include "navigation/recordtree.h"

#include "navigation/recordtreeitem.h"
#include "records/edctask.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

bool RecordTree::keyStep(bool forward)
{
    keyboardMove = true;
    const bool taskOnly = taskOnlyStepping();
    RecordTreeItem *target = nullptr;
    if (m_currentPlateItem) {
        RecordTreeItem *page = m_currentPlateItem;
        const bool atEnd = forward ? atEndOfList(page, taskOnly) : atBeginningOfList(page, taskOnly);
        if (atEnd) {
            target = m_currentPlateItem ? m_currentPlateItem : lockedPlateItem;
        } else {
            target = forward ? nextPlate(page, taskOnly) : previousPlate(page, taskOnly);
            if (!target) {
                RecordTreeItem *visitItem = forward ? nextVisit(asItem(page->parent()), taskOnly)
                                                    : previousVisit(asItem(page->parent()), taskOnly);
                if (visitItem && openVisitAt(visitItem))
                    target = forward ? firstPlateOf(visitItem, taskOnly) : lastPlateOf(visitItem, taskOnly);
            }
        }
    } else if (taskOnly) {
        if (forward) {
            target = firstVisitOfCurrentSubject(true);
        } else if (openSubjectItem && openSubjectItem->isExpanded()) {
            RecordTreeItem *visitItem = lastVisitOf(openSubjectItem, true);
            if (visitItem && openVisitAt(visitItem))
                target = lastPlateOf(visitItem, true);
        }
    }
    if (!target)
        return false;
    emit AboutToChange(target);
    if (moveAccepted)
        showTaskRecordNote();
    return true;
}

bool RecordTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!pendingRequests.isEmpty())
            return true;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!m_currentPlateItem && !lockedPlateItem)
                return true;
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down: {
            if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
                return true;
            if (key->isAutoRepeat())
                return true;
            const bool forward = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down;
            if (keyStep(forward))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return ZTtreeWidget::eventFilter(watched, event);
}

void RecordTree::restoreFirstPage()
{
    if (m_currentPlateItem && firstPageSuspended) {
        firstPageSuspended = false;
        optionFlags |= OpenFirstPage;
    }
}

void RecordTree::mousePressEvent(QMouseEvent *event)
{
    if (!pendingRequests.isEmpty())
        return;
    const QPoint at = event->position().toPoint();
    RecordTreeItem *item = asItem(itemAt(at));
    if (!item) {
        QTreeView::mousePressEvent(event);
        return;
    }
    if (item != currentItem())
        emit AboutToChange(item);
    const int x = at.x();
    const int x0 = columnViewportPosition(header()->logicalIndex(0));
    const int depth = itemLevel(item);
    const int root = rootIsDecorated() ? 1 : 0;
    const bool onExpander = x0 <= x && x <= x0 + indentation() * (depth + root) && x > indentation() * (depth - 1);
    if (onExpander) {
        if (item->isExpanded()) {
            emit AboutToCollapse(item);
        } else {
            emit AboutToExpand(item);
            if (moveAccepted && depth > 0) {
                if (!m_currentPlateItem || (optionFlags & OpenFirstPage)) {
                    RecordTreeItem *subjectItem = subjectOf(item);
                    const bool taskOnly = taskOnlyStepping() && isTaskSubject(subjectItem);
                    RecordTreeItem *visitItem = depth == 1 ? firstVisitOf(item, taskOnly) : item;
                    RecordTreeItem *plate = visitItem ? firstPlateOf(visitItem, taskOnly) : nullptr;
                    if (plate) {
                        slotAboutToChange(plate);
                        if (moveAccepted)
                            emit FieldIndexSelected(0);
                        return;
                    }
                } else if (firstPageSuspended) {
                    firstPageSuspended = false;
                    optionFlags |= OpenFirstPage;
                }
            }
        }
    }
    showTaskRecordNote();
}

void RecordTree::mouseReleaseEvent(QMouseEvent *)
{
}

void RecordTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!pendingRequests.isEmpty())
        return;
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    if (!item) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    if (item != currentItem())
        emit AboutToChange(item);
    emit ReturnPressed(item);
}

void RecordTree::slotReturnPressed(QTreeWidgetItem *treeItem)
{
    const bool taskOnlyInForce = taskOnlyStepping();
    if (!treeItem) {
        restoreFirstPage();
        return;
    }
    RecordTreeItem *item = asItem(treeItem);
    switch (itemLevel(item)) {
    case 0:
        if (pageChangeInProgress)
            return;
        if (currentSiteItem && currentSiteItem != item) {
            slotAboutToCollapse(currentSiteItem);
            if (!moveAccepted)
                return;
            currentSiteItem = nullptr;
        }
        if (item->isExpanded())
            slotAboutToCollapse(item);
        else
            slotAboutToExpand(item);
        break;
    case 1: {
        if (pageChangeInProgress)
            return;
        if (openSubjectItem && openSubjectItem != item) {
            slotAboutToCollapse(openSubjectItem);
            if (!moveAccepted)
                return;
            openSubjectItem = nullptr;
        }
        if (item->isExpanded()) {
            slotAboutToCollapse(item);
            break;
        }
        slotAboutToExpand(item);
        if (m_currentPlateItem || !moveAccepted)
            break;
        const bool taskOnly = taskOnlyInForce && isTaskSubject(item);
        RecordTreeItem *plate = firstPlateOf(firstVisitOf(item, taskOnly), taskOnly);
        if (plate) {
            slotAboutToChange(plate);
            if (moveAccepted)
                emit FieldIndexSelected(0);
        }
        break;
    }
    case 2: {
        if (pageChangeInProgress)
            return;
        if (item->isExpanded()) {
            slotAboutToCollapse(item);
            break;
        }
        slotAboutToExpand(item);
        if (!moveAccepted || (m_currentPlateItem && !(optionFlags & OpenFirstPage)))
            break;
        const bool taskOnly = taskOnlyInForce && isTaskSubject(subjectOf(item));
        RecordTreeItem *plate = firstPlateOf(item, taskOnly);
        if (plate) {
            slotAboutToChange(plate);
            if (moveAccepted)
                emit FieldIndexSelected(0);
        }
        break;
    }
    case 3:
        if (!m_currentPlateItem) {
            slotAboutToChange(item);
            return;
        }
        break;
    default:
        break;
    }
    restoreFirstPage();
}
