#pragma once

#include <QFont>

// What the field widgets read of the user's preferences dialog.
class FieldPreferences
{
public:
    virtual ~FieldPreferences() = default;

    virtual QFont fieldFont() const = 0;
    // Drops the preferences an edit check set for the current record only.
    virtual void clearCurrentPreferences() = 0;
};
