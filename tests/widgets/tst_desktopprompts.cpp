#include "base/busyindicator.h"
#include "base/processstate.h"
#include "modalanswerer.h"
#include "net/certificateasker.h"
#include "net/zteventloop.h"
#include "replycatcher.h"
#include "widgets/askform.h"
#include "widgets/askformwaitprompt.h"
#include "widgets/desktopprompts.h"
#include "widgets/messagedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

// What a desktop program asks through the real dialogs: a server certificate
// that fails verification, over HTTPS to the local study server, and the
// prompt of a long wait.
class TestDesktopPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startUpInstallsTheDesktopAnswers();
    void untrustedCertificateAcceptedOnceIsPinned();
    void untrustedCertificateRefused();
    void consoleRunsKeepTheirOwnAnswer();
    void longWaitShowsThePrompt();

private:
    int sequence(QObject *receiver);

    StudyServerFixture server;
    DB *db = nullptr;
    ReplyCatcher *catcher = nullptr;
};

namespace {

// Calls back when the watched widget is shown.
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(QWidget *watched, std::function<void()> onShow) : m_onShow(std::move(onShow))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_onShow();
        return false;
    }

private:
    std::function<void()> m_onShow;
};

struct SeenQuestion
{
    QString title;
    QString text;
    QString yes;
    QString no;
    bool yesIsDefault = false;
    bool warningIcon = false;
};

SeenQuestion readQuestion(QDialog *dialog)
{
    SeenQuestion seen;
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    seen.title = dialog->windowTitle();
    seen.text = dialog->findChild<QLabel *>(QStringLiteral("infoLbl"))->text();
    seen.yes = box->button(QDialogButtonBox::Ok)->text();
    seen.no = box->button(QDialogButtonBox::Cancel)->text();
    seen.yesIsDefault = box->button(QDialogButtonBox::Ok)->isDefault();
    seen.warningIcon = dialog->findChild<QLabel *>(QStringLiteral("iconLbl"))->pixmap().toImage()
        == messageIconPixmap(2).toImage();
    return seen;
}

void press(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which)->click();
}

} // namespace

void TestDesktopPrompts::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    installDesktopPrompts();
}

void TestDesktopPrompts::init()
{
    server.server()->clearScripts();
    server.clearRequests();
    server.script("sequence", ScriptedReply::nimbrel("sequence", "1"));
    DB::clearPinnedCertificates();
    db = new DB;
    catcher = new ReplyCatcher;
    connectToFixture(*db, server);
}

void TestDesktopPrompts::cleanup()
{
    delete db;
    delete catcher;
    setConsoleMode(false);
    server.useCertificate(server.ca().server());
}

int TestDesktopPrompts::sequence(QObject *receiver)
{
    const int before = int(catcher->replies.size());
    db->getSequence(receiver);
    if (!QTest::qWaitFor([&] { return catcher->replies.size() > before; }, 20000))
        return -1;
    return catcher->replies.last().status;
}

void TestDesktopPrompts::startUpInstallsTheDesktopAnswers()
{
    QVERIFY(BusyIndicator::installed());
    QVERIFY(dynamic_cast<CertificateAsker *>(CertificateAsker::defaultAsker()));
    std::unique_ptr<WaitPrompt> prompt(WaitPrompt::create());
    QVERIFY(dynamic_cast<AskFormWaitPrompt *>(prompt.get()));
}

