#pragma once

#include "records/recordkey.h"

#include <QPixmap>
#include <QString>

class Field;
class FieldWidget;

// Whether the value is legal for the field: its constant value, its legal
// ranges and lists, "$(ids)" against the study's sites, dates and times in its
// format. An empty value is never legal. The study is the current study.
bool isLegalFieldValue(const Field *field, const QString &value);

// The field's value before an edit is remembered as its entry text.
void rememberEntryText(FieldWidget *widget);

// Asks the password before a page is saved. Without an edit-check host to ask
// it, the save is refused.
bool askPasswordToSave(const QString &message, const RecordKey &key, const QString &title, const QPixmap &icon);

// The field takes the colour scheme's background again.
void applySchemeBackground(FieldWidget *widget);
