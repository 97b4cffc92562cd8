#pragma once

// Show filters that the queries and reasons menus send to their pages.
enum EDC_QueryShowMenu : int {
    QueryShowAll = 1,
    QueryShowOutstanding = 2,
    QueryShowResolved = 3,
    QueryShowPending = 4,
    QueryShowCategory = 5,
    QueryShowCorrection = 6,
    QueryShowClarification = 7,
    QueryShowModifiedRecently = 8,
    QueryShowModifiedLongAgo = 9,
};

enum EDC_RsnShowMenu : int {
    RsnShowAll = 1,
    RsnShowApproved = 2,
    RsnShowRejected = 3,
    RsnShowPending = 4,
    RsnShowModifiedRecently = 5,
    RsnShowModifiedLongAgo = 6,
};
