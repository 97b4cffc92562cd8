#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <memory>

// The id and alias pairs of a study's subjects with two sorted indexes, so that
// an id's alias and an alias's id are both found by binary search. Alias texts
// are UTF-8; `ZTidmap` owns one table and converts to and from Qt strings.

struct SubjectAliasEntry
{
    quint64 id = 0;
    QByteArray alias;
};

struct SubjectAliasTable
{
    static constexpr int kGrowth = 128;

    SubjectAliasTable() = default;
    SubjectAliasTable(const SubjectAliasTable &) = delete;
    SubjectAliasTable &operator=(const SubjectAliasTable &) = delete;

    int count = 0;
    int capacity = kGrowth;
    // Both hold capacity slots; the first count are in use, the rest null.
    // byId owns the entries, byAlias points to the same ones.
    QVector<SubjectAliasEntry *> byId;
    QVector<SubjectAliasEntry *> byAlias;
};

SubjectAliasTable *subjectAliasTableNew();
int subjectAliasTableAdd(SubjectAliasTable *table, quint64 id, const char *alias);
void subjectAliasTableClear(SubjectAliasTable *table);
void subjectAliasTableFree(SubjectAliasTable *table);
// A copy of the id's alias; empty when there is none.
QByteArray subjectAliasTableAliasOf(const SubjectAliasTable *table, quint64 id);
quint64 subjectAliasTableIdOf(const SubjectAliasTable *table, const char *alias);
// The alias when it is not empty, else the id in decimal.
QByteArray subjectAliasTableDisplayText(const SubjectAliasTable *table, quint64 id);
// Takes the id's entry out of the table and hands it to the caller.
std::unique_ptr<SubjectAliasEntry> subjectAliasTableDetach(SubjectAliasTable *table, quint64 id);
int subjectAliasTableRemove(SubjectAliasTable *table, quint64 id);
// Gives the id the new alias. Refused, with the id keeping its alias, when the
// id is absent, the alias is not valid or another subject holds it.
int subjectAliasTableReplace(SubjectAliasTable *table, quint64 id, const char *alias);

int isValidAliasText(const char *text);
int isValidSubjectId(quint64 id);

// Frees a table when it goes out of scope.
struct SubjectAliasTableDeleter
{
    void operator()(SubjectAliasTable *table) const { subjectAliasTableFree(table); }
};
using SubjectAliasTablePtr = std::unique_ptr<SubjectAliasTable, SubjectAliasTableDeleter>;
