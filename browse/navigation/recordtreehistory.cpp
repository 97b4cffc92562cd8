// The change history of the current page or field in the History window.
#include "navigation/recordtree.h"

#include <QCoreApplication>

#include "navigation/recordtreeitem.h"
#include "navigation/recordview.h"
#include "navigation/treehistorywindow.h"
#include "model/study.h"
#include "net/db.h"
#include "net/zteventloop.h"
#include "records/record.h"
#include "widgets/busyform.h"

void RecordTree::slotPageHistory(bool set_active)
{
    historyField = -1;
    historyFilter.clear();
    if (historyWindow)
        historyWindow->setFieldMode(false);
    if (!m_currentPlateItem)
        return;
    emit RunLongJob(true);
    waitLoop->setWaitInterval(300000);
    loadHistory(m_currentPlateItem, historyField);
    waitLoop->setWaitInterval(60000);
    emit RunLongJob(false);
    if (historyWindow && set_active)
        historyWindow->showWindow(true);
}

void RecordTree::slotPageHistory()
{
    slotPageHistory(false);
}

void RecordTree::slotFieldHistory(const QString &filter)
{
    historyField = -1;
    historyFilter = filter;
    if (historyWindow)
        historyWindow->setFieldMode(true);
    const int field = recordView ? recordView->focusFieldNumber() : -1;
    if (!m_currentPlateItem || field < 0)
        return;
    emit RunLongJob(true);
    waitLoop->setWaitInterval(300000);
    historyField = field;
    loadHistory(m_currentPlateItem, field);
    waitLoop->setWaitInterval(60000);
    emit RunLongJob(false);
}

void RecordTree::slotFieldHistory()
{
    slotFieldHistory(QString());
}

void RecordTree::slotToggleHistory(bool is_field)
{
    if (is_field)
        slotFieldHistory(QString());
    else
        slotPageHistory(false);
}

void RecordTree::slotHistoryTimeout()
{
    busyTimer.stop();
    busyForm->activateWindow();
    busyForm->raise();
    busyForm->exec();
}

bool RecordTree::loadHistory(RecordTreeItem *plateItem, int field)
{
    if (!isPlateItem(plateItem) || !plateItem->record || plateItem->record->fieldCount() == 0)
        return false;
    const Record *record = plateItem->record;
    const qint64 subject = qint64(record->subjectId());
    const int visit = int(record->visitNumber());
    const int plate = int(record->plateNumber());
    historyFieldMode = field > 0;
    if (!historyWindow)
        return false;
    if (historyWindow->hasKeys(subject, visit, plate)) {
        historyWindow->showFieldHistory(field, 0, historyFilter);
        setHistoryTitle();
        markHistoryFields();
        historyWindow->showWindow(false);
        return true;
    }
    historyWindow->clearHistory();
    if (!loginAuthorized())
        return false;
    busyTimer.start(200);
    const int status = sendAndWait(
            study->getDB()->getRecordAuditTrace(this, quint64(subject), quint32(visit), quint32(plate)), plateItem);
    busyTimer.stop();
    busyForm->close();
    return status == 200;
}

void RecordTree::showAuditTrace(const QByteArray &bytes, RecordTreeItem *plateItem)
{
    busyTimer.stop();
    busyForm->close();
    if (!plateItem || !historyWindow)
        return;
    const qint64 subject = subjectIdOf(plateItem);
    const int visit = plateItem->text(ColVisit).toInt();
    const int plate = plateItem->text(ColKey).toInt();
    if (!historyWindow->isWindowVisible() || historyWindow->isFirstShow()) {
        const QRect saved = historyWindow->savedGeometry();
        if (saved.isValid())
            historyWindow->placeWindow(saved);
        else
            historyWindow->resizeWindow(400, 600);
        historyWindow->setFirstShow(false);
    }
    historyWindow->setKeys(subject, visit, plate, historyField);
    historyWindow->loadHistory(bytes, 0, historyFilter, true);
    if (historyFieldMode)
        historyWindow->showFieldHistory(historyField, 0, historyFilter);
    setHistoryTitle();
    markHistoryFields();
    historyWindow->showWindow(false);
}

void RecordTree::setHistoryTitle()
{
    if (!historyWindow)
        return;
    QString suffix = tr(" - Page History");
    if (historyFieldMode) {
        if (historyFilter == QLatin1String("query"))
            suffix = tr(" - Query History");
        else if (historyFilter == QLatin1String("reason"))
            suffix = tr(" - Reason History");
        else
            suffix = tr(" - Field History");
    }
    historyWindow->setTitle(QCoreApplication::applicationName() + suffix);
}

void RecordTree::markHistoryFields()
{
    if (!historyWindow || !recordView)
        return;
    QList<int> hidden;
    QList<int> marked;
    recordView->historyFieldMarks(historyFieldMode, &hidden, &marked);
    for (int field : std::as_const(hidden))
        historyWindow->hideFieldRows(field);
    for (int field : std::as_const(marked))
        historyWindow->markFieldRows(field);
}
