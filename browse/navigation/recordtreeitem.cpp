#include "navigation/recordtreeitem.h"

#include "records/record.h"

RecordTreeItem::RecordTreeItem(QTreeWidgetItem *parent)
    : ZTtreeWidgetItem(parent)
{
}

RecordTreeItem::RecordTreeItem() = default;

RecordTreeItem::~RecordTreeItem()
{
    delete record.data();
}
