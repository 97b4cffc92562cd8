#include "base/processstate.h"
#include "net/waitprompt.h"
#include "net/zteventloop.h"
#include "replycatcher.h"
#include "scriptedwaitprompt.h"
#include "stackbusyindicator.h"

#include <QSignalSpy>
#include <QtTest>

// The nested wait: its prompt, its endings and what it leaves behind.
class tst_ZTeventLoop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void promptCountsTheWaitAndClosesWithTheReply();
    void okStartsAnotherFullInterval();
    void replyBeforePromptShowsNothing();
    void exitCancelsEveryRequest();
    void lostConnectionEndsWaitWith602();
    void destroyedConnectionEndsWaitWith602();
    void checkConnectionWithoutLogin();
    void headlessNeverPrompts();
    void destroyedLoopCancelsItsRequests();
    void callersWaitCursorStays();

private:
    StudyServerFixture server;
    DB *db = nullptr;
    ReplyCatcher *catcher = nullptr;    StackBusyIndicator cursors;
};

void tst_ZTeventLoop::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCoreApplication::setApplicationName(QStringLiteral("ZTtest"));
    ScriptedWaitPrompt::install();
}

void tst_ZTeventLoop::init()
{
    server.server()->clearScripts();
    server.clearRequests();
    db = new DB;
    connectToFixture(*db, server);
    catcher = new ReplyCatcher;
}

void tst_ZTeventLoop::cleanup()
{
    delete catcher;
    delete db;
    setHeadlessMode(false);
    cursors.cursors.clear();
}

void tst_ZTeventLoop::promptCountsTheWaitAndClosesWithTheReply()
{
    ZTeventLoop loop(catcher);
    loop.setDB(db);
    loop.setTimeScale(1000);
    auto *prompt = static_cast<ScriptedWaitPrompt *>(loop.waitPrompt());
    QCOMPARE(prompt->okText, QStringLiteral("&OK"));
    QCOMPARE(prompt->exitText, QStringLiteral("E&xit"));
    QStringList seen;
    prompt->onShow = [&](ScriptedWaitPrompt *p) { seen.append(p->question); };
    // The reply comes while the prompt is up, after its first refresh.
    prompt->onRefresh = [&](ScriptedWaitPrompt *p) {
        seen.append(p->question);
        QMetaObject::invokeMethod(&loop, "slotQuit", Qt::QueuedConnection, Q_ARG(int, 200));
    };
    QCOMPARE(loop.exec(), 200);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0), QStringLiteral("Waiting for server to complete.<br>Elapsed time: 1 minutes 0 seconds..."));
    QCOMPARE(seen.at(1), QStringLiteral("Waiting for server to complete.<br>Elapsed time: 1 minutes 5 seconds..."));
    QCOMPARE(prompt->title, QStringLiteral("ZTtest - Message"));
    QCOMPARE(prompt->informative, QStringLiteral("Please wait or click Exit to quit ZTtest"));
    QVERIFY(!prompt->isShown());
    QCOMPARE(prompt->closes, 1);
    QCOMPARE(loop.elapsedMinuteCount(), 0);
}

