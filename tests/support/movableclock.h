#pragma once

#include <QDateTime>

// Sets the library's clock for as long as it lives; the test moves it. Every
// reading of "now" in the library sees this time.
class MovableClock
{
public:
    explicit MovableClock(const QDateTime &start);
    ~MovableClock();
    MovableClock(const MovableClock &) = delete;
    MovableClock &operator=(const MovableClock &) = delete;

    void set(const QDateTime &now);
    void advance(qint64 seconds);
    QDateTime now() const { return current; }

private:
    QDateTime current;
};
