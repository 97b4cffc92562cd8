// The server locks of the record tree and the question before a changed page is
// left. A lock is held by its keys: moving to another subject, visit or page
// always asks the server, and a release that failed drops the claim, so no page
// is ever edited without the server's lock.
#include "navigation/recordtree.h"

#include "model/pagemap.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "records/record.h"
#include "navigation/recordview.h"
#include "net/db.h"
#include "records/edctask.h"
#include "recordview/needlist.h"
#include "widgets/askform.h"

#include <QApplication>

namespace {

constexpr int SubjectLock = 1;
constexpr int VisitLock = 2;
constexpr int PageLock = 3;

} // namespace

void RecordTree::releaseOrphanLock(qint64 subject, int visit, int plate)
{
    if (!loginAuthorized())
        return;
    DB *db = study->getDB();
    const int id = plate > 0 ? db->unlockRecord(this, quint64(subject), quint32(visit), quint32(plate))
        : visit >= 0          ? db->unlockVisit(this, quint64(subject), quint32(visit))
                              : db->unlockSubject(this, quint64(subject));
    sendAndWait(id, nullptr);
}

void RecordTree::giveBackHeldLock()
{
    const HeldLock held = heldLock;
    heldLock = HeldLock();
    if (!held.held || !loginAuthorized())
        return;
    DB *db = study->getDB();
    const int id = held.kind == PageLock
        ? db->unlockRecord(this, quint64(held.subject), quint32(held.visit), quint32(held.plate))
        : held.kind == VisitLock ? db->unlockVisit(this, quint64(held.subject), quint32(held.visit))
                                 : db->unlockSubject(this, quint64(held.subject));
    if (id > 0)
        unattendedRequests.insert(id);
}

bool RecordTree::holdsLock(int kind, qint64 subject, int visit, int plate) const
{
    return heldLock.held && heldLock.kind == kind && heldLock.subject == subject && heldLock.visit == visit
        && heldLock.plate == plate;
}

LockState RecordTree::askViewMode(const QString &message, const QString &question, const QString &yes,
                                  const QString &no, bool restoreCursor)
{
    askForm->setButtonText(yes, no);
    askForm->setMessage(QCoreApplication::applicationName() + tr(" - Database Lock"), message, question, true);
    askForm->setMinimumSize(askForm->sizeHint());
    const bool cursorWasOverridden = restoreCursor && QApplication::overrideCursor()
        && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    if (cursorWasOverridden)
        QApplication::restoreOverrideCursor();
    const int answer = askForm->exec();
    if (cursorWasOverridden)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return answer == QDialog::Accepted ? LockStateViewOnly : LockStateRefused;
}

LockState RecordTree::takeSubjectLock(RecordTreeItem *subjectItem)
{
    if (itemLevel(subjectItem) != 1 || lockMode != LockSubject)
        return LockStateNone;
    const qint64 subject = subjectItem->text(ColKey).toLongLong();
    int status = 200;
    if (!holdsLock(SubjectLock, subject, -1, -1)) {
        if (task)
            task->setRecordLocked(false);
        status = loginAuthorized() ? sendAndWait(study->getDB()->lockSubject(this, quint64(subject)), subjectItem) : 602;
        if (status == ItemGone) {
            if (lastWaitStatus == 200)
                releaseOrphanLock(subject, -1, -1);
            return LockStateRefused;
        }
        if (status == 200)
            heldLock = {true, SubjectLock, subject, -1, -1};
    }
    if (status == 200) {
        lockedItem = subjectItem;
        updateSubjectState(subjectItem, 2);
        return LockStateReady;
    }
    if (task)
        task->setRecordLocked(true);
    if (status != 409)
        return LockStateRefused;
    const LockState answer = askViewMode(tr("Subject %1 is locked by another user.").arg(study->subjectAlias(quint64(subject))),
                                         tr("Open this subject in view mode?"), tr("Yes"), tr("No"), true);
    if (answer == LockStateViewOnly) {
        viewOnly = true;
        updateSubjectState(subjectItem, 1);
    }
    return answer;
}

