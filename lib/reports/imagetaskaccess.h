#pragma once

#include <QString>
#include <QStringList>

// The two user tests of task definitions, on an entry's fields: the owner lists
// (logins in field 6, roles in field 5) say who may maintain a task, the user lists
// (logins in field 4, roles in field 3) who may use it. The task and view filters apply
// them to task and view entries as well.
bool taskEntryMatchesUser(const QStringList &fields, const QString &login, const QStringList &roles);
bool taskEntryListsUser(const QStringList &fields, const QString &login, const QStringList &roles);
