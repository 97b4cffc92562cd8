#pragma once

#include <QString>

// True when the value matches a field's number format mask anywhere in it:
// "s" stands for a sign or digit, "S" for a sign, "n" for a digit, "." for
// itself; other mask characters keep their regular-expression meaning.
bool matchesFieldFormat(const QString &value, const QString &format);

// True when every run of decimal digits in the text has at most mostDigits
// digits and a value from lowest to highest; a text without digits passes.
bool numbersWithinRange(const QString &text, qint64 lowest, qint64 highest, int mostDigits);
