#include "reports/detimetrend.h"

DETimeTrend::DETimeTrend(QObject *parent)
    : QObject(parent)
{
}

#include "moc_detimetrend.cpp"
