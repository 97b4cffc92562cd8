#include "net/imgsetting.h"

#include "net/storelog.h"
#include "net/ztsqlite.h"

ImgSetting::ImgSetting(const QString &login, const QString &server)
    : login(login), server(server)
{
}

void ImgSetting::setDatabase(ZTsqlite *database)
{
    m_database = database;
}

void ImgSetting::load()
{
    if (!m_database || login.isEmpty())
        return;
    isHD = 0;
    SqlRow key { SqlValue(SqlValue::Text, login) };
    if (!m_database->execBound(QStringLiteral("SELECT IsHD FROM IMGPREF WHERE Login = :v1"), SqlRowList { &key }))
        return;
    SqlValue value;
    if (m_database->fetchFirstValue(value) == 1)
        isHD = value.toInt();
}

void ImgSetting::save()
{
    if (!m_database || login.isEmpty())
        return;
    SqlRow row { SqlValue(SqlValue::Text, login), SqlValue(SqlValue::Text, server),
                 SqlValue(SqlValue::Integer, QString::number(isHD)) };
    if (!m_database->execBound(QStringLiteral("INSERT OR REPLACE INTO IMGPREF (Login, Server, IsHD) VALUES (:v1, :v2, :v3)"),
                               SqlRowList { &row }))
        qCWarning(lcStores) << "image setting not saved:" << m_database->lastError();
}

#include "moc_imgsetting.cpp"
