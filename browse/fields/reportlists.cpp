#include "fields/reportlists.h"

#include <QTextStream>

namespace {

const int kItemsFrom = 8;

bool admitsEveryone(const QString &part)
{
    return part == QLatin1String("*") || part.toUpper() == QLatin1String("ALL");
}

bool admits(const QString &logins, const QString &roleNames, const QString &login, const QStringList &roles)
{
    for (const QString &part : logins.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (admitsEveryone(name) || name == login)
            return true;
    }
    for (const QString &part : roleNames.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (admitsEveryone(name) || roles.contains(name))
            return true;
    }
    return false;
}

} // namespace

void clearReportLists(ReportListTable &table)
{
    qDeleteAll(table);
    table.clear();
}

void readReportLists(ReportListTable &table, QTextStream &stream)
{
    clearReportLists(table);
    QString line;
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.section(QLatin1Char('|'), 0, 0).isEmpty())
            continue;
        auto *entry = new ReportListEntry(line.split(QLatin1Char('|'), Qt::KeepEmptyParts));
        while (entry->size() < kItemsFrom + 1)
            entry->append(QString());
        if (table.contains(entry->first()))
            delete entry;
        else
            table.insert(entry->first(), entry);
    }
}

int reportItemCount(const ReportListEntry &entry)
{
    return int(entry.size()) - kItemsFrom;
}

void reportItem(const ReportListEntry &entry, int i, QString &type, QString &name, QString &options)
{
    type.clear();
    name.clear();
    options.clear();
    if (i < 0 || i + kItemsFrom >= entry.size() || entry.at(i + kItemsFrom).isEmpty())
        return;
    const QString &item = entry.at(i + kItemsFrom);
    type = item.section(QLatin1Char(' '), 0, 0);
    name = item.section(QLatin1Char(' '), 1, 1);
    options = item.section(QLatin1Char(' '), 2);
}

void setReportItemCount(ReportListEntry &entry, int n)
{
    if (n <= 0)
        return;
    while (reportItemCount(entry) > n)
        entry.removeLast();
    while (reportItemCount(entry) < n)
        entry.append(QString());
}

void setReportItem(ReportListEntry &entry, int i, const QString &type, const QString &name, const QString &options)
{
    if (i < 0 || i + kItemsFrom >= entry.size())
        return;
    QString item;
    if (!type.isEmpty() && !name.isEmpty()) {
        item = type + QLatin1Char(' ') + name;
        if (!options.isEmpty())
            item += QLatin1Char(' ') + options;
    }
    entry[i + kItemsFrom] = item;
}

bool isReportListOwner(const ReportListEntry &entry, const QString &login, const QStringList &roles)
{
    return admits(entry.value(5), entry.value(4), login, roles);
}

bool isReportListUser(const ReportListEntry &entry, const QString &login, const QStringList &roles)
{
    return admits(entry.value(3), entry.value(2), login, roles);
}
