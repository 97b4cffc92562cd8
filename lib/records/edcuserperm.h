#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "model/rangelist.h"

class Study;
struct ZTrole;
struct ZTrolePerm;
struct ZTuserRole;

// What the logged-in user may see in the open study: the subjects, sites,
// visits and plates that the user's roles cover. The study holds it and deletes it.
class EdcUserPerm : public QObject
{
    Q_OBJECT

public:
    EdcUserPerm(Study *study, const QString &userName);
    ~EdcUserPerm() override;

    Study *getStudy() const;

    // Links one accepted permission group and takes ownership of its records.
    void addGroup(ZTrole *role, ZTuserRole *userRole, ZTrolePerm *permission);
    // Works out allSubjects, allSites, subjectsAtAllSites and subjectsBySite
    // from the groups held.
    void deriveCoverage();

    // The permission that decides for these keys, or null; plate 0 means any plate.
    ZTrolePerm *findPermission(quint64 subject, int visit, int plate) const;
    bool hasPermissionRecord(quint64 subject, int visit, int plate) const;
    bool hasPlate(int plate) const;
    bool hasVisit(int visit) const;
    bool hasVisitAndPlate(int visit, int plate) const;
    IdRangeList subjectsForSite(int site) const;
    // Role names of all groups, each once, in reply order.
    QStringList roleNames() const;

    QString userName;
    int currentSite = -1;
    bool readOnly = true;
    QList<ZTrolePerm *> permissions;
    QList<ZTuserRole *> userRoles;
    QList<ZTrole *> roles;
    bool allSubjects = false;
    bool allSites = false;
    IdRangeList subjectsAtAllSites;
    QMap<int, IdRangeList> subjectsBySite;

private:
    int siteOfSubject(quint64 subject) const;

    QPointer<Study> m_study;
};
