#include "records/taskentry.h"

TaskEntry::TaskEntry(const QString &line)
{
    QString rest = line;
    const qsizetype marker = rest.indexOf(QLatin1String("ZT_CRITERIA="));
    if (marker > 0) {
        criteria = rest.mid(marker);
        rest.truncate(marker);
    }
    fields = rest.split(QLatin1Char('|'));
    if (fields.size() > FieldCount) {
        const QStringList tail = fields.mid(FieldCount - 1);
        fields = fields.mid(0, FieldCount - 1);
        fields.append(tail.join(QLatin1Char('|')));
    }
    while (fields.size() < FieldCount)
        fields.append(QString());
}

QString TaskEntry::toLine() const
{
    return fields.join(QLatin1Char('|')) + criteria;
}

void readTaskEntries(const QString &text, QHash<QString, TaskEntry *> &entries)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        auto *entry = new TaskEntry(line);
        if (entry->name().isEmpty() || entries.contains(entry->name())) {
            delete entry;
            continue;
        }
        entries.insert(entry->name(), entry);
    }
}
