#include "net/serversetting.h"

ServerSetting::ServerSetting()
    : KeyTextSetting(QStringLiteral("SVRHISTORY"), QStringLiteral("Server"))
{
}

QStringList ServerSetting::parseServers(const QString &text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    return compact.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString ServerSetting::serversText(const QStringList &servers)
{
    QStringList kept;
    for (const QString &server : servers) {
        if (kept.size() == kMaxServers)
            break;
        if (!server.contains(QLatin1Char('|')) && !server.contains(QLatin1Char('\n')))
            kept << server;
    }
    return kept.join(QLatin1Char('|'));
}

#include "moc_serversetting.cpp"
