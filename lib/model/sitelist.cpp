#include "model/sitelist.h"

#include "model/siterecord.h"
#include "records/edcuserperm.h"

#include <QTextStream>

SiteList::~SiteList()
{
    qDeleteAll(sites);
}

void SiteList::setUserPermissions(EdcUserPerm *permissions)
{
    m_permissions = permissions;
    visibleSiteNumbers.clear();
}

EdcUserPerm *SiteList::userPermissions() const
{
    return m_permissions.data();
}

void SiteList::clear()
{
    qDeleteAll(sites);
    sites.clear();
    visibleSiteNumbers.clear();
}

void SiteList::read(QTextStream &stream)
{
    const EdcUserPerm *permissions = m_permissions.data();
    QString line;
    while (stream.readLineInto(&line)) {
        auto *site = new SiteRecord(0);
        if (site->parseLine(line, permissions))
            sites.append(site);
        else
            delete site;
    }
    if (!permissions)
        return;
    for (const SiteRecord *site : std::as_const(sites)) {
        if (permissions->allSubjects || !site->visibleSubjects.isEmpty()
            || (site->errorMonitor && permissions->allSites))
            visibleSiteNumbers.append(site->number);
    }
}

SiteRecord *SiteList::getSite(int number) const
{
    for (SiteRecord *site : sites) {
        if (site->number == number)
            return site;
    }
    return nullptr;
}

int SiteList::getSiteForSubject(quint64 subject) const
{
    bool found = false;
    return getSiteForSubject(subject, found);
}

int SiteList::getSiteForSubject(quint64 subject, bool &found) const
{
    const SiteRecord *monitor = nullptr;
    for (const SiteRecord *site : sites) {
        if (site->subjects.contains(subject)) {
            found = true;
            return site->number;
        }
        if (site->errorMonitor)
            monitor = site;
    }
    found = monitor != nullptr;
    return monitor ? monitor->number : 0;
}
