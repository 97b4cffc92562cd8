#pragma once

#include "base/rangelist.h"

struct ZTrole;

// The permission part of one permission group: the visits and plates it covers
// and what it lets the user do there.
struct ZTrolePerm
{
    int id = 0;
    ZTrole *role = nullptr;
    int status = 2;
    RangeList visits;
    RangeList plates;
    quint32 dataRights = 0;
    quint32 queryRights = 0;
    quint32 reasonRights = 0;
    RangeList getLevels;
    RangeList modifyLevels;
    RangeList writeLevels;
    bool showBlinded = false;
    // 0 none, 1 resolved only, 2 all.
    int internalQueries = 0;
};
