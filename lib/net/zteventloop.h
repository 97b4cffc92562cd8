#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

class DB;
class WaitPrompt;

// A nested event loop in which a caller waits for one reply. The receiver's
// handler ends it through slotQuit(status); a lost connection ends it with 602.
// After a minute a prompt shows the waiting time and offers to quit.
class ZTeventLoop : public QEventLoop
{
    Q_OBJECT
public:
    explicit ZTeventLoop(QObject *parent = nullptr);
    ~ZTeventLoop() override;

    int exec(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents,
             bool checkConnection = false);
    void setDB(DB *db);
    void setWaitCursor(bool on);
    void setPromptEnabled(bool on);
    void setWaitInterval(int milliseconds);
    // Runs the prompt timers this many times faster while counting the time
    // as usual; tests use it to see minutes of waiting in moments.
    void setTimeScale(int divisor);

    bool isWaiting() const { return waiting; }
    // How many callers wait for a reply right now (nested waits count each);
    // a program must not end or log out while one does.
    static int waitsInProgress();
    int elapsedMinuteCount() const { return elapsedMinutes; }
    int elapsedSecondCount() const { return elapsedSeconds; }
    WaitPrompt *waitPrompt() const { return prompt; }

public slots:
    void slotQuit(int exit_code);
    void slotLostConnection();
    void slotTimeOut();
    void slotResetTimer();
    void slotExitTool();

private:
    void startTimer(int milliseconds);
    static QString applicationName();

    QPointer<DB> db;
    int status = 0;
    bool waiting = false;
    bool useWaitCursor = true;
    bool cursorWasWait = false;
    bool promptEnabled = true;
    int promptInterval = 60000;
    int repeatInterval = 0;
    int elapsedMinutes = 0;
    int elapsedSeconds = 0;
    QTimer timer;
    WaitPrompt *prompt = nullptr;
    int timeScale = 1;
};
