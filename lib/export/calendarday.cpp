#include "export/calendarday.h"

namespace CalendarDay {

namespace {

// Fliegel and Van Flandern's formula for the Gregorian calendar.
qint64 gregorianDay(qint64 y, qint64 m, qint64 d)
{
    return (1461 * (y + 4800 + (m - 14) / 12)) / 4 + (367 * (m - 2 - 12 * ((m - 14) / 12))) / 12
        - (3 * ((y + 4900 + (m - 14) / 12) / 100)) / 4 + d - 32075;
}

// Its Julian-calendar counterpart.
qint64 julianCalendarDay(qint64 y, qint64 m, qint64 d)
{
    return 367 * y - (7 * (y + 5001 + (m - 9) / 7)) / 4 + (275 * m) / 9 + d + 1729777;
}

bool beforeCalendarChange(int year, int month, int day)
{
    if (year != 1582)
        return year < 1582;
    if (month != 10)
        return month < 10;
    return day < 5;
}

bool inCalendarGap(int year, int month, int day)
{
    return year == 1582 && month == 10 && day >= 5 && day <= 14;
}

} // namespace

qint64 dayOf(int year, int month, int day)
{
    if (inCalendarGap(year, month, day))
        return 0;
    return beforeCalendarChange(year, month, day) ? julianCalendarDay(year, month, day)
                                                  : gregorianDay(year, month, day);
}

bool dateOf(qint64 dayNumber, int *year, int *month, int *day)
{
    if (dayNumber < 1)
        return false;
    qint64 y, m, d;
    if (dayNumber >= firstGregorianDay) {
        qint64 l = dayNumber + 68569;
        const qint64 n = (4 * l) / 146097;
        l = l - (146097 * n + 3) / 4;
        const qint64 i = (4000 * (l + 1)) / 1461001;
        l = l - (1461 * i) / 4 + 31;
        const qint64 j = (80 * l) / 2447;
        d = l - (2447 * j) / 80;
        l = j / 11;
        m = j + 2 - 12 * l;
        y = 100 * (n - 49) + i + l;
    } else {
        const qint64 c = dayNumber + 32082;
        const qint64 dd = (4 * c + 3) / 1461;
        const qint64 e = c - (1461 * dd) / 4;
        const qint64 mm = (5 * e + 2) / 153;
        d = e - (153 * mm + 2) / 5 + 1;
        m = mm + 3 - 12 * (mm / 10);
        y = dd - 4800 + mm / 10;
    }
    *year = int(y);
    *month = int(m);
    *day = int(d);
    return true;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

int widenYear(int twoDigits, int pivotYear)
{
    int year = twoDigits + (pivotYear / 100) * 100;
    if (year < pivotYear)
        year += 100;
    return year;
}

} // namespace CalendarDay
