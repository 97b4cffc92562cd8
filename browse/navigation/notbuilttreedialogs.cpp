#include "navigation/notbuilttreedialogs.h"

#include "model/study.h"
#include "net/db.h"
#include "records/drffile.h"
#include "records/edctask.h"
#include "records/record.h"
#include "widgets/displayform.h"
#include "widgets/mesgform.h"

#include <QApplication>
#include <QFileInfo>

QString NotBuiltTreeDialogs::notBuiltText(const QString &what)
{
    return tr("%1 is not built in this version of the program yet.").arg(what);
}

void NotBuiltTreeDialogs::tell(const QString &what) const
{
    QWidget *parent = m_parent ? m_parent : QApplication::activeWindow();
    showInformation(parent, QCoreApplication::applicationName(), notBuiltText(what));
}

int NotBuiltTreeDialogs::offeredTaskCount(EdcTask *)
{
    return 0;
}

bool NotBuiltTreeDialogs::chooseTask(EdcTask *)
{
    tell(tr("The task chooser"));
    return false;
}

bool NotBuiltTreeDialogs::openTask(EdcTask *, const QString &)
{
    tell(tr("Opening a task"));
    return false;
}

void NotBuiltTreeDialogs::defineTasks(EdcTask *)
{
    tell(tr("The task definition dialog"));
}

void NotBuiltTreeDialogs::importTasks(EdcTask *)
{
    tell(tr("The task import dialog"));
}

bool NotBuiltTreeDialogs::chooseVisits(Study *, const QList<int> &, int, QList<int> *)
{
    tell(tr("The add visits dialog"));
    return false;
}

bool NotBuiltTreeDialogs::addSubject(Study *, int, qint64 *)
{
    tell(tr("The new subject dialog"));
    return false;
}

bool NotBuiltTreeDialogs::changeSubject(Study *, qint64, QString *)
{
    tell(tr("The change subject dialog"));
    return false;
}

bool NotBuiltTreeDialogs::setVisitMissed(Study *, MissedVisit *)
{
    tell(tr("The missed visit dialog"));
    return false;
}

bool NotBuiltTreeDialogs::askPrintOptions(Study *, PrintOptions *)
{
    tell(tr("Printing"));
    return false;
}

void NotBuiltTreeDialogs::printPages(Study *, const PrintJob &)
{
    tell(tr("Printing"));
}

void NotBuiltTreeDialogs::printBlankRecords(Study *, const PrintJob &, const QList<Record *> &records, bool)
{
    qDeleteAll(records);
    tell(tr("Printing"));
}

int NotBuiltTreeDialogs::createBookmarkedPdf(Study *, const Bookmark &)
{
    tell(tr("The bookmarked PDF output"));
    return 0;
}

void NotBuiltTreeDialogs::sendEmail(Study *, const Email &)
{
    tell(tr("E-mail"));
}

bool NotBuiltTreeDialogs::saveRetrievalFile(Study *study, EdcTask *task, const QString &path,
                                            QString *savedDirectory)
{
    // Without the save dialog the records go to the chosen file as they are, with
    // no description and no optional text.
    const QString login = study && study->getDB() && study->getDB()->isConnected() ? study->getDB()->getUserName()
                                                                                   : QString();
    QString error;
    const QList<RecordKey> keys = task ? task->recordKeys() : QList<RecordKey>();
    if (!keys.isEmpty() && !DrfFile::save(path, false, keys, login, QString(), QString(), &error)) {
        QWidget *parent = m_parent ? m_parent : QApplication::activeWindow();
        showCritical(parent, QCoreApplication::applicationName() + tr(" - Save Data Retrieval File"),
                     tr("Unable to write file '%1'.<br>Verify write permission.").arg(path.toHtmlEscaped())
                             + QStringLiteral("<br>") + error.toHtmlEscaped());
        return false;
    }
    if (savedDirectory)
        *savedDirectory = QFileInfo(path).absolutePath();
    return true;
}

bool NotBuiltTreeDialogs::chooseServerRetrievalFile(const FileEntryList &, QString *, QString *)
{
    tell(tr("The chooser of the study server's retrieval files"));
    return false;
}

void NotBuiltTreeDialogs::showText(const QString &title, const QString &text, bool plain, QSize *size)
{
    DisplayForm window(m_parent ? m_parent : QApplication::activeWindow());
    window.setWindowTitle(title);
    window.setContent(text, plain, false);
    if (size && size->isValid())
        window.resize(*size);
    window.exec();
    if (size)
        *size = window.size();
}

bool NotBuiltTreeDialogs::runBatchSign(Study *, BatchSign *)
{
    tell(tr("Batch signing"));
    return false;
}

bool NotBuiltTreeDialogs::runBatchValidate(Study *, BatchValidate *)
{
    tell(tr("Batch validation"));
    return false;
}

bool NotBuiltTreeDialogs::importDocuments(Study *, DocumentImport *)
{
    tell(tr("The import of subject CRFs"));
    return false;
}

bool NotBuiltTreeDialogs::attachDocument(Study *, Record *, int, const QString &, bool *)
{
    tell(tr("Attaching documents"));
    return false;
}

bool NotBuiltTreeDialogs::selectSubjectsByCriteria(Study *, EdcTask *, QString *, QString *, int *, QString *)
{
    tell(tr("The subject selection by criteria"));
    return false;
}

bool NotBuiltTreeDialogs::editQueryDetail(Study *, QStringList *)
{
    tell(tr("The query detail criteria"));
    return false;
}

bool NotBuiltTreeDialogs::editExpression(Study *, EdcTask *, int, QString *)
{
    tell(tr("The expression editor"));
    return false;
}

QStringList NotBuiltTreeDialogs::fieldEntries(Study *, EdcTask *, int)
{
    tell(tr("The field lookup"));
    return {};
}
