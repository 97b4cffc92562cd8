#pragma once

#include "net/db.h"
#include "net/serversetting.h"
#include "net/settingsfile.h"
#include "shell/zazid.h"
#include "studyserverfixture.h"

#include <QDir>
#include <QString>
#include <QWidget>

#include <memory>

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

// ZTbrowse's main window signing in by itself at the local study server with a
// login it was given, as a new window does. Null when the settings could not be written.
inline std::unique_ptr<ZAzid> signedInWindow(StudyServerFixture &server)
{
    DB::setDefaultCaFilePath(server.caPath());
    ZAzid::setEventLoopEnder([](int) {});
    if (!offerServerFirst(server.host()))
        return nullptr;
    return std::make_unique<ZAzid>(nullptr, Qt::WindowFlags(), server.userName(), server.password());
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
