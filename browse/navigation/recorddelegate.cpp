#include "navigation/recorddelegate.h"

#include "navigation/recordtree.h"
#include "widgets/zttreewidgetitem.h"

#include <QPainter>

RecordDelegate::RecordDelegate(QObject *parent)
    : ZTitemDelegate(parent)
{
}

void RecordDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintWithGlyph(painter, option, index, [this](QPainter *p, const QRect &row, const ZTtreeWidgetItem &item) {
        const QRect cell(row.x() + 1, row.y() + 1, 36, 22);
        const int status = item.text(RecordTree::ColStatus).toInt();
        const int hasTask = item.text(RecordTree::ColHasTask).toInt();
        const int taskDone = item.text(RecordTree::ColTaskDone).toInt();
        const int need = item.text(RecordTree::ColNeed).toInt();
        const bool openTask = hasTask > 0 && taskDone == 0;
        const bool done = taskDone > 0;
        int depth = 0;
        for (const QTreeWidgetItem *up = item.parent(); up; up = up->parent())
            ++depth;
        if (depth == 0)
            paintGroupGlyph(p, cell, item.isExpanded());
        else if (depth == 1)
            paintPersonGlyph(p, cell, status, openTask, done);
        else if (need == 0)
            paintCircleGlyph(p, cell, status, openTask, done);
        else if (need == 1)
            paintSquareGlyph(p, cell, status, openTask, done);
        else
            paintDiamondGlyph(p, cell, status, openTask, done);
    });
}

#include "moc_recorddelegate.cpp"
