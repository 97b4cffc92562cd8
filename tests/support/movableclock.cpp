#include "movableclock.h"

#include "base/clock.h"

MovableClock::MovableClock(const QDateTime &start)
    : current(start)
{
    Clock::setSource([this] { return current; });
}

MovableClock::~MovableClock()
{
    Clock::setSource({});
}

void MovableClock::set(const QDateTime &now)
{
    current = now;
}

void MovableClock::advance(qint64 seconds)
{
    current = current.addSecs(seconds);
}
