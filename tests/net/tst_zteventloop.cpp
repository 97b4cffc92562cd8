#include "replycatcher.h"

#include "net/waitprompt.h"
#include "net/zteventloop.h"
#include "records/processstate.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Stands in for the confirmation dialog: records what it shows and lets the
// test click its buttons. Showing it does not block.
class FakePrompt : public WaitPrompt
{
public:
    QStringList shownQuestions;
    QString question;
    QString informative;
    QString title;
    QString okText, exitText;
    bool shown = false;
    int closes = 0;
    std::function<void(FakePrompt *)> onShow;
    std::function<void(FakePrompt *)> onRefresh;

    void setButtonTexts(const QString &ok, const QString &exit) override
    {
        okText = ok;
        exitText = exit;
    }
    void setMessage(const QString &t, const QString &q, const QString &i) override
    {
        title = t;
        question = q;
        informative = i;
        if (shown && onRefresh)
            onRefresh(this);
    }
    void makeOkDefault() override {}
    bool isShown() const override { return shown; }
    void showModal() override
    {
        shown = true;
        shownQuestions.append(question);
        if (onShow)
            onShow(this);
    }
    void closePrompt() override
    {
        ++closes;
        clickOk();
    }
    void clickOk()
    {
        shown = false;
        emit okChosen();
    }
    void clickExit()
    {
        shown = false;
        emit exitChosen();
    }
};

FakePrompt *lastPrompt = nullptr;

} // namespace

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
    ReplyCatcher *catcher = nullptr;
};

void tst_ZTeventLoop::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCoreApplication::setApplicationName(QStringLiteral("ZTtest"));
    WaitPrompt::setFactory([] { return lastPrompt = new FakePrompt; });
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
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void tst_ZTeventLoop::promptCountsTheWaitAndClosesWithTheReply()
{
    ZTeventLoop loop(catcher);
    loop.setDB(db);
    loop.setTimeScale(1000);
    auto *prompt = static_cast<FakePrompt *>(loop.waitPrompt());
    QCOMPARE(prompt->okText, QStringLiteral("&OK"));
    QCOMPARE(prompt->exitText, QStringLiteral("E&xit"));
    QStringList seen;
    prompt->onShow = [&](FakePrompt *p) { seen.append(p->question); };
    // The reply comes while the prompt is up, after its first refresh.
    prompt->onRefresh = [&](FakePrompt *p) {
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
    auto *prompt = static_cast<FakePrompt *>(loop.waitPrompt());
    prompt->onShow = [&](FakePrompt *p) {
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
    QVERIFY(static_cast<FakePrompt *>(loop.waitPrompt())->shownQuestions.isEmpty());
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
    auto *prompt = static_cast<FakePrompt *>(loop.waitPrompt());
    prompt->onShow = [&](FakePrompt *p) {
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
    QVERIFY(static_cast<FakePrompt *>(loop.waitPrompt())->shownQuestions.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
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
    QTimer::singleShot(10, &loop, [&loop] {
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        loop.slotQuit(1);
    });
    loop.exec();
    QVERIFY(!QGuiApplication::overrideCursor());

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(10, &loop, [&loop] { loop.slotQuit(1); });
    loop.exec();
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

QTEST_MAIN(tst_ZTeventLoop)
#include "tst_zteventloop.moc"
