#pragma once

#include "net/keytextsetting.h"

// The login window's history of servers, entries joined by "|", most recent first.
class ServerSetting : public KeyTextSetting
{
    Q_OBJECT

public:
    ServerSetting();

    QString servers() const { return m_text; }
    void setServers(const QString &servers) { m_text = servers; }
};
