// Task definitions written to and read from files, and documents imported into
// or attached to pages.
#include "navigation/recordtree.h"

#include "model/study.h"
#include "navigation/recordtreeitem.h"
#include "navigation/treedialogs.h"
#include "navigation/treeeditcheckhost.h"
#include "model/sitelist.h"
#include "records/edctask.h"
#include "records/record.h"
#include "records/taskentry.h"
#include "records/taskexportfile.h"
#include "widgets/filedialogs.h"
#include "widgets/mesgform.h"

#include <QApplication>

void RecordTree::refreshTaskActions()
{
    if (!task)
        return;
    const auto *definitions = task->taskDefinitions();
    menuSetTaskActions(definitions && !definitions->isEmpty() && dialogs()->offeredTaskCount(task) > 0);
}

void RecordTree::slotTaskDefine()
{
    dialogs()->defineTasks(task);
    refreshTaskActions();
}

bool RecordTree::exportTasks(const QString &path)
{
    if (!task || !study)
        return false;
    const QHash<QString, TaskEntry *> *definitions = task->taskDefinitions();
    QList<const TaskEntry *> entries;
    for (auto it = definitions->cbegin(); it != definitions->cend(); ++it)
        entries.append(it.value());
    const QByteArray content = TaskExportFile::content(study->studyNumber(), study->getName(),
                                                       study->userAndServerTime(), entries);
    QString error;
    if (TaskExportFile::save(path, content, &error))
        return true;
    MesgForm form(QApplication::activeWindow());
    form.setWindowTitle(QCoreApplication::applicationName() + tr(" - Export Tasks to Local File"));
    form.setIconType(3);
    form.setMessage(tr("Error: unable to write to file:<br>%1").arg(path.toHtmlEscaped()) + QStringLiteral("<br>")
                            + error.toHtmlEscaped(),
                    true);
    form.setMinimumSize(form.sizeHint() + QSize(20, 20));
    form.exec();
    return false;
}

void RecordTree::slotTaskExport()
{
    if (!task || !task->taskDefinitions() || task->taskDefinitions()->isEmpty())
        return;
    const QString path = askSaveFileName(nullptr,
                                         QCoreApplication::applicationName() + tr(" - Export Tasks to Local File"),
                                         QString(), tr("Text File (*.txt *.dat)"));
    if (!path.isEmpty())
        exportTasks(path);
}

void RecordTree::slotTaskImport()
{
    if (!task)
        return;
    if (!task->lockTaskList()) {
        MesgForm form(this);
        form.setWindowTitle(QCoreApplication::applicationName() + tr(" - Import Data Tasks"));
        form.setMessage(tr("%1<br><br>Try again later.").arg(task->lockMessage().toHtmlEscaped()), true);
        form.setIconType(1);
        form.setMinimumSize(form.sizeHint());
        form.exec();
        return;
    }
    if (!task->fetchTaskList()) {
        task->unlockTaskList();
        return;
    }
    dialogs()->importTasks(task);
    task->unlockTaskList();
    if (window())
        window()->activateWindow();
    refreshTaskActions();
}

void RecordTree::slotImportDoc()
{
    TreeDialogs::DocumentImport import;
    import.lockHeld = openSubjectItem && heldLock.held && lockedItem;
    QWidget *active = QApplication::activeWindow();
    bool unsaved = false;
    if (m_currentPlateItem) {
        import.subject = subjectIdOf(m_currentPlateItem);
        import.visit = m_currentPlateItem->text(ColVisit).toInt();
        import.plate = m_currentPlateItem->text(ColKey).toInt();
        const int status = itemStatus(m_currentPlateItem);
        unsaved = status == 0 || status == 1 || status == 5;
    } else {
        import.subject = openSubjectItem ? openSubjectItem->text(ColKey).toLongLong() : -1;
    }
    import.taskSet = task;
    const bool accepted = dialogs()->importDocuments(study, &import);
    if (accepted && import.importedIntoPage && m_currentPlateItem) {
        RecordTreeItem *page = m_currentPlateItem;
        Record *kept = page->record;
        if (!unsaved)
            setPlateRecord(page, nullptr);
        const bool reread = reloadRecord(page);
        if (reread && unsaved) {
            emit PlateSelected(page, false);
        } else if (reread && kept) {
            Record *fresh = page->record;
            if (fresh && fresh != kept) {
                for (int i = 0; i < kept->fieldCount(); ++i)
                    kept->setField(i, fresh->field(i));
                for (auto it = fresh->imageIdSet().begin(); it != fresh->imageIdSet().end();) {
                    if (!kept->imageIdSet().contains(it.key())) {
                        kept->imageIdSet().insert(it.key(), it.value());
                        it = fresh->imageIdSet().erase(it);
                    } else {
                        ++it;
                    }
                }
                delete fresh;
            }
            setPlateRecord(page, kept);
            if (editCheckHost)
                editCheckHost->handOverRecord(kept, true);
            emit CurrentPageImported(import.primaryChanged);
        } else if (!reread && !unsaved) {
            setPlateRecord(page, kept);
        }
        emitKeyListChanged();
    }
    if (accepted && !import.importedKeys.isEmpty())
        slotDocImported(import.importedKeys);
    if (accepted && import.taskCreated)
        slotShowSelectedByImpDoc(true);
    if (active)
        active->activateWindow();
}

