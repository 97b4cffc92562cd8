// Batch signing and batch validation of the pages of the open subject (or the
// task set), and the report of what was signed.
#include "navigation/recordtree.h"

#include "base/clock.h"
#include "base/processstate.h"
#include "model/plate.h"
#include "model/study.h"
#include "navigation/recordtreeitem.h"
#include "navigation/treedialogs.h"
#include "records/edctask.h"
#include "records/record.h"
#include "widgets/mesgform.h"

#include <QApplication>

QString RecordTree::batchSignReport(const TreeDialogs::BatchSign &run)
{
    QString text = tr("Start: ") + run.startTime + QStringLiteral("\n\n ");
    text += tr("Total %1 records to sign in record set.").arg(run.total) + QStringLiteral("\n\n ");
    text += tr("%1 records successfully signed.").arg(run.signedCount) + QStringLiteral("\n\n");
    if (run.sameSignatures > 0)
        text += QStringLiteral(" ") + tr("%1 records already contain same signatures.").arg(run.sameSignatures)
            + QStringLiteral("\n\n");
    if (run.noPermission > 0)
        text += QStringLiteral(" ") + tr("%1 records not signed due to lack of permission.").arg(run.noPermission)
            + QStringLiteral("\n\n");
    if (run.inUse > 0)
        text += QStringLiteral(" ") + tr("%1 records not signed due to record in use by another user.").arg(run.inUse)
            + QStringLiteral("\n\n");
    const int notEligible = run.total - run.inUse - run.noPermission - run.sameSignatures - run.signedCount;
    if (notEligible > 0)
        text += QStringLiteral(" ") + tr("%1 records not eligible for signing.").arg(notEligible)
            + QStringLiteral("\n\n");
    if (run.signedCount > 0)
        text += tr("Signed record list:") + QStringLiteral("\n\n") + run.signedList.join(QLatin1Char('\n'))
            + QStringLiteral("\n\n");
    text += tr("End: ") + Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("\n");
    return text;
}

void RecordTree::slotBatchSign()
{
    TreeDialogs::BatchSign run;
    run.currentRecord = m_currentPlateItem ? m_currentPlateItem->record.data() : nullptr;
    if (openSubjectItem && openSubjectItem->isExpanded() && study) {
        const qint64 subject = openSubjectItem->text(ColKey).toLongLong();
        for (int i = 0; i < openSubjectItem->childCount(); ++i) {
            const QTreeWidgetItem *visitItem = openSubjectItem->child(i);
            if (itemStatus(visitItem) == 0 || visitItem->childCount() == 0)
                continue;
            for (int j = 0; j < visitItem->childCount(); ++j) {
                const QTreeWidgetItem *q = visitItem->child(j);
                const int status = itemStatus(q);
                if (status != 2 && status != 3)
                    continue;
                Plate *plate = study->getPlate(q->text(ColKey).toInt());
                if (!plate || !plate->hasSignatureFields(true) || (status == 3 && plate->isSigningFinalOnly()))
                    continue;
                run.pages.append({quint64(subject), q->text(ColVisit).toInt(), q->text(ColKey).toInt()});
            }
        }
    }
    if (run.pages.isEmpty() && (!task || task->recordCount() < 1)) {
        showWarning(this, QCoreApplication::applicationName() + tr(" - Batch Sign"),
                    tr("There are no eligible records for signing."));
        return;
    }
    run.taskSet = task;
    run.lockedKey = lockedItem ? lockedItem->text(ColKey).toLongLong() : -1;
    if (!dialogs()->runBatchSign(study, &run))
        return;
    if (run.currentSigned && m_currentPlateItem && reloadRecord(m_currentPlateItem))
        emit PlateSelected(m_currentPlateItem, false);
    QSize size(620, 450);
    dialogs()->showText(QCoreApplication::applicationName() + tr(" - Batch Sign"), batchSignReport(run), true, &size);
}

void RecordTree::slotBatchValidate()
{
    TreeDialogs::BatchValidate run;
    run.currentRecord = m_currentPlateItem ? m_currentPlateItem->record.data() : nullptr;
    QList<RecordTreeItem *> remembered;
    if (openSubjectItem && openSubjectItem->isExpanded()) {
        run.subject = openSubjectItem->text(ColKey).toLongLong();
        for (int i = 0; i < openSubjectItem->childCount(); ++i) {
            RecordTreeItem *visitItem = child(openSubjectItem, i);
            if (visitItem->isHidden() || !visitItem->isExpanded() || visitItem->childCount() == 0)
                continue;
            for (int j = 0; j < visitItem->childCount(); ++j) {
                RecordTreeItem *q = child(visitItem, j);
                const int status = itemStatus(q);
                if (q->isHidden() || status < 2 || status > 5)
                    continue;
                run.pages.append({quint64(run.subject), q->text(ColVisit).toInt(), q->text(ColKey).toInt()});
                if (keepKeyView)
                    remembered.append(q);
            }
        }
    }
    run.wantMoved = keepKeyView;
    run.taskSet = task;
    run.lockedKey = lockedItem ? lockedItem->text(ColKey).toLongLong() : -1;
    if (!dialogs()->runBatchValidate(study, &run) || (run.taskSet && !task))
        return;
    if (run.currentPageLevel > 0)
        emit CurrentPageLevelChanged(run.currentPageLevel);
    int from = 0;
    for (const RecordKey &moved : std::as_const(run.moved)) {
        for (int i = from; i < remembered.size(); ++i) {
            RecordTreeItem *q = remembered.at(i);
            if (q->text(ColKey).toInt() == moved.plate && q->text(ColVisit).toInt() == moved.visit) {
                q->level = QString::number(run.chosenLevel);
                from = i;
                break;
            }
        }
    }
    if (!remembered.isEmpty())
        emit KeyListValueChanged();
}
