#pragma once

#include <QObject>

class QTimer;

// Keeps the application's pending events flowing (server replies, timers)
// while a blocking dialog is open: start it right before the dialog call with
// 5000 ms and stop it right after.
class WinEvent : public QObject
{
    Q_OBJECT

public:
    explicit WinEvent(QObject *parent = nullptr);
    ~WinEvent() override;

    void start(int milliseconds);
    void stop();
    bool isRunning() const;

public Q_SLOTS:
    void processEvents();

private:
    QTimer *m_timer;
};
