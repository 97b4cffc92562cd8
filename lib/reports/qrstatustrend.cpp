#include "reports/qrstatustrend.h"

QRStatusTrend::QRStatusTrend(QObject *parent)
    : QObject(parent)
{
}

#include "moc_qrstatustrend.cpp"
