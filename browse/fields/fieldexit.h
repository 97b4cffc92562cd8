#pragma once

// Finishes the edit of the current field before the focus leaves it: pending
// meta-panel edits are applied, a second entry is compared with the first in
// double data entry, a reason for the change is asked where the study needs
// one, and the value is fitted to the field's format. False when the field may
// not be left (the focus stays in it); callers must not move on or save.
// Without check only the clean-up runs.
bool finishFieldEdit(bool check, bool clearFlag, bool allowDde);
