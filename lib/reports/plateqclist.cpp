#include "reports/plateqclist.h"

PlateQcList::PlateQcList(QObject *parent)
    : QObject(parent)
{
}

PlateQcList::~PlateQcList()
{
    clear();
}

void PlateQcList::clear()
{
    values.clear();
    plates.clear();
}

#include "moc_plateqclist.cpp"
