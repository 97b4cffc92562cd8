#include "reports/platestat.h"

PlateStat::PlateStat(QObject *parent)
    : QObject(parent)
{
}

PlateStat::~PlateStat()
{
    clear();
}

void PlateStat::clear()
{
    records.clear();
    number = 0;
}

#include "moc_platestat.cpp"
