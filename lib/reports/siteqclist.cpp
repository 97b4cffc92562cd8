#include "reports/siteqclist.h"

SiteQcList::SiteQcList(QObject *parent)
    : QObject(parent)
{
}

SiteQcList::~SiteQcList()
{
    clear();
}

void SiteQcList::clear()
{
    sites.clear();
}

#include "moc_siteqclist.cpp"
