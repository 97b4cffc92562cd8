#include "net/serversetting.h"

ServerSetting::ServerSetting()
    : KeyTextSetting(QStringLiteral("SVRHISTORY"), QStringLiteral("Server"))
{
}
