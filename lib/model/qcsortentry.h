#pragma once

// One line of the query sort map: a pair of keys (-1 for "any") and its order.
struct QcSortEntry
{
    int firstKey = -1;
    int secondKey = -1;
    int order = 0;
    bool valid = false;
};
