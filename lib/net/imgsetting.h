#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ZTsqlite;

// Whether one login sees page images in high resolution.
class ImgSetting : public QObject
{
    Q_OBJECT

public:
    explicit ImgSetting(const QString &login = QString(), const QString &server = QString());

    void setDatabase(ZTsqlite *database);
    void load();
    void save();

    QString login;
    QString server;
    int isHD = 0;

private:
    QPointer<ZTsqlite> m_database;
};
