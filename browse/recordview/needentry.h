#pragma once

#include "base/rangelist.h"

#include <QString>

// One visit and plate action of the action list: what to do (0 hide, 1
// required, 2 optional, 3 unexpected, 4 trim, 5 rest, 99 an added page) for
// which visits and plates.
struct NeedEntry
{
    int action = 0;
    QString visitsText;
    QString platesText;
    RangeList visits;
    RangeList plates;
    bool visitsValid = false;
    bool platesValid = true;
    bool visitOnly = false;
    bool deferred = false;
};
