#pragma once

#include "widgets/zttreewidgetitem.h"

#include <QList>
#include <QPointer>
#include <QString>

class Record;

// One row of the record tree: a site, a subject, a visit or a plate (one page),
// told apart by its depth. Its state is held as text in the tree's hidden
// columns; a plate row owns the record of its page.
class RecordTreeItem : public ZTtreeWidgetItem
{
public:
    explicit RecordTreeItem(QTreeWidgetItem *parent);
    RecordTreeItem();
    ~RecordTreeItem() override;

    // The page's data record, owned: deleted with the item while alive.
    QPointer<Record> record;
    // Hidden by an action rule (hide, or trim while the page has no data).
    bool ruleHidden = false;
    // Hidden with the other pages of its visit by the rule pass at subject opening.
    bool hiddenUntilNeeded = false;
    // Added on request (by the user or a rule); never hidden automatically.
    bool isAdded = false;
    // The record's save level as text; empty while the record is fetched.
    QString level;
    // A visit row of a visit group: the group's visit numbers.
    QList<int> cycleVisits;
};
