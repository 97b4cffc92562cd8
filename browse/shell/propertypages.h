#pragma once

#include <QString>

class Study;

// The read-only HTML pages the main window shows in its text display window:
// the user's roles, the properties of one field and those of a plate's fields.
namespace PropertyPages {

// One row per permission group of the user; an empty text without permissions.
QString rolePage(const Study *study, const QString &userName);
// Empty when the study has no such plate or the plate no such field.
QString fieldPage(const Study *study, int plate, int field, const QString &userName);
// The fields of one plate the user may see at these keys; empty without the plate.
QString platePage(const Study *study, qint64 subject, int visit, int plate, const QString &userName);

} // namespace PropertyPages
