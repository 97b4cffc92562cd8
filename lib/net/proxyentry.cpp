#include "net/proxyentry.h"

#include "net/storedtext.h"

#include <QStringList>

namespace {

QString entryText(const ProxyEntry &entry, bool withCredentials)
{
    QString text = QStringLiteral("%1 %2 %3").arg(entry.server).arg(entry.port).arg(entry.type);
    if (withCredentials && !entry.user.isEmpty()) {
        text += QLatin1Char(' ') + encodeStoredText(entry.user);
        if (!entry.password.isEmpty())
            text += QLatin1Char(' ') + encodeStoredText(entry.password);
    }
    return text;
}

bool isWritableServer(const QString &server)
{
    return !server.isEmpty() && !server.contains(QLatin1Char(' ')) && !server.contains(QLatin1Char('|'))
        && !server.contains(QLatin1Char('\n'));
}

} // namespace

QList<ProxyEntry> ProxyEntry::parseList(const QString &text)
{
    QList<ProxyEntry> entries;
    for (const QString &part : text.split(QLatin1Char('|'))) {
        if (part.count(QLatin1Char(' ')) < 2)
            continue;
        const QStringList fields = part.split(QLatin1Char(' '));
        ProxyEntry entry;
        entry.server = fields.at(0);
        entry.port = fields.at(1).toUShort(nullptr, 10);
        entry.type = fields.at(2).toInt(nullptr, 10);
        if (entry.port == 0)
            continue;
        const QString user = fields.value(3);
        if (!user.isEmpty()) {
            entry.user = decodeStoredText(user);
            const QString password = fields.value(4);
            if (!password.isEmpty())
                entry.password = decodeStoredText(password);
        }
        entries.append(entry);
    }
    return entries;
}

QString ProxyEntry::listText(const QList<ProxyEntry> &entries, bool firstWithCredentials)
{
    QStringList parts;
    for (const ProxyEntry &entry : entries) {
        if (parts.size() == kMaxEntries)
            break;
        if (!isWritableServer(entry.server))
            continue;
        parts << entryText(entry, parts.isEmpty() ? firstWithCredentials : true);
    }
    return parts.join(QLatin1Char('|'));
}
