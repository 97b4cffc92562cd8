// The record set's other outputs: the bookmarked PDF package, e-mail of an
// attachment, and the record set saved as a data retrieval file.
#include "navigation/recordtree.h"

#include "base/processstate.h"
#include "model/study.h"
#include "navigation/recordtreeitem.h"
#include "navigation/treedialogs.h"
#include "records/edctask.h"
#include "records/edcuserperm.h"
#include "widgets/filedialogs.h"

#include <QApplication>

bool RecordTree::openBookmarkDialog(const QString &fileName)
{
    bookmarkCreated = false;
    auto hasRecord = [](const QTreeWidgetItem *item) { return item && itemStatus(item) >= 2; };
    TreeDialogs::Bookmark bookmark;
    bool *scopes = bookmark.scopes;
    if (m_currentPlateItem) {
        scopes[3] = true;
        if (hasRecord(m_currentPlateItem))
            scopes[0] = scopes[1] = true;
        else
            scopes[1] = hasRecord(m_currentPlateItem->parent());
        scopes[2] = scopes[1];
    }
    if (!scopes[1] && openSubjectItem) {
        scopes[3] = true;
        for (int i = 0; i < openSubjectItem->childCount(); ++i) {
            const QTreeWidgetItem *visitItem = openSubjectItem->child(i);
            if (!visitItem->isHidden() && visitItem->isExpanded() && hasRecord(visitItem))
                scopes[2] = true;
        }
        scopes[1] = itemLevel(currentItem()) == 2 && hasRecord(currentItem());
    }
    scopes[4] = task && task->recordCount() >= 1;
    if (!scopes[0] && !scopes[1] && !scopes[2] && !scopes[3] && !scopes[4])
        return false;
    const EdcUserPerm *perm = study ? study->permissions() : nullptr;
    bookmark.mayPrintData = perm && perm->printCompletedCrfTool;
    bookmark.mayPrintImages = perm && perm->printImagesTool;
    bookmark.showPlateNumbers = !(optionFlags & PlateLabelsOnly);
    bookmark.fileName = fileName;
    bookmark.taskSet = task;
    const qint64 subject = openSubjectItem && openSubjectItem->isExpanded() ? openSubjectItem->text(ColKey).toLongLong()
                                                                             : 0;
    bookmark.keysOfScope = [this, subject](int scope) {
        QStringList keys;
        for (const QString &key : pageKeys(scope, subject)) {
            const QStringList parts = key.split(QLatin1Char('|'));
            const RecordTreeItem *item = findOpenPlateItem(currentSiteId(), subject, parts.value(2).toInt(),
                                                           parts.value(1).toInt());
            if (!item || itemStatus(item) >= 2)
                keys.append(key);
        }
        return keys;
    };
    const int pages = dialogs()->createBookmarkedPdf(study, bookmark);
    bookmarkCreated = pages > 0;
    return bookmarkCreated;
}

void RecordTree::slotOpenBookmark()
{
    openBookmarkDialog(QString());
}

void RecordTree::slotEmail()
{
    if (!study || !task)
        return;
    TreeDialogs::Email email;
    email.pdf = printAllowed;
    email.bookmarkedPdf = bookmarkAllowed;
    email.taskSetPdf = task->recordCount() > 0;
    email.produce = [this](int format, const QString &path) {
        if (format == 1)
            return printOrSave(true, path);
        if (format == 2)
            return openBookmarkDialog(path);
        if (format == 3) {
            TreeDialogs::PrintJob job;
            job.outputMode = 2;
            job.fileName = path;
            job.taskSet = task;
            dialogs()->printPages(study, job);
            return true;
        }
        return false;
    };
    dialogs()->sendEmail(study, email);
}

void RecordTree::slotSaveDRF()
{
    const QString path = askSaveFileName(QApplication::activeWindow(),
                                         QCoreApplication::applicationName() + tr(" - Select Data Retrieval File"),
                                         drfPath, tr("DRF File (*.drf)"));
    if (path.isEmpty())
        return;
    QString saved;
    if (!dialogs()->saveRetrievalFile(study, task, path, &saved))
        return;
    drfPath = saved;
    emit DrfPathChanged(drfPath);
}
