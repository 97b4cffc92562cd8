#pragma once

#include "net/serversetting.h"
#include "net/settingsfile.h"

#include <QDir>
#include <QString>
#include <QWidget>

// What the tests of ZTbrowse on a virtual display share: the server a new main
// window offers first, and the pictures they keep in the build folder.
namespace BrowseDemo {

// The server the login window offers first, as an earlier window left it; a main
// window given a user and password then signs in by itself.
inline bool offerServerFirst(const QString &host)
{
    SettingsFile settings;
    if (!settings.open())
        return false;
    ServerSetting servers;
    servers.setDatabase(settings.database());
    servers.setServers(host);
    servers.save();
    return true;
}

// Saves "<folder>/<name>.png"; the path, or empty when it could not be written.
inline QString keepPicture(QWidget *window, const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString path = QStringLiteral("%1/%2.png").arg(folder, name);
    if (!window->grab().save(path))
        return QString();
    qInfo("picture of ZTbrowse: %s", qPrintable(path));
    return path;
}

} // namespace BrowseDemo
