#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>

// The current time for the whole library. Everything that reads "now" asks here,
// so a test can set the time a server session, a log line or an edit check sees.
class Clock
{
public:
    using Source = std::function<QDateTime()>;

    static QDateTime now();
    static QDate today();
    static QTime currentTime();
    static qint64 secsSinceEpoch();

    // Replaces the system clock; an empty source restores it.
    static void setSource(Source source);
};
