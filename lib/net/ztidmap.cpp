#include "net/ztidmap.h"

#include "records/subjectaliastable.h"

ZTidmap::ZTidmap(QObject *parent)
    : QObject(parent)
{
}

ZTidmap::~ZTidmap()
{
    subjectAliasTableFree(m_table);
}

bool ZTidmap::prepare()
{
    if (!m_table)
        m_table = subjectAliasTableNew();
    return m_table != nullptr;
}

bool ZTidmap::insert(quint64 subject, const QString &alias)
{
    return m_table && subjectAliasTableAdd(m_table, subject, alias.toUtf8().constData()) != 0;
}

QString ZTidmap::aliasOf(quint64 subject) const
{
    return m_table ? QString::fromUtf8(subjectAliasTableAliasOf(m_table, subject)) : QString();
}

quint64 ZTidmap::idOf(const QString &alias) const
{
    return m_table ? subjectAliasTableIdOf(m_table, alias.toUtf8().constData()) : 0;
}

QString ZTidmap::displayText(quint64 subject) const
{
    if (!m_table)
        return QString::number(subject);
    return QString::fromUtf8(subjectAliasTableDisplayText(m_table, subject));
}

bool ZTidmap::remove(quint64 subject)
{
    return m_table && subjectAliasTableRemove(m_table, subject) != 0;
}

bool ZTidmap::replace(quint64 subject, const QString &alias)
{
    return m_table && subjectAliasTableReplace(m_table, subject, alias.toUtf8().constData()) != 0;
}

void ZTidmap::load(const QByteArray &bytes)
{
    if (!m_table)
        return;
    subjectAliasTableClear(m_table);
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        bool ok = false;
        const quint64 subject = parts.first().toULongLong(&ok);
        if (!ok || parts.size() < 2)
            continue;
        insert(subject, parts.at(1).left(30));
    }
}

int ZTidmap::count() const
{
    return m_table ? m_table->count : 0;
}
