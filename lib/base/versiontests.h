#pragma once

#include <QString>

// True for an empty version text, or a major number of 5 or less with a minor
// number below 6 ("5.5" true; "5.6", "5.10", "6.0" false). Sections that are
// not numbers count as 0.
bool isVersionBelow5_6(const QString &version);
