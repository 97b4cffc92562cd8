#pragma once

#include "batch/batchbase.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"
#include "records/ztuserrole.h"

#include "../model/modelbuilder.h"

#include <QHash>
#include <QStringList>

// A batch job that keeps its records in memory and writes down every call the
// run makes of it, in order, so a test can compare the host calls.
class MemoryJob : public BatchBase
{
public:
    QHash<QString, QString> records; // "subject,visit,plate" -> record line
    QStringList calls;
    QList<QByteArray> bodies;
    QStringList lockedNow;
    bool failSaves = false;
    int prefixCount = 0;

    static QString key(quint64 s, int v, int p) { return QStringLiteral("%1,%2,%3").arg(s).arg(v).arg(p); }

    QString userName() const override { return QStringLiteral("batchuser"); }
    bool lockRecord(quint64 s, int v, int p) override
    {
        calls << QStringLiteral("lock ") + key(s, v, p);
        if (lockedNow.contains(key(s, v, p)))
            return false;
        lockedNow << key(s, v, p);
        return true;
    }
    bool unlockRecord(quint64 s, int v, int p) override
    {
        calls << QStringLiteral("unlock ") + key(s, v, p);
        lockedNow.removeAll(key(s, v, p));
        return true;
    }
    Record *fetchRecord(quint64 s, int v, int p) override
    {
        calls << QStringLiteral("fetch ") + key(s, v, p);
        const QString line = records.value(key(s, v, p));
        return line.isEmpty() ? nullptr : new Record(line);
    }
    bool saveRecord(quint64 s, int v, int p, const QByteArray &body) override
    {
        calls << QStringLiteral("save ") + key(s, v, p);
        if (failSaves) {
            setErrorText(QStringLiteral("save refused"));
            return false;
        }
        bodies << body;
        return true;
    }
    QString newSequencePrefix() override
    {
        calls << QStringLiteral("sequence");
        return QStringLiteral("%1").arg(++prefixCount + 100, 4, 10, QLatin1Char('0'));
    }
    QString runProgram(const QString &program, const QString &) override
    {
        calls << QStringLiteral("run ") + program;
        return QStringLiteral("ran");
    }
    bool mailMessage(const QString &to, const QString &r, const QString &s, const QString &m) override
    {
        calls << QStringLiteral("mail ") + to;
        return BatchBase::mailMessage(to, r, s, m);
    }
};

// A study of one plate (number 5) whose fields stand where a real plate puts
// them: visit 5, subject 6, then HEIGHT 7, WEIGHT 8, VISITDATE 9, SEX 10.
namespace BatchFixture {

// A role of the user at every site, visit and plate for the subjects given,
// reading every level; the caller adds the rights it needs.
inline ZTrolePerm *addRole(EdcUserPerm *permissions, int id, const QString &name, const QString &subjects)
{
    auto *role = new ZTrole;
    role->roleId = id;
    role->name = name;
    auto *userRole = new ZTuserRole;
    userRole->sites.parse(QStringLiteral("*"));
    userRole->subjects.parse(subjects);
    auto *permission = new ZTrolePerm;
    permission->visits.parse(QStringLiteral("*"));
    permission->plates.parse(QStringLiteral("*"));
    permission->getLevels.parse(QStringLiteral("0-9"));
    permissions->addGroup(role, userRole, permission);
    return permission;
}

inline void grantAll(Study *study)
{
    auto *permissions = new EdcUserPerm(study, QStringLiteral("batchuser"));
    ZTrolePerm *permission =
        addRole(permissions, 1, QStringLiteral("Everything"), QStringLiteral("1-999999"));
    permission->dataRights = permission->queryRights = permission->reasonRights = 0xffffffffu;
    permission->modifyLevels.parse(QStringLiteral("0-9"));
    permission->writeLevels.parse(QStringLiteral("0-9"));
    permission->showBlinded = true;
    permission->internalQueries = 2;
    permissions->readOnly = false;
    study->setPermissions(permissions);
}

inline Plate *makePlate(Study *study, int number)
{
    using namespace ModelBuilder;
    Field *numberStyle = style(study, QStringLiteral("N%1").arg(number), 1);
    Field *dateStyle = style(study, QStringLiteral("D%1").arg(number), 3);
    Module *m = module(study, QStringLiteral("VITALS%1").arg(number));
    const struct { const char *name; Field *style; const char *format; } defs[] = {
        {"VISIT", numberStyle, "nnn"}, {"PID", numberStyle, "nnnnn"}, {"HEIGHT", numberStyle, "nnn"},
        {"WEIGHT", numberStyle, "nnn.n"}, {"VISITDATE", dateStyle, "yyyy/mm/dd"}, {"SEX", numberStyle, "n"}};
    for (const auto &def : defs) {
        Field *f = moduleField(m, def.style, QString::fromLatin1(def.name));
        f->setFormat(QString::fromLatin1(def.format));
        f->setStore(uint(qstrlen(def.format)));
    }
    auto *plate = new Plate(study, number);
    place(plate, m, 1);
    study->addPlate(plate);
    plate->getFields(true);
    return plate;
}

// A line of plate 5 for subject and visit, with the four data values.
inline QString line(int status, int level, quint64 subject, int visit, const QStringList &data)
{
    return QStringLiteral("%1|%2|0000/0000000|7|5|%3|%4|%5|0|stamp1|stamp2|")
        .arg(status).arg(level).arg(visit).arg(subject).arg(data.join(QLatin1Char('|')));
}

} // namespace BatchFixture

