#include "loginthrottle.h"

#include <cmath>

LoginThrottle::LoginThrottle(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LoginThrottle::runDue);
}

void LoginThrottle::setAllowance(int burst, int refillIntervalMs)
{
    m_burst = qMax(1, burst);
    m_refillIntervalMs = qMax(1, refillIntervalMs);
}

LoginThrottle::Allowance &LoginThrottle::allowanceOf(const QString &address)
{
    auto it = m_allowances.find(address);
    if (it == m_allowances.end()) {
        forgetRested();
        it = m_allowances.insert(address, Allowance{double(m_burst), m_clock.elapsed(), {}});
    }
    refill(*it);
    return *it;
}

void LoginThrottle::refill(Allowance &allowance) const
{
    const qint64 now = m_clock.elapsed();
    allowance.left = qMin(double(m_burst), allowance.left + double(now - allowance.updatedMs) / m_refillIntervalMs);
    allowance.updatedMs = now;
}

void LoginThrottle::attempt(const QString &address, std::function<void()> run)
{
    Allowance &allowance = allowanceOf(address);
    if (allowance.queue.isEmpty() && allowance.left >= 1) {
        run();
        return;
    }
    allowance.queue.append(std::move(run));
    if (!m_timer.isActive())
        m_timer.start(0);
}

void LoginThrottle::recordFailure(const QString &address)
{
    Allowance &allowance = allowanceOf(address);
    allowance.left = qMax(0.0, allowance.left - 1);
}

int LoginThrottle::waiting() const
{
    int count = 0;
    for (const Allowance &allowance : m_allowances)
        count += int(allowance.queue.size());
    return count;
}

void LoginThrottle::clear()
{
    m_allowances.clear();
    m_timer.stop();
}

// Runs every waiting attempt whose address has allowance again, one at a time (each may
// spend it), and sleeps until the next one is due.
void LoginThrottle::runDue()
{
    qint64 nextDueMs = -1;
    const QStringList addresses = m_allowances.keys();
    for (const QString &address : addresses) {
        for (;;) {
            auto it = m_allowances.find(address);
            if (it == m_allowances.end() || it->queue.isEmpty())
                break;
            refill(*it);
            if (it->left < 1) {
                const qint64 due = qint64(std::ceil((1 - it->left) * m_refillIntervalMs));
                nextDueMs = nextDueMs < 0 ? due : qMin(nextDueMs, due);
                break;
            }
            const std::function<void()> run = it->queue.takeFirst();
            run();
        }
    }
    if (nextDueMs >= 0)
        m_timer.start(int(qMax<qint64>(1, nextDueMs)));
}

// Addresses with their whole allowance back and nobody waiting need no entry.
void LoginThrottle::forgetRested()
{
    for (auto it = m_allowances.begin(); it != m_allowances.end();) {
        refill(*it);
        if (it->queue.isEmpty() && it->left >= m_burst)
            it = m_allowances.erase(it);
        else
            ++it;
    }
}

#include "moc_loginthrottle.cpp"
