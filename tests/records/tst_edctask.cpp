// The record set against the local study server and the demo study: its tree
// order, and its selections by criteria, by retrieval file (local and on the
// server) and by program, with the exact requests they send.
#include "demostudysession.h"
#include "model/study.h"
#include "net/db.h"
#include "records/edctask.h"
#include "records/taskgroup.h"
#include "records/tasksubject.h"
#include "records/taskvisit.h"
#include "replycatcher.h"
#include "scriptedtaskprompts.h"
#include "studyserverfixture.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_EdcTask : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void treeKeepsSitesSubjectsVisitsAndPlatesInOrder();
    void selectionByCriteriaAsksAndMerges();
    void selectionWithoutRecordsSaysSoAndKeepsTheSet();
    void localRetrievalFileKeepsOnlyExistingKeys();
    void serverRetrievalFileIsFetchedByName();
    void programNameAndArgumentsTravelAsValues_data();
    void programNameAndArgumentsTravelAsValues();
    void taskListLockIsHeldForOneUserAtATime();

private:
    QString describe(const EdcTask &task) const;

    StudyServerFixture server {StudyServerFixture::Stateful};
    DemoStudySession session;
    std::unique_ptr<EdcTask> task;
    ScriptedTaskPrompts prompts;
    QTemporaryDir dir;
};

void tst_EdcTask::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    server.addUser("demo", server.password());
    QVERIFY2(session.open(server, server.userName(), server.password()), qPrintable(session.errorString()));
}

void tst_EdcTask::init()
{
    prompts = ScriptedTaskPrompts();
    task = std::make_unique<EdcTask>(session.study());
    task->setPrompts(&prompts);
    server.clearRequests();
}

void tst_EdcTask::cleanup()
{
    task.reset();
}

QString tst_EdcTask::describe(const EdcTask &set) const
{
    QStringList out;
    for (const TaskGroup *group : set.taskGroups()) {
        for (const TaskSubject *subject : group->subjects) {
            for (const TaskVisit *visit : subject->visits) {
                for (const TaskPlate *plate : visit->plates)
                    out << QStringLiteral("%1/%2/%3/%4").arg(group->site).arg(subject->subject).arg(visit->visit).arg(plate->plate);
            }
        }
    }
    return out.join(' ');
}

void tst_EdcTask::treeKeepsSitesSubjectsVisitsAndPlatesInOrder()
{
    QVERIFY(!task->addRecord(1001, 1, 2, false, false)); // no set in force
    task->setTaskType(EdcTask::TaskByDataFields);
    QSignalSpy changed(task.get(), &EdcTask::TaskChanged);
    QVERIFY(task->addRecord(2001, 1, 2, false, true));
    QVERIFY(task->addRecord(1001, 300, 2, false, false)); // a visit the visit map lacks goes last
    QVERIFY(task->addRecord(1001, 10, 2, false, false));
    QVERIFY(task->addRecord(1001, 1, 4, false, false));
    QVERIFY(task->addRecord(1001, 1, 2, true, false));
    QVERIFY(task->addRecord(1001, 0, 1, false, false));
    QVERIFY(!task->addRecord(1001, 1, 2, false, false));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(describe(*task), QStringLiteral("1/1001/0/1 1/1001/1/2 1/1001/1/4 1/1001/10/2 1/1001/300/2 2/2001/1/2"));
    QCOMPARE(task->recordCount(), 6);
    QCOMPARE(task->doneCount(), 1);
    QVERIFY(task->hasRecordKey(1, 1001, 1, 2));
    QVERIFY(!task->hasRecordKey(1, 1001, 1, 4));
    task->markRecord(1, 1001, 1, 4, true);
    QVERIFY(task->hasRecordKey(-1, 1001, 1, 4));
    QVERIFY(task->containsRecord(2001, 1, 2));
    QVERIFY(task->groupHasRecords(2));
    QVERIFY(!task->groupHasRecords(3));
    int site = 0;
    qint64 subject = 0;
    QVERIFY(task->firstRecordKey(site, subject));
    QCOMPARE(site, 1);
    QCOMPARE(subject, 1001);
    task->clear();
    QCOMPARE(task->recordCount(), 0);
    QCOMPARE(task->taskTitle(), QStringLiteral(" - All Records"));
}

void tst_EdcTask::selectionByCriteriaAsksAndMerges()
{
    TaskCriteria criteria;
    criteria.sites = "1";
    criteria.visits = "1";
    criteria.plates = "2";
    criteria.statuses = "1,2";
    QVERIFY(task->selectByCriteria(criteria, QString()));
    QCOMPARE(server.requests("taskbyfields").last().decodedBody,
             QByteArray("centers 1\r\nvisits 1\r\nplates 2\r\nstatuses 1,2\r\ntype data\r\n"));
    QVERIFY(task->selectionTaken());
    const int first = task->recordCount();
    QVERIFY(first > 5);
    QCOMPARE(prompts.questions.size(), 1);
    QCOMPARE(prompts.questions.first(),
             QStringLiteral("%1 - By Data Fields|%2 data records match the search criteria.||&OK|&Cancel")
                     .arg(QCoreApplication::applicationName())
                     .arg(first));
    for (const QString &key : describe(*task).split(' '))
        QVERIFY2(key.startsWith("1/") && key.endsWith("/1/2"), qPrintable(key));

    // A second unnamed selection offers to merge; declining keeps the first set.
    criteria.sites = "2";
    prompts.answers = {false};
    QVERIFY(task->selectByCriteria(criteria, QString()));
    QVERIFY(!task->selectionTaken());
    QVERIFY(prompts.questions.last().contains(QStringLiteral("|Merge with %1 previous selected records?|&Yes|&No").arg(first)));
    QCOMPARE(task->recordCount(), first);
    prompts.answers = {true};
    QVERIFY(task->selectByCriteria(criteria, QString()));
    QVERIFY(task->recordCount() > first);
    QVERIFY(task->groupHasRecords(1) || task->taskType() == EdcTask::TaskNone);
}

