#pragma once

#include <QString>

class FieldWidget;
class Record;

// The discrepancy dialog of double data entry, as leaving a field uses it.
class DoubleEntryDialog
{
public:
    virtual ~DoubleEntryDialog() = default;

    // Shows the field's description and its two entries, modally:
    // 0 cancel, 1 keep the first (old) value, 2 keep the second (new) value.
    virtual int compareEntries(const QString &description, const QString &first, const QString &second) = 0;
    // The first value was kept; the record view hears of it.
    virtual void announceOldValueKept(FieldWidget *widget, Record *record) = 0;
};
