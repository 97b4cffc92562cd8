#pragma once

#include <QString>
#include <QStringList>

// Numeric legal lists: comma-separated numbers and ranges joined by "~" or
// "-", each bound with an optional sign, blanks anywhere ("1-5, 10", "-10--5").

// True when x lies in the list; numbers outside the signed 32-bit range never do,
// and an entry that is not a number admits nothing.
bool inNumberRangeList(const QString &list, double x);
bool inNumberRangeList(const QString &list, int x);

// The same for 64-bit integers within 48 bits; a list holding "." is read as reals.
bool inIntegerRangeList(const QString &list, qint64 value);

// The lowest and highest value of the list; false when an entry does not read,
// a range is reversed or a bound leaves the signed 32-bit range.
bool numberRangeListBounds(const QString &list, double &minimum, double &maximum);

// The values of a text legal list: "!$(blank)" and "$(blank)" removed, the rest
// split at commas into trimmed values; a double-quoted value may hold commas and
// blanks and is taken as written. False for a quote that follows other text, is
// left open, is empty or is followed by more than blanks before the next comma.
bool splitLegalValueList(const QString &list, QStringList &values);
