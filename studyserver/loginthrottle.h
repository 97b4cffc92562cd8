#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Paces failed logins per client address. Every failed login spends one of the address's
// allowance, which refills at a steady rate; while it is spent, further login attempts
// from that address wait their turn, in order, instead of each costing a password hash on
// the server's one thread. An attempt from a connection that has gone is skipped by the
// caller's own attempt function.
class LoginThrottle : public QObject
{
    Q_OBJECT
public:
    explicit LoginThrottle(QObject *parent = nullptr);

    void setAllowance(int burst, int refillIntervalMs);

    // Runs the attempt now when the address has allowance left and nobody waits before it;
    // otherwise when its turn comes.
    void attempt(const QString &address, std::function<void()> run);
    void recordFailure(const QString &address);
    int waiting() const;
    void clear();

private:
    struct Allowance
    {
        double left = 0;
        qint64 updatedMs = 0;
        QList<std::function<void()>> queue;
    };

    Allowance &allowanceOf(const QString &address);
    void refill(Allowance &allowance) const;
    void runDue();
    void forgetRested();

    int m_burst = 10;
    int m_refillIntervalMs = 200;
    QHash<QString, Allowance> m_allowances;
    QElapsedTimer m_clock;
    QTimer m_timer;
};
