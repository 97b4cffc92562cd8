#pragma once

#include <QString>

// One result of a condition: what becomes required, optional or excluded (or a
// termination) when the condition's tests hold.
struct ConditionResult
{
    QString line;
    // The cycles, visits or plates named, a range list as written.
    QString items;
    // Plate maps only: the visits at which the plates are meant.
    QString visits;
    // 1 "~" optional, 2 "+" required, 3 "-" excluded, 4 "A" abort all
    // follow-up, 5 "E" early termination; 0 not recognised.
    int resultKind = 0;
    bool valid = false;
};
