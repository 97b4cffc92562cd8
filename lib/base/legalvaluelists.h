#pragma once

#include <QString>
#include <QStringList>

// Numeric legal lists: comma-separated numbers and ranges joined by "~" or
// "-", each bound with an optional sign, blanks anywhere ("1-5, 10", "-10--5").

// True when x lies in the list; numbers outside the signed 32-bit range never do.
bool inNumberRangeList(const QString &list, double x);
bool inNumberRangeList(const QString &list, int x);

// The same for 64-bit integers within 48 bits; a list holding "." is read as reals.
bool inIntegerRangeList(const QString &list, qint64 value);

// The lowest and highest value of the list; false when an entry does not read,
// a range is reversed or a bound leaves the signed 32-bit range.
bool numberRangeListBounds(const QString &list, double &minimum, double &maximum);

// The items of a text legal list: "!$(blank)" and "$(blank)" removed, the rest
// split at commas into trimmed items; a double-quoted item may hold commas and
// is taken without its quotes. False when a quote is left open.
bool matchesLegalValueList(const QString &legal, QStringList &items);
