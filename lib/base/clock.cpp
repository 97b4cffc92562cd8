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
    return now().toSecsSinceEpoch();
}

void Clock::setSource(Source newSource)
{
    source() = std::move(newSource);
}
