#pragma once

#include <QString>
#include <QStringList>

#include "base/rangelist.h"

// A role of the user in a study, as the permission reply names it.
struct ZTrole
{
    quint32 roleId = 0;
    // 2 active, 1 inactive.
    int status = 2;
    int studyNumber = 0;
    QString name;
    QString description;
    RangeList serverTools;
    RangeList browseTools;
    QStringList reports;
    QStringList studyReports;
    RangeList tasks;
    quint32 autoLogoutDefault = 0;
    quint32 autoLogoutMaximum = 0;

    QString displayNameWithInactive(bool withInactive) const
    {
        if (withInactive && status == 1)
            return name + QStringLiteral(" (Inactive)");
        return name;
    }
};
