#include "reports/viewentry.h"

#include "reports/accesslist.h"
#include "reports/definitionline.h"

#include <QPair>
#include <QTextStream>

ViewEntry emptyViewEntry()
{
    ViewEntry entry;
    for (int i = 0; i < ViewEntry::fieldCount; ++i)
        entry.fields.append(QString());
    return entry;
}

ViewEntry parseViewEntry(const QString &line)
{
    ViewEntry entry;
    QString rest = line;
    // "ZT_MQC=" ends a line: everything from it on is its number.
    const qsizetype marker = rest.indexOf(QLatin1String("ZT_MQC="));
    if (marker > 0) {
        const QString stretch = rest.mid(marker);
        rest.truncate(marker);
        bool ok = false;
        const int number = stretch.mid(stretch.indexOf(QLatin1Char('=')) + 1).toInt(&ok);
        entry.extraNumber = ok ? number : 0;
    }
    entry.fields = DefinitionLine::split(rest, ViewEntry::fieldCount, &entry.criteria);
    return entry;
}

void readViewEntries(ViewEntryHash *hash, QTextStream &stream)
{
    clearViewEntryHash(hash);
    QString line;
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (!DefinitionLine::isDefinition(line))
            continue;
        auto *entry = new ViewEntry(parseViewEntry(line));
        if (hash->contains(entry->fields.first()))
            delete entry;
        else
            hash->insert(entry->fields.first(), entry);
    }
}

bool removeViewEntry(ViewEntryHash *hash, const QString &name)
{
    ViewEntry *entry = hash->take(name);
    delete entry;
    return entry != nullptr;
}

void clearViewEntryHash(ViewEntryHash *hash)
{
    qDeleteAll(*hash);
    hash->clear();
}

void destroyViewEntryHash(ViewEntryHash *hash)
{
    if (!hash)
        return;
    clearViewEntryHash(hash);
    delete hash;
}

QString serializeViewEntry(const ViewEntry &entry)
{
    QString line = entry.fields.join(QLatin1Char('|')) + entry.criteria;
    if (entry.extraNumber > 1)
        line += QStringLiteral("ZT_MQC=%1").arg(entry.extraNumber);
    return line;
}

bool viewEntryIsModule(const ViewEntry &entry)
{
    return entry.fields.value(2).startsWith(QLatin1Char('M'));
}

int viewEntryModuleNumber(const ViewEntry &entry)
{
    return entry.fields.value(2).mid(1).toInt();
}

bool viewEntryJoinPlateNumber(const ViewEntry &entry)
{
    const QString list = entry.fields.value(3);
    if (entry.fields.value(2) != QLatin1String("998")
        || !(list.startsWith(QLatin1String("joinA")) || list.startsWith(QLatin1String("joinP"))))
        return false;
    return list.section(QLatin1Char('='), 0, 0).endsWith(QLatin1Char('1'));
}

bool viewEntryMatchesUser(const ViewEntry &entry, const QString &login, const QStringList &roles)
{
    return accessListsAdmit(entry.fields.value(8), entry.fields.value(7), login, roles);
}

namespace {

constexpr int kModuleField = 2;
constexpr int kTaskField = 12;
constexpr int kSelectionField = 14;
constexpr int kPlatesField = 22;

void setField(ViewEntry &entry, int field, const QString &text)
{
    if (entry.fields.size() > field)
        entry.fields[field] = text;
}

int taskCode(const ViewEntry &entry)
{
    return entry.fields.value(kTaskField).toInt();
}

// The selection mask of field 14 and whether the field names categories itself.
int selectionMask(const ViewEntry &entry, QString *head)
{
    *head = entry.fields.value(kSelectionField).section(QLatin1Char(':'), 0, 0).trimmed();
    return head->toInt();
}

QString pairOfBits(const ViewEntry &entry, int first, int second)
{
    QString head;
    const int mask = selectionMask(entry, &head);
    if (mask <= 0)
        return {};
    if ((mask & first) && !(mask & second))
        return QStringLiteral("1");
    if ((mask & second) && !(mask & first))
        return QStringLiteral("2");
    return {};
}

// The codes of the set bits, in the order of the table; empty when none or all are set.
QString codesOf(int mask, const QList<QPair<int, int>> &bitsAndCodes)
{
    QStringList codes;
    for (const auto &bitAndCode : bitsAndCodes) {
        if (mask & bitAndCode.first)
            codes.append(QString::number(bitAndCode.second));
    }
    return codes.isEmpty() || codes.size() == bitsAndCodes.size() ? QString() : codes.join(QLatin1Char(','));
}

} // namespace

void setViewEntryModule(ViewEntry &entry, int module)
{
    setField(entry, kModuleField, QStringLiteral("M%1").arg(module));
}

QString viewEntrySectionBeforeM(const ViewEntry &entry)
{
    return entry.fields.value(kPlatesField).section(QLatin1Char('M'), 0, 0);
}

int viewEntryNumberAfterM(const ViewEntry &entry)
{
    const QString text = entry.fields.value(kPlatesField);
    const qsizetype m = text.indexOf(QLatin1Char('M'));
    return m < 0 ? 0 : text.mid(m + 1).toInt();
}

void setViewEntrySectionBeforeM(ViewEntry &entry, const QString &text)
{
    const QString old = entry.fields.value(kPlatesField);
    const qsizetype m = old.indexOf(QLatin1Char('M'));
    setField(entry, kPlatesField, text + QLatin1Char('M') + (m < 0 ? QString() : old.mid(m + 1)));
}

void setViewEntryNumberAfterM(ViewEntry &entry, int number)
{
    setField(entry, kPlatesField, viewEntrySectionBeforeM(entry) + QLatin1Char('M') + QString::number(number));
}

bool viewEntryOpensTask(const ViewEntry &entry)
{
    return taskCode(entry) > 0;
}

int viewEntryTaskLevel(const ViewEntry &entry)
{
    const int code = taskCode(entry);
    const int level = code / 100;
    return code <= 100 || level < 1 || level > 7 ? 1 : level;
}

int viewEntryTaskMode(const ViewEntry &entry)
{
    const int code = taskCode(entry);
    const int mode = (code % 100) / 10;
    return code < 100 || mode > 4 ? 0 : mode;
}

bool viewEntryRunsEditChecks(const ViewEntry &entry)
{
    const int code = taskCode(entry);
    return code >= 100 && code % 2 == 1;
}

QString viewEntryUse(const ViewEntry &entry)
{
    return pairOfBits(entry, 1, 2);
}

QString viewEntryType(const ViewEntry &entry)
{
    return pairOfBits(entry, 4, 8);
}

QString viewEntryCategories(const ViewEntry &entry)
{
    const QString field = entry.fields.value(kSelectionField);
    QString head;
    const int mask = selectionMask(entry, &head);
    if (!head.isEmpty() && mask > 0 && !field.contains(QLatin1Char(':')))
        return codesOf(mask, {{16, 1}, {32, 2}, {64, 3}, {128, 4}, {256, 5}, {512, 6},
                              {1024, 21}, {2048, 22}, {4096, 23}});
    const qsizetype colon = field.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : field.mid(colon + 1).trimmed();
}

QString viewEntryStatuses(const ViewEntry &entry)
{
    QString head;
    const int mask = selectionMask(entry, &head);
    if (head.isEmpty() || mask <= 0)
        return {};
    return codesOf(mask, {{8192, 1}, {16384, 2}, {32768, 6}, {65536, 3}, {131072, 4}, {262144, 5}, {524288, 0}});
}
