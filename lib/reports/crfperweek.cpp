#include "reports/crfperweek.h"

CrfPerWeek::CrfPerWeek(QObject *parent)
    : QObject(parent)
{
}

#include "moc_crfperweek.cpp"
