#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QTextStream;

// One saved record-list view of the study's view list ("VIEWS"): 29 "|"-separated
// fields, field 0 the name, the subject criteria and the number of a "ZT_MQC=" item.
struct ViewEntry
{
    static constexpr int fieldCount = 29;
    QStringList fields;
    QString criteria;
    int extraNumber = 1;
};

using ViewEntryHash = QHash<QString, ViewEntry *>;

ViewEntry emptyViewEntry();
ViewEntry parseViewEntry(const QString &line);
// Replaces the hash's entries with the list's; the first definition of a name wins.
void readViewEntries(ViewEntryHash *hash, QTextStream &stream);
bool removeViewEntry(ViewEntryHash *hash, const QString &name);
void clearViewEntryHash(ViewEntryHash *hash);
void destroyViewEntryHash(ViewEntryHash *hash);

// Field 2 holds a plate number, or "M" and a module number for a module view.
bool viewEntryIsModule(const ViewEntry &entry);
int viewEntryModuleNumber(const ViewEntry &entry);
// The view's users: logins in field 8, roles in field 7.
bool viewEntryMatchesUser(const ViewEntry &entry, const QString &login, const QStringList &roles);
