#include "net/keytextsetting.h"

#include "net/storelog.h"
#include "net/ztsqlite.h"

KeyTextSetting::KeyTextSetting(const QString &table, const QString &column)
    : m_table(table), m_column(column)
{
}

void KeyTextSetting::setDatabase(ZTsqlite *database)
{
    m_database = database;
}

void KeyTextSetting::load()
{
    if (!m_database)
        return;
    m_text.clear();
    if (!m_database->exec(QStringLiteral("SELECT %1 FROM %2 WHERE Key=0").arg(m_column, m_table)))
        return;
    SqlValue value;
    if (m_database->fetchFirstValue(value) == 1)
        m_text = value.toString();
}

void KeyTextSetting::save()
{
    if (!m_database)
        return;
    SqlRow row { SqlValue(SqlValue::Text, m_text) };
    if (!m_database->execBound(QStringLiteral("INSERT OR REPLACE INTO %1 (Key, %2) VALUES (0, :v1)").arg(m_table, m_column),
                               SqlRowList { &row }))
        qCWarning(lcStores) << m_table << "not saved:" << m_database->lastError();
}

#include "moc_keytextsetting.cpp"
