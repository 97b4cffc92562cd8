#pragma once

#include <QString>
#include <QStringList>

// Whether a definition's access lists admit a user: a comma list of logins and one of
// roles, where "*" or "ALL" (any letter case) stands for everyone. Logins and role
// names are compared exactly; blanks around a name do not count. Two empty lists
// admit nobody.
bool accessListsAdmit(const QString &logins, const QString &roles, const QString &login,
                      const QStringList &roleNames);