LockState RecordTree::takeVisitLock(RecordTreeItem *visitItem)
{
    if (itemLevel(visitItem) != 2 || lockMode != LockVisit)
        return LockStateNone;
    if (viewOnly)
        return LockStateViewOnly;
    const qint64 subject = subjectIdOf(visitItem);
    const int visit = visitItem->text(ColKey).toInt();
    int status = 200;
    if (!holdsLock(VisitLock, subject, visit, -1)) {
        status = loginAuthorized()
            ? sendAndWait(study->getDB()->lockVisit(this, quint64(subject), quint32(visit)), visitItem)
            : 602;
        if (status == ItemGone) {
            if (lastWaitStatus == 200)
                releaseOrphanLock(subject, visit, -1);
            return LockStateRefused;
        }
        if (status == 200)
            heldLock = {true, VisitLock, subject, visit, -1};
    }
    if (status == 200) {
        lockedItem = visitItem;
        updateVisitState(visitItem, 2, false);
        return LockStateReady;
    }
    pageChanged = false;
    emit PlateSelected(nullptr, true);
    if (status != 409)
        return LockStateRefused;
    QString label = study->visitMap()->getVisitLabel(visit);
    if (label.isEmpty())
        label = QString::number(visit) + QLatin1Char(' ') + tr("(none)");
    const LockState answer = askViewMode(tr("Visit <b>%1</b> is locked by another user.").arg(label.toHtmlEscaped()),
                                         tr("Open this visit in view mode?"), tr("Yes"), tr("No"), false);
    if (answer == LockStateViewOnly) {
        viewOnly = true;
        viewVisitItem = visitItem;
        updateVisitState(visitItem, 1, false);
    }
    return answer;
}

LockState RecordTree::takePageLock(RecordTreeItem *plateItem)
{
    if (!isPlateItem(plateItem) || lockMode != LockPage)
        return LockStateNone;
    viewOnly = false;
    const qint64 subject = subjectIdOf(plateItem);
    const int visit = plateItem->text(ColVisit).toInt();
    const int plate = plateItem->text(ColKey).toInt();
    int status = 200;
    if (!holdsLock(PageLock, subject, visit, plate)) {
        status = loginAuthorized()
            ? sendAndWait(study->getDB()->lockRecord(this, quint64(subject), quint32(visit), quint32(plate)), plateItem)
            : 602;
        if (status == ItemGone) {
            if (lastWaitStatus == 200)
                releaseOrphanLock(subject, visit, plate);
            return LockStateRefused;
        }
        if (status == 200)
            heldLock = {true, PageLock, subject, visit, plate};
    }
    if (status == 200) {
        lockedPlateItem = plateItem;
        plateItem->setBranchHighlight(true);
        return LockStateReady;
    }
    pageChanged = false;
    emit PlateSelected(nullptr, true);
    if (status != 409)
        return LockStateRefused;
    QString label = study->pageMap()->getPageLabel(study->getPlate(plate), visit, QString(), nullptr, true, -1);
    if (label.isEmpty())
        label = QString::number(plate) + QLatin1Char(' ') + tr("(none)");
    const LockState answer = askViewMode(tr("Page <b>%1</b> is locked by another user.").arg(label.toHtmlEscaped()),
                                         tr("Open this page in view mode?"), tr("&Open"), tr("&Cancel"), false);
    if (answer == LockStateViewOnly) {
        viewOnly = true;
        m_currentPlateItem = plateItem;
        plateItem->setBranchHighlight(true);
    }
    return answer;
}

bool RecordTree::releaseStep(bool held, const std::function<int()> &sendUnlock, const QString &failure,
                             const QString &back)
{
    int status = 200;
    if (held) {
        if (loginAuthorized()) {
            status = sendUnlock();
            if (status == ItemGone)
                status = lastWaitStatus;
            if (status == 200)
                heldLock = HeldLock();
        } else {
            heldLock = HeldLock();
        }
    }
    if (status == 200)
        return true;
    if (askOnUnlockFailure) {
        askForm->setButtonText(tr("&Continue"), back);
        askForm->setMessage(QCoreApplication::applicationName() + tr(" - Database Lock"), failure,
                            tr("Ignore and continue?"), true);
        askForm->setMinimumSize(askForm->sizeHint());
        if (askForm->exec() != QDialog::Accepted)
            return false;
    }
    // Whatever the server still holds, this tree no longer counts on it: the
    // next page, visit or subject asks for its own lock.
    heldLock = HeldLock();
    return true;
}

