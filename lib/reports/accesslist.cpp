#include "reports/accesslist.h"

namespace {

bool standsForEveryone(const QString &name)
{
    return name == QLatin1String("*") || name.toUpper() == QLatin1String("ALL");
}

template<typename Matches>
bool listAdmits(const QString &list, Matches matches)
{
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        // A part of blanks only names nobody, not a user without a name.
        if (name.isEmpty())
            continue;
        if (standsForEveryone(name) || matches(name))
            return true;
    }
    return false;
}

} // namespace

bool accessListsAdmit(const QString &logins, const QString &roles, const QString &login,
                      const QStringList &roleNames)
{
    return listAdmits(logins, [&](const QString &name) { return name == login; })
        || listAdmits(roles, [&](const QString &name) { return roleNames.contains(name); });
}
