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

// The 29 fields joined by "|", the criteria and, for an extra number above 1,
// "ZT_MQC=" and the number; reading the line gives the same entry back.
QString serializeViewEntry(const ViewEntry &entry);

// Field 2 holds a plate number, or "M" and a module number for a module view.
bool viewEntryIsModule(const ViewEntry &entry);
int viewEntryModuleNumber(const ViewEntry &entry);
void setViewEntryModule(ViewEntry &entry, int module);
// Field 22: a plate list, "M" and a number of flag bits.
QString viewEntrySectionBeforeM(const ViewEntry &entry);
int viewEntryNumberAfterM(const ViewEntry &entry);
void setViewEntrySectionBeforeM(ViewEntry &entry, const QString &text);
void setViewEntryNumberAfterM(ViewEntry &entry, int number);
// Field 12, the task code: hundreds the save level, tens the task mode, odd
// for edit checks; 0 or empty when the view opens as no task.
bool viewEntryOpensTask(const ViewEntry &entry);
int viewEntryTaskLevel(const ViewEntry &entry);
int viewEntryTaskMode(const ViewEntry &entry);
bool viewEntryRunsEditChecks(const ViewEntry &entry);
// Field 14 of a query view: a selection mask, optionally ":" and a category list.
QString viewEntryUse(const ViewEntry &entry);
QString viewEntryType(const ViewEntry &entry);
QString viewEntryCategories(const ViewEntry &entry);
QString viewEntryStatuses(const ViewEntry &entry);
// A custom listing (field 2 "998") whose join word in field 3 ends in "1" shows
// each column's plate number.
bool viewEntryJoinPlateNumber(const ViewEntry &entry);
// The view's users: logins in field 8, roles in field 7.
bool viewEntryMatchesUser(const ViewEntry &entry, const QString &login, const QStringList &roles);
