#pragma once

#include "base/rangelist.h"

struct ZTrole;
struct ZTrolePerm;

// Who holds a role and where: the sites and subjects one permission group covers.
struct ZTuserRole
{
    int id = 0;
    int status = 2;
    ZTrole *role = nullptr;
    RangeList sites;
    IdRangeList subjects;
    ZTrolePerm *permission = nullptr;
};
