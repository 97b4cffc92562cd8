#pragma once

class FieldWidget;
class Record;

// The "Reason for Data Value" dialog, as leaving a field uses it.
class ReasonDialog
{
public:
    virtual ~ReasonDialog() = default;

    // Asks, modally, the reason for the field's change at the entry mode and
    // work level: 0 cancelled, 1 value reverted, 2 reason saved.
    virtual int askReason(FieldWidget *widget, Record *record, int entryMode, int level) = 0;
};
