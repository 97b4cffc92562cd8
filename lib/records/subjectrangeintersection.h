#pragma once

#include "model/rangelist.h"

// The subject ids that both lists hold, as sorted, merged ranges.
IdRangeList intersectSubjectRanges(const IdRangeList &first, const IdRangeList &second);