// A memory job that also answers lookup tables, sequence texts and key-info
// bodies from its tables, writing each request into calls.
class MemoryInfoJob : public MemoryJob
{
public:
    QHash<QString, QByteArray> lookupTables;
    QHash<QString, QString> sequences;   // "subject,plate" -> next sequence text
    QHash<QString, QByteArray> keyBodies; // "subject,visit,plate" or "subject,visit" -> reply body

    bool loadLookupTable(const QString &name, QByteArray *text) override
    {
        calls << QStringLiteral("getlut ") + name;
        if (!lookupTables.contains(name)) {
            setErrorText(QStringLiteral("no such table"));
            return false;
        }
        *text = lookupTables.value(name);
        return true;
    }
    QString nextSequenceText(quint64 s, int p) override
    {
        const QString key = QStringLiteral("%1,%2").arg(s).arg(p);
        calls << QStringLiteral("getseqs ") + key;
        if (!sequences.contains(key))
            setErrorText(QStringLiteral("no sequence for %1").arg(key));
        return sequences.value(key);
    }
    QByteArray visitKeysInfo(quint64 s, int v) override
    {
        const QString key = QStringLiteral("%1,%2").arg(s).arg(v);
        calls << QStringLiteral("keysinfo ") + key;
        return keyBodies.value(key);
    }
    QByteArray keysInfo(quint64 s, int v, int p) override
    {
        calls << QStringLiteral("keysinfo ") + key(s, v, p);
        return keyBodies.value(key(s, v, p));
    }
};
// A job that also holds the queries and reasons of records other than the one
// under check, answering the run's reads of them from memory and writing each
// read down in its call list.
class QueryMemoryJob : public MemoryJob
{
public:
    QHash<QString, QStringList> queryLines; // "subject,visit,plate,position" -> query lines
    QHash<QString, QString> reasonLines;    // "subject,visit,plate,position" -> reason line

    static QString fieldKey(quint64 s, int v, int p, int position)
    {
        return key(s, v, p) + QLatin1Char(',') + QString::number(position);
    }
    QStringList fieldQueryLines(quint64 s, int v, int p, int position) override
    {
        calls << QStringLiteral("queries ") + fieldKey(s, v, p, position);
        return queryLines.value(fieldKey(s, v, p, position));
    }
    QString fieldReasonLine(quint64 s, int v, int p, int position) override
    {
        calls << QStringLiteral("reason ") + fieldKey(s, v, p, position);
        return reasonLines.value(fieldKey(s, v, p, position));
    }
};

namespace BatchFixture {

// Takes the given query and reason rights (by number) from the one permission
// that grantAll gives.
inline void withdrawRights(Study *study, const QList<int> &queryRights, const QList<int> &reasonRights)
{
    ZTrolePerm *permission = study->permissions()->findPermission(1001, 2, 5);
    for (int right : queryRights)
        permission->queryRights &= ~(1u << right);
    for (int right : reasonRights)
        permission->reasonRights &= ~(1u << right);
}

} // namespace BatchFixture
