#include "reports/qrtimetrend.h"

QRTimeTrend::QRTimeTrend(QObject *parent)
    : QObject(parent)
{
}

#include "moc_qrtimetrend.cpp"
