#include "base/clock.h"
#include "base/datetexttojulian.h"
#include "movableclock.h"

#include <QtTest>

class TestClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movedClockIsWhatTheLibrarySees();
};

void TestClock::movedClockIsWhatTheLibrarySees()
{
    const QDateTime before = QDateTime::currentDateTime();
    {
        MovableClock clock(QDateTime(QDate(2020, 1, 15), QTime(23, 59, 30)));
        QCOMPARE(Clock::today(), QDate(2020, 1, 15));
        QCOMPARE(dateTextToJulian("today", "YYYY/MM/DD", 0, 0), 2415018 + 43845);
        clock.advance(31);
        QCOMPARE(Clock::today(), QDate(2020, 1, 16));
        QCOMPARE(Clock::currentTime(), QTime(0, 0, 1));
    }
    // Back to the system clock when the test's clock goes.
    QVERIFY(Clock::now() >= before);
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
