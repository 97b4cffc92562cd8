#include "reports/sitecrflist.h"

SiteCrfList::SiteCrfList(QObject *parent)
    : QObject(parent)
{
}

#include "moc_sitecrflist.cpp"
