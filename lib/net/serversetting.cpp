#include "net/serversetting.h"

ServerSetting::ServerSetting()
    : KeyTextSetting(QStringLiteral("SVRHISTORY"), QStringLiteral("Server"))
{
}

#include "moc_serversetting.cpp"
