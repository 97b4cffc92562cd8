#pragma once

#include "net/keytextsetting.h"

#include <QStringList>

// The login window's history of servers, entries joined by "|", most recent first.
class ServerSetting : public KeyTextSetting
{
    Q_OBJECT

public:
    ServerSetting();

    QString servers() const { return m_text; }
    void setServers(const QString &servers) { m_text = servers; }

    static constexpr int kMaxServers = 100;

    // The names of a stored list: every blank removed, empty names dropped.
    static QStringList parseServers(const QString &text);
    // The stored list of the first 100 names; a name holding "|" or a line break
    // cannot be stored and is left out.
    static QString serversText(const QStringList &servers);
};
