#pragma once

#include "navigation/treedialogs.h"

#include <QCoreApplication>

class QWidget;

// The record tree's dialogs while the parts of the client that own them are
// not built yet: each says so plainly and changes nothing. The shared text
// window and the writing of retrieval files, which need no dialog of their own
// to work, are real.
class NotBuiltTreeDialogs : public TreeDialogs
{
    Q_DECLARE_TR_FUNCTIONS(NotBuiltTreeDialogs)

public:
    explicit NotBuiltTreeDialogs(QWidget *parent = nullptr) : m_parent(parent) {}

    int offeredTaskCount(EdcTask *task) override;
    bool chooseTask(EdcTask *task) override;
    bool openTask(EdcTask *task, const QString &name) override;
    void defineTasks(EdcTask *task) override;
    void importTasks(EdcTask *task) override;
    bool chooseVisits(Study *study, const QList<int> &existing, int preferences, QList<int> *chosen) override;
    bool addSubject(Study *study, int site, qint64 *subject) override;
    bool changeSubject(Study *study, qint64 subject, QString *label) override;
    bool setVisitMissed(Study *study, MissedVisit *request) override;
    bool askPrintOptions(Study *study, PrintOptions *options) override;
    void printPages(Study *study, const PrintJob &job) override;
    void printBlankRecords(Study *study, const PrintJob &job, const QList<Record *> &records,
                           bool visitNumbers) override;
    int createBookmarkedPdf(Study *study, const Bookmark &bookmark) override;
    void sendEmail(Study *study, const Email &email) override;
    bool saveRetrievalFile(Study *study, EdcTask *task, const QString &path, QString *savedDirectory) override;
    bool chooseServerRetrievalFile(const FileEntryList &files, QString *name, QString *info) override;
    void showText(const QString &title, const QString &text, bool plain, QSize *size) override;
    bool runBatchSign(Study *study, BatchSign *run) override;
    bool runBatchValidate(Study *study, BatchValidate *run) override;
    bool importDocuments(Study *study, DocumentImport *import) override;
    bool attachDocument(Study *study, Record *record, int level, const QString &path, bool *primaryChanged) override;
    bool selectSubjectsByCriteria(Study *study, EdcTask *task, QString *setting, QString *subjects, int *count,
                                  QString *resultText) override;
    bool editQueryDetail(Study *study, QStringList *detail) override;
    bool editExpression(Study *study, EdcTask *task, int plate, QString *expression) override;
    QStringList fieldEntries(Study *study, EdcTask *task, int plate) override;

    // The text of the message for a dialog that is not built yet.
    static QString notBuiltText(const QString &what);

private:
    void tell(const QString &what) const;

    QWidget *m_parent;
};
