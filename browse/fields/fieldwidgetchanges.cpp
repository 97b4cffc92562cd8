// How a field widget records a change, brings an earlier value back and
// takes or drops a missing-value code.
#include "fields/fieldwidget.h"

#include "fields/fieldwidgetstate.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"

void FieldWidget::setValueText(const QString &code)
{
    missingCode = code;
    if (widgetType == DateLine)
        updateDateButton(this == currentFieldWidget() && code.isEmpty());
    if (widgetType == TextBox && textEditor && !blankText.isEmpty()) {
        if (code.isEmpty())
            textEditor->setPlainText(blankText);
        else
            textEditor->clear();
        return;
    }
    if (!reapplyMask || !lineEditor)
        return;
    const QSignalBlocker quiet(this);
    if (code.isEmpty()) {
        if (!inputMask.isEmpty())
            lineEditor->setInputMask(inputMask);
        blankText = maskEmptyText;
    } else {
        if (!inputMask.isEmpty())
            lineEditor->setInputMask(QString());
        blankText.clear();
        lineEditor->clear();
        lineEditor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void FieldWidget::setModified(bool on)
{
    modified = on;
    // Fields the user may not change still report, so their views stay current.
    if (on || !mayBeChangedByUser())
        Q_EMIT ValueChanged(this);
}

void FieldWidget::markChanged()
{
    if (!mayBeChangedByUser())
        return;
    if (!ecSettingValue) {
        pendingChange = false;
        ecPendingChange = false;
    }
    changedSinceEntry = true;
    modified = true;
    Q_EMIT ValueChanged(this);
}

void FieldWidget::setEcPendingChange(bool on)
{
    const bool changed = ecPendingChange != on;
    ecPendingChange = on;
    if (!on)
        pendingChange = false;
    if (changed) {
        modified = true;
        Q_EMIT ValueChanged(this);
    }
}

void FieldWidget::setEcReason(const QString &text, bool given, bool changes)
{
    ecReasonText = text;
    ecReasonGiven = given;
    ecReasonChanges = changes;
    if (given && changes) {
        modified = true;
        Q_EMIT ValueChanged(this);
    }
}

void FieldWidget::storeCurrentValue()
{
    storedValue = editorText();
    storedMissing = missingValue();
}

void FieldWidget::saveCurrentValue()
{
    savedValue = value();
    savedMissing = missingValue();
    entryText = value();
}

void FieldWidget::advanceEntryValue()
{
    // A field of the second pass keeps its first entry until it is compared.
    if (entryMode() == 4 && ddeOutcome == 0 && !isKeyField())
        return;
    entryText = entryValue;
    entryValue = value();
}

void FieldWidget::revertToSaved()
{
    revertTo(false);
}

void FieldWidget::revertToStored()
{
    revertTo(true);
}

void FieldWidget::revertTo(bool toStored)
{
    const bool editable = isEditable();
    const int keptMode = displayMode;
    const int keptAccess = accessLevel;
    if (toStored) {
        savedValue = storedValue;
        savedMissing = storedMissing;
    }
    const QString restored = savedValue;
    const QString code = savedMissing;
    missingCode = code;
    setValueText(code);
    // Putting the old value back is no user edit.
    setLocked(true);
    assignValue(restored);
    setEditable(editable);
    displayMode = keptMode;
    accessLevel = keptAccess;
    entryText = entryValue;
    entryValue = value();
    changedSinceEntry = false;
    if (toStored) {
        ecReasonText.clear();
        ecReasonGiven = false;
        ecReasonChanges = false;
        reasonAsked = false;
    }
    if (!hasSystemFilledUse())
        markChanged();
    if (toStored) {
        modified = false;
        if (!mayBeChangedByUser())
            Q_EMIT ValueChanged(this);
    }
}