bool RecordTree::releaseSubjectLock()
{
    if (lockMode != LockSubject || !lockedItem)
        return true;
    RecordTreeItem *item = lockedItem;
    const qint64 subject = item->text(ColKey).toLongLong();
    const bool held = holdsLock(SubjectLock, subject, -1, -1);
    if (!releaseStep(held, [&] { return sendAndWait(study->getDB()->unlockSubject(this, quint64(subject)), item); },
                     tr("Unable to release subject lock."), tr("&Back to Subject")))
        return false;
    updateSubjectState(item, 0);
    lockedItem = nullptr;
    return true;
}

bool RecordTree::releaseVisitLock()
{
    if (lockMode != LockVisit || !lockedItem)
        return true;
    RecordTreeItem *item = lockedItem;
    const qint64 subject = subjectIdOf(item);
    const int visit = item->text(ColKey).toInt();
    const bool held = holdsLock(VisitLock, subject, visit, -1);
    if (!releaseStep(
                held, [&] { return sendAndWait(study->getDB()->unlockVisit(this, quint64(subject), quint32(visit)), item); },
                tr("Unable to release visit lock."), tr("&Back to Visit")))
        return false;
    updateVisitState(item, 0, false);
    lockedItem = nullptr;
    return true;
}

bool RecordTree::releasePageLock()
{
    if (lockMode != LockPage || !lockedPlateItem)
        return true;
    RecordTreeItem *item = lockedPlateItem;
    const qint64 subject = subjectIdOf(item);
    const int visit = item->text(ColVisit).toInt();
    const int plate = item->text(ColKey).toInt();
    const bool held = holdsLock(PageLock, subject, visit, plate);
    if (!releaseStep(
                held,
                [&] {
                    return sendAndWait(
                            study->getDB()->unlockRecord(this, quint64(subject), quint32(visit), quint32(plate)), item);
                },
                tr("Unable to release page lock."), tr("&Back to Page")))
        return false;
    item->setBranchHighlight(false);
    lockedPlateItem = nullptr;
    return true;
}

bool RecordTree::releaseLocks(bool ask)
{
    askOnUnlockFailure = ask;
    bool released = true;
    if (lockMode == LockPage)
        released = releasePageLock();
    else if (lockMode == LockVisit)
        released = releaseVisitLock();
    else if (lockMode == LockSubject)
        released = releaseSubjectLock();
    askOnUnlockFailure = true;
    if (released)
        lockMode = LockViewOnly;
    return released;
}

void RecordTree::applyPendingRules()
{
    if (!actionRules)
        return;
    const bool hadPending = !actionRules->pendingEntries.isEmpty();
    actionRules->commitPending();
    if (hadPending && openSubjectItem && openSubjectItem->isExpanded()) {
        applyActionRules(openSubjectItem);
        redrawForActionRules(openSubjectItem);
    }
}

bool RecordTree::confirmLeavePage(RecordTreeItem *plateItem)
{
    if (!pageChanged) {
        applyPendingRules();
        return true;
    }
    if (!isPlateItem(plateItem))
        return true;
    if (recordView && !recordView->finishFieldEdit())
        return false;
    if (recordView && recordView->isPageModified()) {
        switch (recordView->askSave(plateItem->record, pageSaveState)) {
        case 1:
            emit SaveChange(SaveFinal);
            break;
        case 2:
            emit SaveChange(SaveIncomplete);
            break;
        case 3:
            emit SaveChange(SavePending);
            break;
        case 5:
            emit SaveChange(SaveMissed);
            break;
        case 4:
            if (actionRules)
                actionRules->discardPending();
            emit SaveChange(SaveDiscard);
            break;
        default:
            return false;
        }
        return !pageChanged;
    }
    applyPendingRules();
    return true;
}

bool RecordTree::confirmLeaveCurrentPage()
{
    if (lockMode == LockSubject || lockMode == LockVisit)
        return lockedItem ? confirmLeavePage(m_currentPlateItem) : true;
    if (lockMode == LockPage)
        return confirmLeavePage(lockedPlateItem);
    return true;
}
