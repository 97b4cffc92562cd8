#include "reports/visitsitelist.h"

VisitSiteList::VisitSiteList(QObject *parent)
    : QObject(parent)
{
}

VisitSiteList::~VisitSiteList()
{
    clear();
}

void VisitSiteList::clear()
{
    visits.clear();
    values.clear();
}

#include "moc_visitsitelist.cpp"
