#include "net/zteventloop.h"

#include "base/busyindicator.h"
#include "base/processstate.h"
#include "net/db.h"
#include "net/waitprompt.h"

#include <QCoreApplication>

namespace {

int runningWaits = 0;

bool runsHeadless()
{
    return isHeadlessMode() || isHeadlessBatchMode();
}

bool overrideCursorIsWait()
{
    BusyIndicator *indicator = BusyIndicator::installed();
    return indicator && indicator->isWaitShown();
}

void pushWaitCursor()
{
    if (BusyIndicator *indicator = BusyIndicator::installed())
        indicator->showWait();
}

void popCursor()
{
    if (BusyIndicator *indicator = BusyIndicator::installed())
        indicator->hideWait();
}

} // namespace

ZTeventLoop::ZTeventLoop(QObject *parent)
    : QEventLoop(parent)
{
    if (runsHeadless()) {
        useWaitCursor = false;
        promptEnabled = false;
    }
    prompt = WaitPrompt::create();
    if (prompt) {
        prompt->setButtonTexts(tr("&OK"), tr("E&xit"));
        prompt->setMessage(applicationName() + QStringLiteral(" - Message"), QString(), QString());
        prompt->makeOkDefault();
        QObject::connect(prompt, &WaitPrompt::okChosen, this, &ZTeventLoop::slotResetTimer);
        QObject::connect(prompt, &WaitPrompt::exitChosen, this, &ZTeventLoop::slotExitTool);
    }
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, this, &ZTeventLoop::slotTimeOut);
}

ZTeventLoop::~ZTeventLoop()
{
    if (waiting)
        slotQuit(0);
    if (db && parent())
        db->cancelRequestsFor(parent());
    delete prompt;
}

QString ZTeventLoop::applicationName()
{
    const QString name = QCoreApplication::applicationName().trimmed();
    return name.isEmpty() ? QStringLiteral("ZTbrowse") : name;
}

void ZTeventLoop::setDB(DB *connection)
{
    if (db)
        db->disconnect(this);
    db = connection;
    if (db) {
        QObject::connect(db, &DB::disconnected, this, &ZTeventLoop::slotLostConnection);
        // A connection destroyed during the wait will never answer.
        QObject::connect(db, &QObject::destroyed, this, &ZTeventLoop::slotLostConnection);
    }
}

void ZTeventLoop::setWaitCursor(bool on)
{
    if (!runsHeadless())
        useWaitCursor = on;
}

void ZTeventLoop::setPromptEnabled(bool on)
{
    if (!runsHeadless())
        promptEnabled = on;
}

void ZTeventLoop::setWaitInterval(int milliseconds)
{
    promptInterval = milliseconds;
    repeatInterval = 0;
    elapsedMinutes = 0;
    elapsedSeconds = 0;
}

void ZTeventLoop::setTimeScale(int divisor)
{
    timeScale = qMax(1, divisor);
}

void ZTeventLoop::startTimer(int milliseconds)
{
    timer.start(qMax(1, milliseconds / timeScale));
}

int ZTeventLoop::exec(QEventLoop::ProcessEventsFlags flags, bool checkConnection)
{
    if (checkConnection && (!db || !db->isConnected())) {
        status = 602;
        return status;
    }
    waiting = true;
    if (BusyIndicator *indicator = BusyIndicator::installed())
        indicator->rememberActiveWindow();
    if (promptEnabled)
        startTimer(promptInterval);
    if (useWaitCursor) {
        cursorWasWait = overrideCursorIsWait();
        if (!cursorWasWait)
            pushWaitCursor();
    }
    ++runningWaits;
    QEventLoop::exec(flags);
    --runningWaits;
    return status;
}

int ZTeventLoop::waitsInProgress()
{
    return runningWaits;
}

void ZTeventLoop::slotQuit(int exit_code)
{
    waiting = false;
    if (promptEnabled) {
        timer.stop();
        if (prompt && prompt->isShown()) {
            prompt->closePrompt();
            timer.stop();
        }
    }
    if (useWaitCursor && !cursorWasWait)
        popCursor();
    status = exit_code;
    elapsedMinutes = 0;
    elapsedSeconds = 0;
    repeatInterval = 0;
    quit();
}

void ZTeventLoop::slotLostConnection()
{
    if (waiting)
        slotQuit(602);
}

void ZTeventLoop::slotTimeOut()
{
    if (runsHeadless() || !prompt)
        return;
    if (repeatInterval == 0) {
        repeatInterval = 5000;
        elapsedSeconds += promptInterval / 1000;
    } else {
        elapsedSeconds += repeatInterval / 1000;
    }
    if (elapsedSeconds > 59) {
        elapsedMinutes += elapsedSeconds / 60;
        elapsedSeconds %= 60;
    }
    prompt->setMessage(applicationName() + tr(" - Message"),
                       tr("Waiting for server to complete.<br>Elapsed time: %1 minutes %2 seconds...")
                               .arg(elapsedMinutes)
                               .arg(elapsedSeconds),
                       tr("Please wait or click Exit to quit ") + applicationName());
    prompt->makeOkDefault();
    startTimer(repeatInterval);
    if (prompt->isShown())
        return;
    if (useWaitCursor || cursorWasWait)
        popCursor();
    prompt->showModal();
}

void ZTeventLoop::slotResetTimer()
{
    if (BusyIndicator *indicator = BusyIndicator::installed())
        indicator->raiseRememberedWindow();
    if (useWaitCursor || cursorWasWait)
        pushWaitCursor();
    startTimer(promptInterval);
    repeatInterval = 0;
}

void ZTeventLoop::slotExitTool()
{
    if (db)
        db->cancelAllRequests();
    QCoreApplication::quit();
}

#include "moc_zteventloop.cpp"
