#pragma once

#include <QByteArray>

// Day number of a date text read with an edit-check date format (YY/YYYY, MM/MMM, DD;
// a lower-case m or d lets that part be missing and the imputation mode fill it in).
// Returns the Julian Day Number less one (30 December 1899 gives 2415018), or -1 when
// the text does not match the format or names no existing day. A pivot year of 0 means 1940.
int dateTextToJulian(const QByteArray &text, const QByteArray &format, int pivotYear, int imputation);
