#pragma once

#include <QString>

// Texts of record codes that several readers show, kept once so that a status
// or reason reads the same in every list, label and report.
namespace RecordCodeTexts {

// The reason of a missed page, 1 to 10; "Unknown" for 0 and an empty text for
// any other code. Translated.
QString missedReason(int code);
// A query (status 7) or reason (status 4) waiting to be deleted. Translated.
QString pendingDelete();

} // namespace RecordCodeTexts
