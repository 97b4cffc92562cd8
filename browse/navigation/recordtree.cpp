// The record tree's construction, its bindings and the small item operations
// that the building, status and move code share.
#include "navigation/recordtree.h"

#include "model/pagemap.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/allselect.h"
#include "navigation/dataselect.h"
#include "navigation/drfselect.h"
#include "navigation/notbuilttreedialogs.h"
#include "navigation/recorddelegate.h"
#include "navigation/recordtreeitem.h"
#include "records/record.h"
#include "navigation/treeeditcheckhost.h"
#include "net/zteventloop.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"
#include "recordview/needentry.h"
#include "recordview/needlist.h"
#include "widgets/askform.h"
#include "widgets/busyform.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>

bool RecordTree::canSaveAtLevel = false;
bool RecordTree::historyFieldMode = false;
bool RecordTree::keyboardMove = false;
bool RecordTree::firstPageSuspended = false;
bool RecordTree::pageChangeInProgress = false;
bool RecordTree::binderTriggersPending = false;
bool RecordTree::treeMoveKeepsSelection = true;
bool RecordTree::binderTaskOnly = false;

namespace {

// The dialogs of other parts until the record view hands the tree real ones.
TreeDialogs &fallbackDialogs()
{
    static NotBuiltTreeDialogs dialogs;
    return dialogs;
}

} // namespace

