#pragma once

#include <QtGlobal>

// The keys of one data record. Record requests take them as one value: visit
// and plate are both small integers, and passed apart a swap would compile and
// reach another record without a word.
struct RecordKey
{
    quint64 subject = 0;
    int visit = 0;
    int plate = 0;

    bool operator==(const RecordKey &other) const
    {
        return subject == other.subject && visit == other.visit && plate == other.plate;
    }
    bool operator!=(const RecordKey &other) const { return !(*this == other); }
};
