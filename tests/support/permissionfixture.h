#pragma once

#include "records/edcuserperm.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"
#include "records/ztuserrole.h"

#include <QString>

// One permission group as the permission reply would give it, in range text.
struct PermissionGroup
{
    QString role;
    QString sites;
    QString subjects;
    QString visits;
    QString plates;
    bool showBlinded = false;
};

// Adds the groups to the permissions and works out their coverage.
inline void addPermissionGroups(EdcUserPerm *permissions, const QList<PermissionGroup> &groups)
{
    for (const PermissionGroup &group : groups) {
        auto *role = new ZTrole;
        role->name = group.role;
        auto *userRole = new ZTuserRole;
        userRole->sites.parse(group.sites);
        userRole->subjects.parse(group.subjects);
        auto *permission = new ZTrolePerm;
        permission->visits.parse(group.visits);
        permission->plates.parse(group.plates);
        permission->showBlinded = group.showBlinded;
        permissions->addGroup(role, userRole, permission);
    }
    // The permission reply works out coverage only once it accepted a group.
    if (!groups.isEmpty())
        permissions->deriveCoverage();
}