void tst_ZTeventLoop::okStartsAnotherFullInterval()
{
    ZTeventLoop loop(catcher);
    loop.setTimeScale(1000);
    auto *prompt = static_cast<ScriptedWaitPrompt *>(loop.waitPrompt());
    prompt->onShow = [&](ScriptedWaitPrompt *p) {
        if (p->shownQuestions.size() == 1)
            QMetaObject::invokeMethod(p, [p] { p->clickOk(); }, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(&loop, "slotQuit", Qt::QueuedConnection, Q_ARG(int, 7));
    };
    QCOMPARE(loop.exec(), 7);
    QCOMPARE(prompt->shownQuestions.size(), 2);
    QVERIFY(prompt->shownQuestions.at(0).contains("1 minutes 0 seconds"));
    // After "OK" the next prompt comes a whole interval later, counting on.
    QVERIFY2(prompt->shownQuestions.at(1).contains("2 minutes 0 seconds"), qPrintable(prompt->shownQuestions.at(1)));
}

void tst_ZTeventLoop::replyBeforePromptShowsNothing()
{
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    ZTeventLoop loop(catcher);
    loop.setDB(db);
    QObject::connect(catcher, &ReplyCatcher::RequestProcessed, &loop, &ZTeventLoop::slotQuit);
    db->getSequence(catcher);
    QCOMPARE(loop.exec(), 200);
    QVERIFY(static_cast<ScriptedWaitPrompt *>(loop.waitPrompt())->shownQuestions.isEmpty());
    QVERIFY(!loop.isWaiting());
}

void tst_ZTeventLoop::exitCancelsEveryRequest()
{
    server.script("getrecord", ScriptedReply::nimbrel("record", "d|1\n").delayed(2000));
    ZTeventLoop loop(catcher);
    loop.setDB(db);
    loop.setTimeScale(1000);
    db->getRecord(catcher, 1, 2, 3);
    db->getSequence(catcher);
    auto *prompt = static_cast<ScriptedWaitPrompt *>(loop.waitPrompt());
    prompt->onShow = [&](ScriptedWaitPrompt *p) {
        QMetaObject::invokeMethod(p, [p] { p->clickExit(); }, Qt::QueuedConnection);
        // Quitting the application does not end a test's own loops; end it here.
        QTimer::singleShot(100, &loop, [&loop] { loop.slotQuit(0); });
    };
    QCOMPARE(loop.exec(), 0);
    QCOMPARE(db->pendingCount(), 0);
    QTest::qWait(100);
    QCOMPARE(catcher->replies.size(), 0);
    QCOMPARE(server.requests("sequence").size(), 0);
}

void tst_ZTeventLoop::lostConnectionEndsWaitWith602()
{
    server.script("getrecord", ScriptedReply::sessionGone());
    db->setConnected(true);
    ZTeventLoop loop(catcher);
    loop.setDB(db);
    QObject::connect(catcher, &ReplyCatcher::RequestProcessed, &loop, &ZTeventLoop::slotQuit);
    db->getRecord(catcher, 1, 2, 3);
    QCOMPARE(loop.exec(QEventLoop::AllEvents, true), 602);
    QCOMPARE(catcher->replies.size(), 0);
}

void tst_ZTeventLoop::destroyedConnectionEndsWaitWith602()
{
    server.script("getrecord", ScriptedReply::nimbrel("record", "d|1\n").delayed(500));
    ZTeventLoop loop(catcher);
    loop.setDB(db);
    db->getRecord(catcher, 1, 2, 3);
    QTimer::singleShot(50, this, [this] {
        delete db;
        db = nullptr;
    });
    QCOMPARE(loop.exec(), 602);
}

void tst_ZTeventLoop::checkConnectionWithoutLogin()
{
    ZTeventLoop loop(catcher);
    QCOMPARE(loop.exec(QEventLoop::AllEvents, true), 602);
    loop.setDB(db);
    QCOMPARE(loop.exec(QEventLoop::AllEvents, true), 602);
    QVERIFY(!loop.isWaiting());
}

void tst_ZTeventLoop::headlessNeverPrompts()
{
    setHeadlessMode(true);
    ZTeventLoop loop(catcher);
    loop.setTimeScale(1000);
    loop.setPromptEnabled(true);
    loop.setWaitCursor(true);
    QTimer::singleShot(300, &loop, [&loop] { loop.slotQuit(5); });
    QCOMPARE(loop.exec(), 5);
    QVERIFY(static_cast<ScriptedWaitPrompt *>(loop.waitPrompt())->shownQuestions.isEmpty());
    QVERIFY(cursors.cursors.isEmpty());
}

void tst_ZTeventLoop::destroyedLoopCancelsItsRequests()
{
    server.script("getrecord", ScriptedReply::nimbrel("record", "d|1\n").delayed(200));
    ReplyCatcher bystander;
    auto *loop = new ZTeventLoop(catcher);
    loop->setDB(db);
    db->getRecord(catcher, 1, 2, 3);
    db->getSequence(&bystander);
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    delete loop;
    QCOMPARE(db->pendingCount(), 1);
    QTRY_COMPARE(bystander.replies.size(), 1);
    QTest::qWait(300);
    QCOMPARE(catcher->replies.size(), 0);
}

void tst_ZTeventLoop::callersWaitCursorStays()
{
    ZTeventLoop loop(catcher);
    QTimer::singleShot(10, &loop, [this, &loop] {
        QCOMPARE(cursors.top(), QStringLiteral("wait"));
        loop.slotQuit(1);
    });
    loop.exec();
    QVERIFY(cursors.cursors.isEmpty());

    cursors.push(QStringLiteral("wait"));
    QTimer::singleShot(10, &loop, [&loop] { loop.slotQuit(1); });
    loop.exec();
    QVERIFY(!cursors.cursors.isEmpty());
    QCOMPARE(cursors.top(), QStringLiteral("wait"));
}

QTEST_GUILESS_MAIN(tst_ZTeventLoop)
#include "tst_zteventloop.moc"
