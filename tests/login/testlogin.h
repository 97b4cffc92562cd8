#pragma once

#include "login/loginform.h"
#include "model/study.h"
#include "net/proxysetting.h"
#include "net/serversetting.h"
#include "net/settingsfile.h"

#include <QMap>

// A program's login window as the tests use it: ZTbrowse's way of loading a study,
// and the saved servers and proxy kept in the program's own settings file.
class TestLogin : public LoginForm
{
    Q_OBJECT

public:
    explicit TestLogin(const QString &program = QStringLiteral("ZTbrowse"), const QString &settingsFolder = QString())
        : LoginForm(nullptr, program, program)
    {
        if (settings.open(settingsFolder)) {
            servers.setDatabase(settings.database());
            proxy.setDatabase(settings.database());
        }
        fillServerBox();
        loadProxySetting();
    }

    QString readServerHistory() override
    {
        servers.load();
        return servers.servers();
    }
    void writeServerHistory(QString text) override
    {
        servers.setServers(text);
        servers.save();
        ++serverWrites;
    }
    QString readProxyHistory() override
    {
        proxy.load();
        return proxy.proxy();
    }
    void writeProxyHistory(QString text) override
    {
        proxy.setProxy(text);
        proxy.save();
    }
    void saveLastStudy(const QString &server, const QString &user, int number) override
    {
        lastStudies.insert(server + QLatin1Char('\n') + user, number);
    }
    int lastStudy(const QString &server, const QString &user) override
    {
        return lastStudies.value(server + QLatin1Char('\n') + user);
    }

    // ZTbrowse's load: select the study on the server, then the study package into
    // the local cache, or every file from the server for servers without packages.
    void loadStudy() override
    {
        if (!study() || !study()->openStudyOnServer())
            return;
        emit RunLongJob(true);
        if (study()->useLocalCache()) {
            loadCachedStudy();
        } else {
            clearStudyCache(false);
            study()->loadStudyFiles(false);
        }
        emit RunLongJob(false);
    }

    using LoginForm::findErrorHelp;

    SettingsFile settings;
    ServerSetting servers;
    ProxySetting proxy;
    QMap<QString, int> lastStudies;
    int serverWrites = 0;
};
