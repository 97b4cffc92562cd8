#include "reports/imagetaskaccess.h"

#include "reports/accesslist.h"

bool taskEntryMatchesUser(const QStringList &fields, const QString &login, const QStringList &roles)
{
    return accessListsAdmit(fields.value(6), fields.value(5), login, roles);
}

bool taskEntryListsUser(const QStringList &fields, const QString &login, const QStringList &roles)
{
    return accessListsAdmit(fields.value(4), fields.value(3), login, roles);
}
