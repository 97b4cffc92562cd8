#pragma once

#include <QByteArray>

// Dates of the edit-check language and of the shared date routines: a day number
// is the Julian Day Number minus 1 (2000-01-01 is 2451544), Julian calendar before
// 1582-10-15. A time is seconds after midnight.

enum EcDateFlag {
    EcImputeNone = 0,
    EcImputeStart = 1,
    EcImputeMiddle = 2,
    EcImputeEnd = 3,
    EcMonthMayBeMissing = 4,
    EcDayMayBeMissing = 8
};

int ecDayNumber(int year, int month, int day);
void ecDateOfDayNumber(int dayNumber, int *year, int *month, int *day);
// Today's day number from the local clock.
int ecToday();

// Format empty: "YY/MM/DD". Pivot 0: 1940. Returns -1 when the text is no date.
int ecParseDate(const QByteArray &text, const QByteArray &format, int pivot, int flags);
// "*" for -1 or a bad format.
QByteArray ecFormatDate(int dayNumber, const QByteArray &format);
// "%4d-%02d-%02d"; empty for a day number of 0 or less.
QByteArray ecIsoDate(int dayNumber);

// Format empty: "HH:MM:SS". Returns -1 when the text is no time.
int ecParseTime(const QByteArray &text, const QByteArray &format);
QByteArray ecFormatTime(int seconds, const QByteArray &format);