void RecordTree::slotDocImported(const QStringList &keys)
{
    if (keys.isEmpty() || !currentSiteItem || !currentSiteItem->isExpanded() || !study)
        return;
    const int site = currentSiteItem->text(ColKey).toInt();
    const qint64 open = currentSubjectId();
    bool changed = false;
    for (const QString &key : keys) {
        const QStringList parts = key.split(QLatin1Char('|'));
        const qint64 subject = parts.value(0).toLongLong();
        const int visit = parts.value(1).toInt();
        const int plate = parts.value(2).toInt();
        RecordTreeItem *subjectItem = subject == open ? openSubjectItem : findSubjectItem(currentSiteItem, subject);
        if (!subjectItem) {
            if (!study->siteList() || study->siteList()->getSiteForSubject(quint64(subject)) != site)
                continue;
            subjectItem = insertSubjectItem(currentSiteItem, subject);
        }
        if (itemStatus(subjectItem) == 0) {
            subjectItem->setText(ColStatus, QStringLiteral("4"));
            updateSubjectState(subjectItem, 0);
        }
        if (subject != open)
            continue;
        RecordTreeItem *visitItem = nullptr;
        for (int i = 0; i < subjectItem->childCount() && !visitItem; ++i) {
            RecordTreeItem *c = child(subjectItem, i);
            if (c->text(ColKey).toInt() == visit || (c->cycleVisits.size() > 1 && c->cycleVisits.contains(visit)))
                visitItem = c;
        }
        if (visitItem) {
            if (itemStatus(visitItem) == 0 && !visitItem->isHidden())
                showVisit(visitItem, true, false, visit);
        } else {
            visitItem = insertVisitItem(subjectItem, visit, -1);
            if (visitItem) {
                addVisitMapPlates(visitItem, visit, false);
                showEarlierVisits(subjectItem, visit);
                showVisit(visitItem, false, false, -1);
                showVisit(visitItem, true, false, visit);
                changed = true;
            }
        }
        if (!visitItem)
            continue;
        RecordTreeItem *q = findPlateItem(visitItem, visit, plate);
        const int status = itemStatus(q);
        if (!q || (status != 0 && status != 1 && status != 5))
            continue;
        if (!q->record)
            setPlateRecord(q, newBlankRecord(subject, plate, visit, 3, 0));
        if (q->record)
            q->record->isNew = false;
        q->setText(ColStatus, QStringLiteral("4"));
        updatePlateState(q, 0);
        updateVisitState(visitItem, 0, true);
        changed = true;
    }
    if (changed && openSubjectItem && openSubjectItem->isExpanded())
        renumberBinder(openSubjectItem);
    emitKeyListChanged();
}

void RecordTree::slotAttachDoc()
{
    const QString path = askOpenFileName(
            this, QCoreApplication::applicationName() + tr(" - Select File"), QString(),
            tr("PDF files (*.pdf);;DICOM files (*.dcm *.dic *.dicom);;Image files (*.png *.jpg *.jpeg *.bmp);;AV "
               "files (*.mp3 *.wav *.avi *.mp4);;All files (*)"));
    if (path.isEmpty() || !m_currentPlateItem || !m_currentPlateItem->record)
        return;
    bool primary = false;
    if (dialogs()->attachDocument(study, m_currentPlateItem->record, pageSaveLevel, path, &primary))
        slotDocAttached(primary);
}

void RecordTree::slotDocAttached(bool is_primary)
{
    if (!m_currentPlateItem)
        return;
    if (itemStatus(m_currentPlateItem) >= 2) {
        emit CurrentPageImported(is_primary);
        return;
    }
    RecordTreeItem *visitItem = asItem(m_currentPlateItem->parent());
    RecordTreeItem *subjectItem = asItem(visitItem->parent());
    const int subjectStatus = itemStatus(subjectItem);
    for (RecordTreeItem *item : {visitItem}) {
        const int status = itemStatus(item);
        if (status == 0 || status == 2) {
            item->setText(ColStatus, QStringLiteral("4"));
            item->setTag(0);
        }
    }
    if (subjectStatus == 0 || subjectStatus == 2) {
        subjectItem->setText(ColStatus, QStringLiteral("4"));
        subjectItem->setTag(0);
    }
    m_currentPlateItem->setText(ColStatus, QStringLiteral("4"));
    m_currentPlateItem->setTag(0);
    emitKeyListChanged();
    viewport()->repaint();
    emit CurrentPageImported(is_primary);
}
