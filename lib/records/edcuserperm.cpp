#include "records/edcuserperm.h"

#include "model/sitelist.h"
#include "model/study.h"
#include "records/querycategoryrestriction.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"
#include "records/ztuserrole.h"

namespace {

// A list covers a number when it holds the full range ("*") or the number.
template <typename List, typename Number>
bool covers(const List &list, Number value)
{
    for (const auto &range : list.ranges()) {
        if (range.low == 0 && range.high == List::maximum())
            return true;
    }
    return list.contains(value);
}

template <typename List>
bool isAll(const List &list)
{
    return list.toString() == QLatin1String("*");
}

} // namespace

EdcUserPerm::EdcUserPerm(Study *study, const QString &userName)
    : userName(userName), m_study(study)
{
}

EdcUserPerm::~EdcUserPerm()
{
    qDeleteAll(permissions);
    qDeleteAll(userRoles);
    qDeleteAll(roles);
    qDeleteAll(restrictions);
}

Study *EdcUserPerm::getStudy() const
{
    return m_study.data();
}

void EdcUserPerm::addGroup(ZTrole *role, ZTuserRole *userRole, ZTrolePerm *permission)
{
    permission->role = role;
    userRole->role = role;
    userRole->permission = permission;
    permissions.append(permission);
    userRoles.append(userRole);
    roles.append(role);
}

void EdcUserPerm::deriveCoverage()
{
    allSubjects = true;
    allSites = true;
    subjectsAtAllSites.clear();
    subjectsBySite.clear();
    for (const ZTuserRole *userRole : std::as_const(userRoles)) {
        const bool roleAllSubjects = isAll(userRole->subjects);
        if (!roleAllSubjects)
            allSubjects = false;
        if (isAll(userRole->sites)) {
            if (!roleAllSubjects)
                subjectsAtAllSites.appendAll(userRole->subjects);
            continue;
        }
        allSites = false;
        const QString ownText = userRole->subjects.toString();
        for (const auto &range : userRole->sites.ranges()) {
            for (quint64 site = range.low; site <= range.high; ++site) {
                IdRangeList entry = userRole->subjects;
                const auto held = subjectsBySite.constFind(int(site));
                if (held != subjectsBySite.constEnd()) {
                    const QString heldText = held->toString();
                    if (heldText != ownText && !heldText.isEmpty() && heldText != QLatin1String("*"))
                        entry.appendAll(*held);
                }
                subjectsBySite.insert(int(site), entry);
            }
        }
    }
}

int EdcUserPerm::siteOfSubject(quint64 subject) const
{
    const Study *study = m_study.data();
    if (!study)
        return 0;
    return study->siteList()->getSiteForSubject(subject);
}

ZTrolePerm *EdcUserPerm::findPermission(quint64 subject, int visit, int plate) const
{
    bool siteKnown = false;
    int site = 0;
    for (const ZTuserRole *userRole : userRoles) {
        const bool anySubject = userRole->subjects.toString().contains(QLatin1Char('*'));
        bool candidate = false;
        if (!anySubject) {
            candidate = userRole->subjects.contains(subject);
        } else {
            if (!siteKnown) {
                site = siteOfSubject(subject);
                siteKnown = true;
            }
            candidate = covers(userRole->sites, quint32(site));
        }
        if (!candidate || !userRole->permission)
            continue;
        ZTrolePerm *permission = userRole->permission;
        if (!covers(permission->visits, quint32(visit)))
            continue;
        if (plate == 0 || covers(permission->plates, quint32(plate)))
            return permission;
    }
    return nullptr;
}

bool EdcUserPerm::hasPermissionRecord(quint64 subject, int visit, int plate) const
{
    return findPermission(subject, visit, plate) != nullptr;
}

bool EdcUserPerm::hasPlate(int plate) const
{
    for (const ZTrolePerm *permission : permissions) {
        if (covers(permission->plates, quint32(plate)))
            return true;
    }
    return false;
}

bool EdcUserPerm::hasVisit(int visit) const
{
    for (const ZTrolePerm *permission : permissions) {
        if (covers(permission->visits, quint32(visit)))
            return true;
    }
    return false;
}

bool EdcUserPerm::hasVisitAndPlate(int visit, int plate) const
{
    for (const ZTrolePerm *permission : permissions) {
        if (covers(permission->visits, quint32(visit)) && covers(permission->plates, quint32(plate)))
            return true;
    }
    return false;
}

IdRangeList EdcUserPerm::subjectsForSite(int site) const
{
    return subjectsBySite.value(site);
}

QStringList EdcUserPerm::roleNames() const
{
    QStringList names;
    for (const ZTrole *role : roles) {
        if (!names.contains(role->name))
            names.append(role->name);
    }
    return names;
}