RecordTree::RecordTree(QWidget *parent)
    : ZTtreeWidget(parent)
{
    auto *delegate = new RecordDelegate(this);
    setItemDelegate(delegate);
    setIconSize(QSize(36, 22));
    setRowHeight(24);
    const QString tip = QCoreApplication::translate(
            "QCoreApplication", "Select an item, press Enter, or double-click it to toggle expanding and collapsing");
    setToolTip(tip);
    setAccessibleName(tip);

    allSelect = new AllSelect(this);
    dataSelect = new DataSelect(this);
    drfSelect = new DrfSelect(this);
    dataSelect->setDialogs(dialogs());
    drfSelect->setDialogs(dialogs());
    askForm = new AskForm(this);
    busyForm = new BusyForm(nullptr);
    busyForm->setCancelable(false);
    canSaveAtLevel = false;
    historyFieldMode = false;
    keyboardMove = false;
    firstPageSuspended = false;
    pageChangeInProgress = false;
    binderTriggersPending = false;
    treeMoveKeepsSelection = true;
    binderTaskOnly = false;

    setColumnCount(ColumnCount);
    setHeaderLabels({tr("Site / Subject / Visit / Plate"), tr("Task"), tr("Done"), tr("ID"), tr("Index"), tr("Used"),
                     tr("Flag"), tr("Need"), tr("TTTT"), tr("tttt"), tr("Visit"), tr("Plate Label")});
    setHeaderSortable(false);
    setRootIsDecorated(false);
    setAlternatingRowColors(false);
    for (int column = 1; column < ColumnCount; ++column)
        setColumnHidden(column, true);
    header()->setSortIndicatorShown(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    header()->setSectionResizeMode(QHeaderView::Stretch);
    header()->hide();

    installEventFilter(this);
    connect(this, &ZTtreeWidget::AboutToChange, this, &RecordTree::slotAboutToChange);
    connect(this, &ZTtreeWidget::AboutToExpand, this, &RecordTree::slotAboutToExpand);
    connect(this, &ZTtreeWidget::AboutToCollapse, this, &RecordTree::slotAboutToCollapse);
    connect(this, &ZTtreeWidget::ReturnPressed, this, &RecordTree::slotReturnPressed);
    connect(this, &QWidget::customContextMenuRequested, this, &RecordTree::slotContextMenuRequested);
    connect(this, &RecordTree::RequestError, this, &RecordTree::slotRequestError);

    waitLoop = new ZTeventLoop(this);
    connect(this, &RecordTree::RequestProcessed, waitLoop, &ZTeventLoop::slotQuit);
    busyTimer.setSingleShot(true);
    connect(&busyTimer, &QTimer::timeout, this, &RecordTree::slotHistoryTimeout);

    clearNavigation();
    clear();
}

RecordTree::~RecordTree()
{
    busyTimer.stop();
    delete busyForm;
    pendingRequests.clear();
    qDeleteAll(graveyard);
}

void RecordTree::setEditCheckHost(TreeEditCheckHost *host)
{
    editCheckHost = host;
    actionRules = host ? host->needList() : nullptr;
}

void RecordTree::setDialogs(TreeDialogs *value)
{
    m_dialogs = value;
    dataSelect->setDialogs(dialogs());
    drfSelect->setDialogs(dialogs());
}

TreeDialogs *RecordTree::dialogs() const
{
    return m_dialogs ? m_dialogs : &fallbackDialogs();
}

void RecordTree::setPageSaveState(bool finalAllowed, bool incompleteAllowed, bool pendingAllowed, int illegal,
                                  int unresolved, int missing, int rejected)
{
    pageSaveState = {finalAllowed, incompleteAllowed, pendingAllowed, illegal, unresolved, missing, rejected};
}

Study *RecordTree::getStudy() const
{
    return study.data();
}

EdcTask *RecordTree::taskSet() const
{
    return task.data();
}

void RecordTree::clearTaskSet()
{
    task.clear();
}

// ---- keys -----------------------------------------------------------------------

RecordTreeItem *RecordTree::asItem(QTreeWidgetItem *item)
{
    return static_cast<RecordTreeItem *>(item);
}

QString RecordTree::siteKey(int site)
{
    return QString::asprintf("%010d", site);
}

namespace {

// The number with leading zeros to the width (a minus sign first), as "%0*d" writes it;
// made for every item, so without a format string to read.
QString zeroPadded(qint64 number, int width)
{
    const QString digits = QString::number(number);
    if (number < 0)
        return QLatin1Char('-') + digits.mid(1).rightJustified(width - 1, QLatin1Char('0'));
    return digits.rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString RecordTree::subjectKey(qint64 subject)
{
    return zeroPadded(subject, 19);
}

QString RecordTree::numberKey(int number)
{
    return zeroPadded(number, 10);
}

RecordTreeItem *RecordTree::child(QTreeWidgetItem *item, int index) const
{
    return item && index >= 0 && index < item->childCount() ? asItem(item->child(index)) : nullptr;
}

RecordTreeItem *RecordTree::subjectOf(const QTreeWidgetItem *item) const
{
    const int depth = itemLevel(item);
    if (depth < 1)
        return nullptr;
    QTreeWidgetItem *up = const_cast<QTreeWidgetItem *>(item);
    for (int i = depth; i > 1; --i)
        up = up->parent();
    return asItem(up);
}

qint64 RecordTree::subjectIdOf(const QTreeWidgetItem *item) const
{
    const RecordTreeItem *subject = subjectOf(item);
    return subject ? subject->text(ColKey).toLongLong() : -1;
}

int RecordTree::siteIdOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return -1;
    const QTreeWidgetItem *up = item;
    while (up->parent())
        up = up->parent();
    return up->text(ColKey).toInt();
}

int RecordTree::itemStatus(const QTreeWidgetItem *item)
{
    return item ? item->text(ColStatus).toInt() : 0;
}

int RecordTree::currentSiteId() const
{
    return currentSiteItem && currentSiteItem->isExpanded() ? currentSiteItem->text(ColKey).toInt() : -1;
}

qint64 RecordTree::currentSubjectId() const
{
    return openSubjectItem && openSubjectItem->isExpanded() ? openSubjectItem->text(ColKey).toLongLong() : -1;
}

void RecordTree::forgetPending(const QTreeWidgetItem *item)
{
    // A reply on its way for this item or one below it must not reach it once
    // it is gone: its request stays filed without an item and only ends the wait.
    for (auto it = pendingRequests.begin(); it != pendingRequests.end(); ++it) {
        for (const QTreeWidgetItem *up = it.value(); up; up = up->parent()) {
            if (up == item) {
                it.value() = nullptr;
                break;
            }
        }
    }
    auto within = [item](const QTreeWidgetItem *member) {
        for (const QTreeWidgetItem *up = member; up; up = up->parent()) {
            if (up == item)
                return true;
        }
        return false;
    };
    for (RecordTreeItem **member : {&currentSiteItem, &openSubjectItem, &m_currentPlateItem, &lockedItem,
                                    &viewVisitItem, &lockedPlateItem, &lastTaskPlateItem}) {
        if (*member && within(*member))
            *member = nullptr;
    }
}

// ---- context menu, language ---------------------------------------------------

void RecordTree::slotContextMenuRequested()
{
    QMenu *menu = contextMenu();
    if (menu)
        menu->exec(QCursor::pos());
}

void RecordTree::slotLanguageChanged()
{
    if (!openSubjectItem || !openSubjectItem->isExpanded() || !study)
        return;
    if ((optionFlags & VisitNumbersOnly) && (optionFlags & PlateNumbersOnly))
        return;
    const qint64 subject = openSubjectItem->text(ColKey).toLongLong();
    EdcUserPerm *perm = study->permissions();
    for (int i = 0; i < openSubjectItem->childCount(); ++i) {
        RecordTreeItem *visitItem = child(openSubjectItem, i);
        if (visitItem->cycleVisits.size() >= 2) {
            labelCycleVisit(visitItem);
            continue;
        }
        const int visit = visitItem->text(ColKey).toInt();
        if (!(optionFlags & VisitNumbersOnly)) {
            const QString label = study->visitMap()->getVisitLabel(visit);
            if (!label.isEmpty()) {
                visitItem->setToolTip(ColLabel, label);
                visitItem->setText(ColLabel, (optionFlags & VisitLabelsOnly)
                                                     ? label
                                                     : QStringLiteral("%1: %2").arg(visit).arg(label));
            }
        }
        if (optionFlags & PlateNumbersOnly)
            continue;
        for (int j = 0; j < visitItem->childCount(); ++j) {
            RecordTreeItem *plateItem = child(visitItem, j);
            const int plate = plateItem->text(ColKey).toInt();
            Plate *definition = study->getPlate(plate);
            if (!definition)
                continue;
            const bool viewOnlyFor = perm && perm->canSeeBlinded(quint64(subject), visit, plate);
            const QString label = study->pageMap()->getPageLabel(definition, visit, QString(), plateItem->record,
                                                                 viewOnlyFor, -1);
            plateItem->setToolTip(ColLabel, label);
            plateItem->setText(ColPlateLabel, label);
            plateItem->setText(ColLabel, (optionFlags & PlateLabelsOnly) ? label
                                                                          : QStringLiteral("%1: %2").arg(plate).arg(label));
        }
    }
    viewport()->update();
    labelLanguage = study->currentLanguage();
}

// ---- rules, hiding and task sums ---------------------------------------------------

const VisitRecord *RecordTree::visitLineOf(int visit) const
{
    if (visit == readingVisit && readingVisit >= 0)
        return readingLine;
    return study ? study->visitMap()->getVisit(visit) : nullptr;
}

void RecordTree::needFlagsFor(int visit, int plate, bool &required, bool &optional, bool &hide, bool &trim) const
{
    const NeedEntry *rule = actionRules ? actionRules->find(visit, plate, false) : nullptr;
    if (!rule)
        return;
    switch (rule->action) {
    case 0:
        hide = true;
        trim = false;
        break;
    case 1:
        required = true;
        optional = false;
        break;
    case 2:
        required = false;
        optional = true;
        break;
    case 3:
        required = false;
        optional = false;
        break;
    case 4:
        hide = false;
        trim = true;
        break;
    case 5: {
        required = optional = hide = trim = false;
        const VisitRecord *line = study ? study->visitMap()->getVisit(visit) : nullptr;
        if (line) {
            const bool expected = plate <= 0 ? line->isExpectedType() : line->isRequiredPlate(plate);
            required = expected;
            optional = !expected;
        }
        break;
    }
    default:
        break;
    }
}

void RecordTree::hidePlateItem(RecordTreeItem *plateItem)
{
    if (!isPlateItem(plateItem) || plateItem == m_currentPlateItem)
        return;
    plateItem->ruleHidden = true;
    if (!plateItem->isHidden())
        plateItem->setHidden(true);
    RecordTreeItem *visitItem = asItem(plateItem->parent());
    for (int i = 0; i < visitItem->childCount(); ++i) {
        if (!visitItem->child(i)->isHidden())
            return;
    }
    visitItem->ruleHidden = true;
    visitItem->setHidden(true);
}

void RecordTree::hideUnusedPlateItem(RecordTreeItem *plateItem)
{
    const int status = itemStatus(plateItem);
    if (status == 0 || status == 1)
        hidePlateItem(plateItem);
}

void RecordTree::sumTaskColumns(RecordTreeItem *item)
{
    if (!item)
        return;
    int tasks = 0;
    int done = 0;
    int hasTask = 0;
    int taskDone = 0;
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *c = item->child(i);
        tasks += c->text(ColTask).toInt();
        done += c->text(ColDone).toInt();
        hasTask += c->text(ColHasTask).toInt();
        taskDone += c->text(ColTaskDone).toInt();
    }
    writeText(item, ColTask, QString::number(tasks));
    writeText(item, ColDone, QString::number(done));
    if (tasks > 0) {
        item->setText(ColHasTask, QStringLiteral("1"));
        if (hasTask == taskDone)
            item->setText(ColTaskDone, QStringLiteral("1"));
    }
}

void RecordTree::emitKeyListChanged()
{
    emit KeyListChanged(!keepKeyView);
}

#include "moc_recordtree.cpp"
