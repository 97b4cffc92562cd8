#pragma once

#include <QtGlobal>

// Day numbers of the calendar that dated records use: the Julian calendar up to
// 4 October 1582 and the Gregorian calendar from 15 October 1582, the ten days between
// never having existed. Days are counted the astronomical way (1 January 2000 is day
// 2451545), which is not QDate's proleptic count (there 4 October 1582 is 2299150).
namespace CalendarDay {

constexpr qint64 firstGregorianDay = 2299161; // 15 October 1582
constexpr qint64 lastDay = 5373484;           // 31 December 9999

// The day of a date; 0 for the dates 5 to 14 October 1582. The date is not checked.
qint64 dayOf(int year, int month, int day);
// The date of a day (Julian calendar before firstGregorianDay); false below day 1.
bool dateOf(qint64 dayNumber, int *year, int *month, int *day);
// The Gregorian leap-year rule, which date texts are checked against for every year.
bool isLeapYear(int year);
int daysInMonth(int year, int month);
// A two-digit year read against a pivot: pivot 1990 gives 1990..2089.
int widenYear(int twoDigits, int pivotYear);

} // namespace CalendarDay
