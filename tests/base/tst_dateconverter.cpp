#include "base/dateconverter.h"
#include "base/datehelpers.h"
#include "movableclock.h"

#include <QtTest>

#include <ctime>

// Day numbers, conversions between date formats and server time stamps.
// Day numbers count the Julian Day Number less one: 2000-01-01 is 2451544.
class TestDateConverter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void julianDay_data();
    void julianDay();
    void written_data();
    void written();
    void dateLists_data();
    void dateLists();
    void serverTime_data();
    void serverTime();
    void serverNowFollowsOffset();
    void todayInFormats_data();
    void todayInFormats();
    void offsetTexts_data();
    void offsetTexts();
    void timeWithZone();
};

void TestDateConverter::julianDay_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("pivot");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("day");

    QTest::newRow("two-digit 00 after the pivot") << "00/01/01" << "YY/MM/DD" << 0 << 0 << 2451544;
    QTest::newRow("89 reads as 2089") << "89/06/01" << "YY/MM/DD" << 0 << 0 << 2484203;
    QTest::newRow("90 reads as 1990") << "90/06/01" << "YY/MM/DD" << 0 << 0 << 2448043;
    QTest::newRow("own pivot") << "89/06/01" << "YY/MM/DD" << 1900 << 0 << 2484203 - 36525;
    QTest::newRow("one character longer than the format") << "00/01/011" << "YY/MM/DD" << 0 << 0 << -1;
    QTest::newRow("empty value") << "" << "YY/MM/DD" << 0 << 0 << -1;
    QTest::newRow("no such day") << "2021/02/29" << "YYYY/MM/DD" << 0 << 0 << -1;
    QTest::newRow("leap day") << "2024/02/29" << "YYYY/MM/DD" << 0 << 0 << 2460369;
    QTest::newRow("missing day imputed last") << "2020/05/00" << "yyyy/MM/dd" << 0 << 3 << 2459000;
    QTest::newRow("missing day without imputation") << "2020/05/00" << "yyyy/MM/dd" << 0 << 0 << -1;
    QTest::newRow("month name any case") << "01-jan-2000" << "DD-MMM-YYYY" << 0 << 0 << 2451544;
    // Julian calendar before the reform: 4 October 1582 is followed by 15 October.
    QTest::newRow("calendar reform") << "1582/10/04" << "YYYY/MM/DD" << 0 << 0 << 2299159;
    QTest::newRow("first Gregorian day") << "1582/10/15" << "YYYY/MM/DD" << 0 << 0 << 2299160;
}

void TestDateConverter::julianDay()
{
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(int, pivot);
    QFETCH(int, mode);
    QFETCH(int, day);
    QCOMPARE(DateConverter().julianDay(value, format, pivot, mode), day);
}

void TestDateConverter::written_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("reformatted");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("iso");

    QTest::newRow("two-digit output year widened")
            << "20/06/15" << "YY/MM/DD" << "yy/mm/dd" << "2020/06/15" << "15/06/2020" << "2020-06-15";
    QTest::newRow("four-digit output year kept")
            << "15/06/2020" << "DD/MM/YYYY" << "YYYY-MM-DD" << "2020-06-15" << "15/06/2020" << "2020-06-15";
    QTest::newRow("month name out")
            << "2020/06/15" << "YYYY/MM/DD" << "dd-mmm-yyyy" << "15-JUN-2020" << "15/06/2020" << "2020-06-15";
    QTest::newRow("no date") << "2020/13/15" << "YYYY/MM/DD" << "yy/mm/dd" << "*" << "2020/13/15" << "";
    QTest::newRow("trailing junk") << "20/06/15x" << "YY/MM/DD" << "yy/mm/dd" << "*" << "20/06/15x" << "";
}

void TestDateConverter::written()
{
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, output);
    QFETCH(QString, reformatted);
    QFETCH(QString, display);
    QFETCH(QString, iso);
    const DateConverter dates;
    QCOMPARE(dates.reformatDate(value, format, 0, 0, output), reformatted);
    QCOMPARE(dates.toDisplayDate(value, format), display);
    QCOMPARE(dates.toIsoDate(value, format), iso);
}

