#pragma once

#include "base/rangelist.h"

struct ZTrole;

// One line of a role's query category restrictions: the query categories in
// which the role's users may not create, modify, delete, approve or reply to
// queries, at the visits and plates the line names.
struct QueryCategoryRestriction
{
    ZTrole *role = nullptr;
    // Only kind 2 lines are kept.
    quint32 kind = 0;
    RangeList visits;
    RangeList plates;
    RangeList noCreate;
    RangeList noModify;
    RangeList noDelete;
    RangeList noApprove;
    RangeList noReply;
};