void tst_EdcTask::selectionWithoutRecordsSaysSoAndKeepsTheSet()
{
    TaskCriteria criteria;
    criteria.subjects = "999999";
    QVERIFY(task->selectByCriteria(criteria, QString()));
    QVERIFY(!task->selectionTaken());
    QCOMPARE(prompts.informed, QStringList{"No records match the search criteria."});
    QCOMPARE(task->recordCount(), 0);
}

void tst_EdcTask::localRetrievalFileKeepsOnlyExistingKeys()
{
    const QString path = dir.filePath("keys.drf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#entry 26/03/01|two records\n#Id|Visit|Plate\n1001|1|2||look again\n1001|1|999\nletters only\n"
               "9999|1|2\n");
    file.close();
    QVERIFY(task->selectByDrfFile(path));
    QCOMPARE(server.requests("taskbyfields").last().decodedBody,
             QByteArray("pids 1001,9999\r\nvisits 1\r\nplates 2\r\ntype data\r\n"));
    QCOMPARE(describe(*task), QStringLiteral("1/1001/1/2"));
    QCOMPARE(task->skippedLines(), 2);
    QCOMPARE(task->taskTitle(), QStringLiteral(" - Task By DRF: keys.drf"));
    task->setTaskType(EdcTask::TaskByDrf);
    QCOMPARE(task->recordText(1, 1001, 1, 2), QStringLiteral("look again"));

    QVERIFY(!task->selectByDrfFile(dir.filePath("missing.drf")));
    QVERIFY(prompts.errors.last().startsWith("Unable to open '"));
    QCOMPARE(describe(*task), QStringLiteral("1/1001/1/2"));
}

void tst_EdcTask::serverRetrievalFileIsFetchedByName()
{
    ReplyCatcher catcher;
    const CaughtReply put = awaitReply(*session.db(), catcher, [](DB &d, QObject *r) {
        return d.putFile(r, "drf", "week_one.drf", "#tester 26/03/01|Week one\n1002|0|1\n2001|0|1\n");
    });
    QCOMPARE(put.status, 200);
    QVERIFY(task->fetchDrfList());
    QVERIFY(task->drfFiles().names().contains("week_one.drf"));
    QVERIFY(task->selectByServerDrf("week_one.drf"));
    QCOMPARE(server.requests("getfile").last().path,
             QByteArray("/ZAzid?cmd=getfile&type=drf&name=week_one.drf&compress"));
    QCOMPARE(describe(*task), QStringLiteral("1/1002/0/1 2/2001/0/1"));
}

void tst_EdcTask::programNameAndArgumentsTravelAsValues_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("keys");

    QTest::newRow("a program of the server's own")
        << "echo 1001|1|2|" << QByteArray("/ZAzid?cmd=run&type=ec&name=echo&param=1001%7C1%7C2%7C") << true
        << "1/1001/1/2";
    QTest::newRow("a path for a name is one value the server does not know")
        << "../../bin/sh -c id;ls" << QByteArray("/ZAzid?cmd=run&type=ec&name=..%2F..%2Fbin%2Fsh&param=-c%20id%3Bls")
        << false << "";
    QTest::newRow("a name that would add parameters")
        << "echo&type=x 1" << QByteArray("/ZAzid?cmd=run&type=ec&name=echo%26type%3Dx&param=1") << false << "";
}

void tst_EdcTask::programNameAndArgumentsTravelAsValues()
{
    QFETCH(QString, commandLine);
    QFETCH(QByteArray, path);
    QFETCH(bool, taken);
    QFETCH(QString, keys);
    QCOMPARE(task->selectByProgram(commandLine, QString()), taken);
    QCOMPARE(server.requests("run").last().path, path);
    QCOMPARE(describe(*task), keys);
}

void tst_EdcTask::taskListLockIsHeldForOneUserAtATime()
{
    DemoStudySession other;
    QVERIFY2(other.open(server, "demo", server.password()), qPrintable(other.errorString()));
    EdcTask otherTask(other.study());
    QVERIFY(task->lockTaskList());
    QVERIFY(!otherTask.lockTaskList());
    QVERIFY2(otherTask.lockMessage().contains("tasks already locked"), qPrintable(otherTask.lockMessage()));
    QVERIFY(task->unlockTaskList());
    QVERIFY(otherTask.lockTaskList());
    QVERIFY(otherTask.lockMessage().isEmpty());
    QVERIFY(otherTask.unlockTaskList());
}

QTEST_GUILESS_MAIN(tst_EdcTask)
#include "tst_edctask.moc"
