#include "reports/sitestatusmap.h"

SiteStatusMap::SiteStatusMap(QObject *parent)
    : QObject(parent)
{
}

SiteStatusMap::~SiteStatusMap()
{
    clear();
}

void SiteStatusMap::clear()
{
    sites.clear();
    number = 0;
    firstFlag = true;
    secondFlag = true;
}

#include "moc_sitestatusmap.cpp"
