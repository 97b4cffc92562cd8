#include "net/proxysetting.h"

ProxySetting::ProxySetting()
    : KeyTextSetting(QStringLiteral("PRXHISTORY"), QStringLiteral("Proxy"))
{
}

#include "moc_proxysetting.cpp"
