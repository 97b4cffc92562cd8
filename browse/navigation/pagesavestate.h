#pragma once

// What the record view reports of the page being edited, for the save question
// the record tree asks before it leaves a changed page.
struct PageSaveState
{
    bool finalAllowed = true;
    bool incompleteAllowed = true;
    bool pendingAllowed = true;
    int illegal = 0;
    int unresolved = 0;
    int missing = 0;
    int rejected = 0;
};
