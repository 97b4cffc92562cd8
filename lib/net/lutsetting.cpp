#include "net/lutsetting.h"

#include "net/storelog.h"
#include "net/ztsqlite.h"

LutSetting::LutSetting(const QString &login)
    : login(login)
{
}

void LutSetting::setDatabase(ZTsqlite *database)
{
    m_database = database;
}

void LutSetting::load()
{
    if (!m_database || login.isEmpty())
        return;
    matchAny = 0;
    SqlRow key { SqlValue(SqlValue::Text, login) };
    if (!m_database->execBound(QStringLiteral("SELECT MatchAny FROM LUTPREF WHERE Login = :v1"), SqlRowList { &key }))
        return;
    SqlValue value;
    if (m_database->fetchFirstValue(value) == 1)
        matchAny = value.toInt();
}

void LutSetting::save()
{
    if (!m_database || login.isEmpty())
        return;
    SqlRow row { SqlValue(SqlValue::Text, login), SqlValue(SqlValue::Integer, QString::number(matchAny)) };
    if (!m_database->execBound(QStringLiteral("INSERT OR REPLACE INTO LUTPREF (Login, MatchAny) VALUES (:v1, :v2)"),
                               SqlRowList { &row }))
        qCWarning(lcStores) << "lookup-table setting not saved:" << m_database->lastError();
}

#include "moc_lutsetting.cpp"
