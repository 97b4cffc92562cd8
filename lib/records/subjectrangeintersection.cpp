#include "records/subjectrangeintersection.h"

#include <algorithm>

IdRangeList intersectSubjectRanges(const IdRangeList &first, const IdRangeList &second)
{
    using Range = IdRangeList::Range;
    QList<Range> overlaps;
    for (const Range &b : second.ranges()) {
        for (const Range &a : first.ranges()) {
            if (a.low <= b.high && b.low <= a.high)
                overlaps.append({qMax(a.low, b.low), qMin(a.high, b.high)});
        }
    }
    std::sort(overlaps.begin(), overlaps.end(), [](const Range &x, const Range &y) {
        return x.low != y.low ? x.low < y.low : x.high < y.high;
    });
    IdRangeList result;
    bool open = false;
    Range current{0, 0};
    for (const Range &range : std::as_const(overlaps)) {
        if (open && range.low <= current.high + 1) {
            current.high = qMax(current.high, range.high);
            continue;
        }
        if (open)
            result.append(current.low, current.high);
        current = range;
        open = true;
    }
    if (open)
        result.append(current.low, current.high);
    return result;
}
