#pragma once

// Which field-level entries of the Field menu are enabled for the focused
// field of the record shown, and whether "Set Field Missing" is.
struct FieldMenuStates
{
    bool markMissing = false;
    bool revert = false;
    bool addReason = false;
    bool editReason = false;
    bool deleteReason = false;
    bool reply = false;
    bool addQuery = false;
    bool editQuery = false;
    bool deleteQuery = false;
};
