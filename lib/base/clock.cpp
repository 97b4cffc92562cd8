#include "base/clock.h"

namespace {
Clock::Source &source()
{
    static Clock::Source current;
    return current;
}
} // namespace

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

QTime Clock::currentTime()
{
    return now().time();
}

qint64 Clock::secsSinceEpoch()
{
    // The system's count needs no time-zone look-up, which hot loops would pay for.
    return source() ? source()().toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
}

void Clock::setSource(Source newSource)
{
    source() = std::move(newSource);
}
