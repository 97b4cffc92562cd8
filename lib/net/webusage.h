#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ZTsqlite;

// The machine-wide registry "iZTportal.db" of the server and login pairs that
// may be used on this machine, with the logins made through it.
class WebUsage : public QObject
{
    Q_OBJECT

public:
    WebUsage();
    ~WebUsage() override;

    static QString defaultFolder();

    bool openDefault();
    bool open(const QString &path, const QString &dbName);
    bool addUsage(const QString &server, const QString &login);
    QStringList serverLogins(const QString &server);
    QStringList loginServers(const QString &login);
    QString mailTo(const QString &server, const QString &login);

    QString lastError;

private:
    // The Server values that match the LIKE pattern (all when it is empty);
    // empty without a file or when the query fails.
    QStringList selectServers(const QString &pattern);

    ZTsqlite *m_db = nullptr;
};
