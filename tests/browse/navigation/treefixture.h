#pragma once

#include "demostudysession.h"
#include "model/study.h"
#include "navigation/endoflistprompt.h"
#include "navigation/recordtree.h"
#include "navigation/recordtreeitem.h"
#include "navigation/recordview.h"
#include "navigation/treeeditcheckhost.h"
#include "records/edctask.h"
#include "recordview/needlist.h"
#include "scriptedtaskprompts.h"
#include "studyserverfixture.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QTimer>

#include <memory>

// The record view as the tree sees it: whether the page changed, the answer to
// the save question, the end-of-list choice, all set by the test.
class ScriptedRecordView : public RecordView
{
public:
    bool finishFieldEdit() override { return finishes; }
    bool isPageModified() const override { return modified; }
    bool hasUnsavedChanges() override { return modified; }
    int askSave(Record *, const PageSaveState &) override
    {
        ++saveQuestions;
        return saveAnswer;
    }
    int endOfListPrompt(const EndOfListPrompt &prompt, bool show) override
    {
        prompts.append(prompt);
        shown.append(show);
        return choice >= 0 ? choice : prompt.automaticChoice();
    }
    int focusFieldNumber() const override { return -1; }
    void historyFieldMarks(bool, QList<int> *, QList<int> *) const override {}

    bool finishes = true;
    bool modified = false;
    int saveAnswer = 0;
    int saveQuestions = 0;
    int choice = -1;
    QList<EndOfListPrompt> prompts;
    QList<bool> shown;
};

// The edit-check host as the tree sees it: its action list and nothing else.
class QuietEditCheckHost : public TreeEditCheckHost
{
public:
    NeedList *needList() override { return &needs; }
    void setEcSuspended(bool on) override { suspended = on; }
    void setCurrentSubject(qint64 subject) override { currentSubject = subject; }
    void openSubjectBinder(qint64, bool) override {}
    bool hasForeignTriggers() const override { return false; }
    bool applyEditCheckExitRequest(bool) override { return false; }
    void clearSubjectState() override {}
    void setEditChecksOn(bool) override {}
    void handOverRecord(Record *, bool) override {}

    NeedList needs;
    bool suspended = false;
    qint64 currentSubject = -1;
};

// Closes a modal dialog that no test answers within five seconds and keeps its
// title, so that an unexpected question fails the test instead of hanging it.
class StrayDialogGuard : public QObject
{
public:
    StrayDialogGuard()
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog != m_seen) {
                m_seen = dialog;
                m_ticks = 0;
                return;
            }
            if (++m_ticks < 50)
                return;
            closed << dialog->windowTitle();
            m_seen = nullptr;
            dialog->reject();
        });
        m_timer.start();
    }

    QStringList closed;

private:
    QTimer m_timer;
    QDialog *m_seen = nullptr;
    int m_ticks = 0;
};

// A record tree on the demo study of the local study server, logged in as one user.
struct TreeFixture
{
    StudyServerFixture server {StudyServerFixture::Stateful};
    std::unique_ptr<DemoStudySession> session;
    std::unique_ptr<EdcTask> task;
    ScriptedTaskPrompts prompts;
    ScriptedRecordView view;
    QuietEditCheckHost host;
    std::unique_ptr<RecordTree> tree;
    StrayDialogGuard guard;

    bool start(QString *error)
    {
        QApplication::setApplicationName(QStringLiteral("ZTbrowse"));
        if (!server.start()) {
            *error = server.errorString();
            return false;
        }
        for (const char *user : {"demo", "entry", "reader"})
            server.addUser(QString::fromLatin1(user), server.password());
        return open(server.userName(), error);
    }

    bool open(const QString &user, QString *error)
    {
        // A test that stopped half way leaves no lock behind for the next one.
        view.modified = false;
        if (tree)
            tree->releaseLocks(false);
        tree.reset();
        task.reset();
        session = std::make_unique<DemoStudySession>();
        if (!session->open(server, user, server.password())) {
            *error = session->errorString();
            return false;
        }
        Study *study = session->study();
        task = std::make_unique<EdcTask>(study);
        task->setPrompts(&prompts);
        tree = std::make_unique<RecordTree>();
        tree->setRecordView(&view);
        tree->setEditCheckHost(&host);
        tree->setStudy(study, task.get(), QString());
        tree->setLockMode(study->isReadOnly() ? LockViewOnly : LockSubject);
        tree->resize(320, 600);
        return true;
    }

    RecordTreeItem *site(int number) const { return tree->findSiteItem(number); }
    RecordTreeItem *subject(int siteNumber, qint64 id) const { return tree->findSubjectItem(site(siteNumber), id); }
    static RecordTreeItem *visitOf(RecordTreeItem *subjectItem, int visit)
    {
        for (int i = 0; subjectItem && i < subjectItem->childCount(); ++i) {
            if (subjectItem->child(i)->text(RecordTree::ColKey).toInt() == visit)
                return static_cast<RecordTreeItem *>(subjectItem->child(i));
        }
        return nullptr;
    }
    static RecordTreeItem *plateOf(RecordTreeItem *visitItem, int plate)
    {
        for (int i = 0; visitItem && i < visitItem->childCount(); ++i) {
            if (visitItem->child(i)->text(RecordTree::ColKey).toInt() == plate)
                return static_cast<RecordTreeItem *>(visitItem->child(i));
        }
        return nullptr;
    }
    QStringList requestPaths(const QString &command) const
    {
        QStringList paths;
        for (const ReceivedRequest &request : server.requests(command))
            paths << QString::fromUtf8(request.path);
        return paths;
    }
    // The commands of the requests since the last clearRequests(), in order.
    QStringList commands() const
    {
        QStringList out;
        for (const ReceivedRequest &request : server.requests()) {
            if (request.command != QLatin1String("heartbeat"))
                out << QString::fromUtf8(request.path).remove(QStringLiteral("/ZAzid?cmd="));
        }
        return out;
    }
};