void TestDesktopPrompts::untrustedCertificateAcceptedOnceIsPinned()
{
    server.useCertificate(server.ca().untrusted());
    QSignalSpy confirm(db, &DB::WaitForConfirm);
    SeenQuestion seen;
    ModalAnswerer accept([&](QDialog *dialog) {
        seen = readQuestion(dialog);
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(sequence(catcher), 200);
    QCOMPARE(accept.count(), 1);
    QCOMPARE(seen.title, QStringLiteral("Unknown Server"));
    QVERIFY2(seen.text.contains(QStringLiteral("Could not confirm the identity of the host '%1'").arg(server.host())),
             qPrintable(seen.text));
    QVERIFY(seen.text.contains(QStringLiteral("Continue connecting to this server?")));
    QCOMPARE(seen.yes, QStringLiteral("&Continue"));
    QCOMPARE(seen.no, QStringLiteral("&Abort"));
    QVERIFY(seen.yesIsDefault);
    QVERIFY(seen.warningIcon);
    QCOMPARE(confirm.count(), 2);
    QVERIFY(DB::isCertificatePinned(server.host(), db->getPeerCertificate()));

    // A new transport meets the same certificate: pinned, so no second question.
    ModalAnswerer unexpected([](QDialog *dialog) { press(dialog, QDialogButtonBox::Cancel); });
    db->connect(nullptr, server.host());
    QCOMPARE(sequence(catcher), 200);
    QTest::qWait(100);
    QCOMPARE(unexpected.count(), 0);
    QCOMPARE(server.requests("sequence").size(), 2);
}

void TestDesktopPrompts::untrustedCertificateRefused()
{
    server.useCertificate(server.ca().untrusted());
    QSignalSpy refused(db, &DB::serverValidationFailed);
    ModalAnswerer abort([](QDialog *dialog) { press(dialog, QDialogButtonBox::Cancel); });
    QCOMPARE(sequence(catcher), 500);
    QCOMPARE(abort.count(), 1);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(server.requests("sequence").size(), 0);

    // Escape is a refusal too.
    db->connect(nullptr, server.host());
    ModalAnswerer escape([](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(sequence(catcher), 500);
    QCOMPARE(escape.count(), 1);
    QCOMPARE(server.requests("sequence").size(), 0);
}

void TestDesktopPrompts::consoleRunsKeepTheirOwnAnswer()
{
    server.useCertificate(server.ca().untrusted());
    setConsoleMode(true);
    ModalAnswerer unexpected([](QDialog *dialog) { press(dialog, QDialogButtonBox::Ok); });
    QCOMPARE(sequence(catcher), 500);
    QTest::qWait(100);
    QCOMPARE(unexpected.count(), 0);
}

void TestDesktopPrompts::longWaitShowsThePrompt()
{
    QObject receiver;
    ZTeventLoop loop(&receiver);
    auto *prompt = qobject_cast<AskFormWaitPrompt *>(loop.waitPrompt());
    QVERIFY(prompt);
    // A wait of 60 scaled seconds: the prompt comes after the first, refreshes, and
    // "&OK" keeps waiting; the reply then closes it.
    loop.setTimeScale(600);
    QStringList questions;
    QStringList shownFirst;
    ShowWatcher shown(prompt->dialog(), [&] {
        shownFirst.append(prompt->dialog()->findChild<QLabel *>(QStringLiteral("infoLbl"))->text());
    });
    bool okWasDefault = false;
    QString exitText;
    QTimer watcher;
    watcher.setInterval(5);
    connect(&watcher, &QTimer::timeout, [&] {
        if (!prompt->isShown())
            return;
        const QString question = prompt->dialog()->findChild<QLabel *>(QStringLiteral("infoLbl"))->text();
        if (!questions.contains(question))
            questions.append(question);
        auto *box = prompt->dialog()->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        okWasDefault = box->button(QDialogButtonBox::Ok)->isDefault();
        exitText = box->button(QDialogButtonBox::Cancel)->text();
        if (questions.size() == 2)
            box->button(QDialogButtonBox::Ok)->click();
        if (questions.size() == 3)
            loop.slotQuit(7);
    });
    watcher.start();
    QTimer::singleShot(20000, &loop, [&] { loop.slotQuit(-1); });
    QCOMPARE(loop.exec(QEventLoop::AllEvents, false), 7);
    QVERIFY(!prompt->isShown());
    QVERIFY(okWasDefault);
    QCOMPARE(exitText, QStringLiteral("E&xit"));
    QVERIFY2(questions.size() >= 3, qPrintable(questions.join('\n')));
    QVERIFY(!shownFirst.isEmpty());
    QCOMPARE(shownFirst.first(), QStringLiteral("Waiting for server to complete.<br>Elapsed time: 1 minutes 0 seconds..."));
    // Refreshed every 5 scaled seconds while shown (a busy machine may skip a refresh).
    QVERIFY2(questions.at(1).contains(QStringLiteral("Elapsed time: 1 minutes ")), qPrintable(questions.at(1)));
    QVERIFY(questions.at(1) != shownFirst.first());
    // After "&OK" the next prompt comes a whole interval later, with the time counted so far.
    QVERIFY2(shownFirst.size() >= 2 && shownFirst.at(1).contains(QStringLiteral("Elapsed time: 2 minutes ")),
             qPrintable(shownFirst.join('|')));
    QCOMPARE(prompt->dialog()->findChild<QLabel *>(QStringLiteral("askLbl"))->text().left(31),
             QStringLiteral("Please wait or click Exit to qu"));
}

QTEST_MAIN(TestDesktopPrompts)
#include "tst_desktopprompts.moc"
