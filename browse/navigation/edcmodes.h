#pragma once

// The work mode in which the user edits; the mode boxes list them in this order,
// so a box's item index is the mode.
enum EDC_Work { ViewMode = 0, EditMode = 1, ModifyMode = 2, ValidateMode = 3, DdeMode = 4 };

// What the record tree locks on the server before a page may be edited.
enum EDC_Lock { LockViewOnly = 0, LockSubject = 1, LockVisit = 2, LockPage = 3, LockOffline = 4 };

// How a lock step of a move ended (information for the record view).
enum LockState { LockStateNone = 0, LockStateRefused = 1, LockStateViewOnly = 2, LockStateReady = 4 };

// How the record view is to save the page before the tree moves on: 0 discard
// the changes, 1 final, 2 incomplete, 3 pending, 5 set the page missed, 6 unset
// it, 7 delete the page.
enum SaveMode { SaveDiscard = 0, SaveFinal = 1, SaveIncomplete = 2, SavePending = 3, SaveMissed = 5,
                SaveUnmissed = 6, SaveDelete = 7 };
