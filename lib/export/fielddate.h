#pragma once

#include <QString>

// Dates of study fields read and written in the field's own format: "y" letters for the
// year (two of them read against a pivot year), "M" or "m" for the month ("MMM" its English
// name), "d" or "D" for the day; double quotes are ignored and every other character
// stands for itself. A lower-case month or day letter lets that part be "00", which the
// imputation mode fills in (1 first, 2 middle, 3 last; 0 refuses it).
//
// Days follow the calendar of dated records (CalendarDay): Julian before 15 October 1582.
namespace FieldDate {

struct Date
{
    int year = 0;
    int month = 0;
    int day = 0;
};

// False when the text does not have the format's length or shape, or names no day.
bool read(const QString &text, const QString &format, int pivotYear, int imputation, Date *date);
// The astronomical day number (1 January 2000 is 2451545); 0 when the text is no date.
qint64 dayNumber(const QString &text, const QString &format, int pivotYear, int imputation = 0);
// The day numbers that exports write and date filters compare: one less than the
// astronomical count (1 January 1900 is 2415020); -1 when the text is no date.
qint64 exportDay(const QString &text, const QString &format, int pivotYear, int imputation = 0);
// The date written in the format upper-cased, with a lone "YY" widened to "YYYY".
QString calendarText(const Date &date, const QString &format);
// A date of an export day number, "yyyy/MM/dd" style, in the format given.
bool fromExportDay(qint64 day, Date *date);

} // namespace FieldDate
