#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class QTextStream;

// The study's report lists: each entry names a set of reports run together,
// the roles and logins that may use it and those that own it. An entry holds
// at least 9 texts: 0 name, 1 description, 2 user roles, 3 user logins,
// 4 owner roles, 5 owner logins, 6 created, 7 modified, 8 and on one report
// item each ("type name options").
using ReportListEntry = QStringList;
// The lists by name; the table owns its entries.
using ReportListTable = QMap<QString, ReportListEntry *>;

// Replaces the table's entries with those read from the text; the first entry
// of a name wins.
void readReportLists(ReportListTable &table, QTextStream &stream);
void clearReportLists(ReportListTable &table);

int reportItemCount(const ReportListEntry &entry);
void reportItem(const ReportListEntry &entry, int i, QString &type, QString &name, QString &options);
void setReportItemCount(ReportListEntry &entry, int n);
void setReportItem(ReportListEntry &entry, int i, const QString &type, const QString &name, const QString &options);

// "*" and "ALL" (any case) in a list admit everyone.
bool isReportListOwner(const ReportListEntry &entry, const QString &login, const QStringList &roles);
bool isReportListUser(const ReportListEntry &entry, const QString &login, const QStringList &roles);
