#pragma once

// The change-history window as the field focus refreshes it for the field entered.
class FieldHistoryWindow
{
public:
    virtual ~FieldHistoryWindow() = default;

    virtual bool isShown() const = 0;
    // Shown with "Auto load" checked (and, when asked, its field history on).
    virtual bool autoLoadActive(bool withFieldHistory) const = 0;
    virtual bool historyToggleChecked() const = 0;
    // Switches between page and field history and reloads.
    virtual void toggleHistory() = 0;
    // Reloads the history with no field.
    virtual void resetFieldHistory() = 0;
};
