#pragma once

#include <QString>

// When an exported value may become a workbook number cell. A number cell is written only
// when the number, shown in the number format the text gives, is the text itself: "007",
// "1e5" or "+5" stay text cells, so that what the file holds is what the record holds.
namespace NumberText {

// The number format pattern of a number text: the text with a leading "+" removed and
// "0" put before a leading "." ("-.5" gives "-0.5").
QString pattern(const QString &text);
// The decimal places a pattern gives the number format (the digits after its first ".").
int decimals(const QString &pattern);
// True when the text reads as a number (C locale, at most 15 characters) and that number
// written with the decimals of the pattern is the text again.
bool roundTrips(const QString &text, const QString &pattern);

} // namespace NumberText