void TestDateConverter::dateLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QString>("output");

    QTest::newRow("range and single date")
            << "20/01/01-20/12/31, 21/06/15" << true << "2458849~2459214,2459380";
    QTest::newRow("tilde range") << "20/01/01~20/12/31" << true << "2458849~2459214";
    QTest::newRow("blanks around the separator") << "20/01/01 - 20/12/31" << true << "2458849~2459214";
    QTest::newRow("across the century") << "99/12/31-00/01/01" << true << "2451543~2451544";
    QTest::newRow("reversed range") << "20/12/31~20/01/01" << false << "untouched";
    QTest::newRow("leading blank") << " 20/01/01" << false << "untouched";
    QTest::newRow("shorter than the format") << "20/1/1" << false << "untouched";
    QTest::newRow("no such day") << "20/02/30" << false << "untouched";
    QTest::newRow("trailing junk on an entry") << "20/01/01x" << false << "untouched";
    QTest::newRow("one bad entry spoils the list") << "20/01/01,21/13/01" << false << "untouched";
}

void TestDateConverter::dateLists()
{
    QFETCH(QString, list);
    QFETCH(bool, converted);
    QFETCH(QString, output);
    QString result = QStringLiteral("untouched");
    QCOMPARE(DateConverter().convertDateList(list, result, QStringLiteral("YY/MM/DD")), converted);
    QCOMPARE(result, output);
}

void TestDateConverter::serverTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("local");

    QTest::newRow("whole text") << "24/03/01 10:00:00" << 0 << "2024-03-01 10:30:00";
    QTest::newRow("word kept") << "Created 24/03/01 23:45:00" << 1 << "Created 2024-03-02 00:15:00";
    QTest::newRow("kind 2") << "By 99/12/31 10:00:00" << 2 << "By 1999-12-31 10:30:00";
    QTest::newRow("unknown kind") << "24/03/01 10:00:00" << 5 << "24/03/01 10:00:00";
    QTest::newRow("no stamp after the word") << "Created" << 1 << "Created";
    QTest::newRow("unreadable") << "24/13/01 10:00:00" << 0 << "24/13/01 10:00:00";
    QTest::newRow("trailing junk") << "24/03/01 10:00:00 x" << 0 << "24/03/01 10:00:00 x";
}

void TestDateConverter::serverTime()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, local);
    DateConverter dates;
    dates.setServerOffset(1800);
    QCOMPARE(dates.serverToLocalTime(text, kind), local);
}

void TestDateConverter::serverNowFollowsOffset()
{
    MovableClock clock(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    DateConverter dates;
    dates.setServerOffset(90);
    QCOMPARE(dates.serverNow(), QStringLiteral("24/03/01 09:58:30"));
    clock.set(QDateTime(QDate(2007, 12, 31), QTime(23, 59, 59)));
    QCOMPARE(dates.serverNow(), QString());
}

void TestDateConverter::todayInFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("today");

    QTest::newRow("study letters") << "YY/MM/DD" << "24/03/05";
    QTest::newRow("month name") << "dd-MMM-yyyy" << "05-Mar-2024";
    QTest::newRow("month name, two-digit year") << "DD MMM YY" << "05 Mar 24";
}

void TestDateConverter::todayInFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, today);
    MovableClock clock(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    QCOMPARE(DateConverter::todayText(format), today);
    QString text = QStringLiteral("01/01/2000-today, Today");
    replaceToday(text, QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(text, QStringLiteral("01/01/2000-05/03/2024, Today"));
}

void TestDateConverter::offsetTexts_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("five and a half hours east") << 19800 << "UTC+05:30";
    QTest::newRow("five hours west") << -18000 << "UTC-05:00";
    QTest::newRow("no offset") << 0 << "UTC+00:00";
}

void TestDateConverter::offsetTexts()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(utcOffsetText(seconds, seconds < 0), text);
}

void TestDateConverter::timeWithZone()
{
    const QDateTime time(QDate(2024, 3, 1), QTime(10, 0));
    QCOMPARE(formatDateTimeWithZone(time, QStringLiteral("yyyy-MM-dd HH:mm"), false),
             QStringLiteral("2024-03-01 10:00"));

    // A zone half an hour off the hour, in the process's own local time.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    const QString withZone = formatDateTimeWithZone(time, QStringLiteral("yyyy-MM-dd HH:mm"), true);
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    QCOMPARE(withZone, QStringLiteral("2024-03-01 10:00 UTC+05:30"));
}

QTEST_GUILESS_MAIN(TestDateConverter)
#include "tst_dateconverter.moc"
