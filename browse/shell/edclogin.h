#pragma once

#include "login/loginform.h"
#include "net/proxysetting.h"
#include "net/serversetting.h"

#include <QPointer>

class WebUsage;
class ZTsqlite;

// ZTbrowse's login window: the shared login window bound to ZTbrowse's own
// settings file (the saved servers and proxy), to the usage registry of a
// "-web" start, with ZTbrowse's way of loading a study and the help page on
// the colours of the data-entry fields.
class EdcLogin : public LoginForm
{
    Q_OBJECT

public:
    explicit EdcLogin(ZTsqlite *database, QWidget *parent = nullptr);
    ~EdcLogin() override;

    // Replaces the registered servers (empty outside web mode).
    void setUsageRegistry(WebUsage *usage, const QStringList &servers);
    Q_INVOKABLE bool isHelpVisible() const { return false; }

    QStringList registeredServerUsers(const QString &server) override;
    QString readServerHistory() override;
    QString readProxyHistory() override;
    void writeServerHistory(QString text) override;
    void writeProxyHistory(QString text) override;

    // The page that explains the field colours.
    static QString colorHelpPage();

public Q_SLOTS:
    void slotHelpColor();
    void slotHelpContents(QString chapter) override;

protected Q_SLOTS:
    void loadStudy() override;

private:
    QPointer<ZTsqlite> m_database;
    QPointer<WebUsage> m_usage;
    ServerSetting m_servers;
    ProxySetting m_proxy;
};
