#pragma once

#include "net/db.h"
#include "net/serversetting.h"
#include "net/settingsfile.h"
#include "shell/zazid.h"
#include "studyserverfixture.h"

#include <memory>

// ZTbrowse's main window signing in by itself at the local study server with a
// login it was given, as a new window does: the server is the one the user's
// settings offer first. Null when the settings could not be written.
inline std::unique_ptr<ZAzid> signedInWindow(StudyServerFixture &server)
{
    DB::setDefaultCaFilePath(server.caPath());
    ZAzid::setEventLoopEnder([](int) {});
    SettingsFile settings;
    if (!settings.open())
        return nullptr;
    ServerSetting servers;
    servers.setDatabase(settings.database());
    servers.setServers(server.host());
    servers.save();
    return std::make_unique<ZAzid>(nullptr, Qt::WindowFlags(), server.userName(), server.password());
}
