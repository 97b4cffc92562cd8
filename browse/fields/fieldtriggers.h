#pragma once

#include "records/recordkey.h"

class FieldWidget;

// The edit-check triggers of the field widgets: field enter and exit, plate
// enter and exit, for the widget or (null) the current field. False only when
// an edit check left a close-study or logout request; callers then stop.
bool runEnterEditChecks(FieldWidget *widget, bool fieldLevel);
bool runExitEditChecks(FieldWidget *widget, bool fieldLevel);

// Before a data field is opened from another view: a field of another record
// runs none of the checks of the page being left, the current field runs none.
void armEditCheckTriggers(const RecordKey &key, int field);

// Whether the edit-check host holds a close-study or logout request; with
// carryOut it carries it out.
bool applyEditCheckExitRequest(bool carryOut);
