#pragma once

#include "base/rangelist.h"

// The subject ids that both lists hold, as sorted, merged ranges.
IdRangeList intersectSubjectRanges(const IdRangeList &first, const IdRangeList &second);
