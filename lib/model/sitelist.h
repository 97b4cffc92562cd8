#pragma once

#include <QList>
#include <QPointer>

class EdcUserPerm;
class QTextStream;
class SiteRecord;

// The study's sites in file order, and the numbers of those the user may see.
// Owns its sites.
class SiteList
{
public:
    SiteList() = default;
    ~SiteList();
    SiteList(const SiteList &) = delete;
    SiteList &operator=(const SiteList &) = delete;

    // Stores the user's permissions (not owned) and forgets the visible site numbers.
    void setUserPermissions(EdcUserPerm *permissions);
    EdcUserPerm *userPermissions() const;

    // Appends a site per site line of the stream, then the visible site numbers.
    void read(QTextStream &stream);
    void clear();

    SiteRecord *getSite(int number) const;
    // The site holding the id, else the last error-monitor site, else 0.
    int getSiteForSubject(quint64 subject) const;
    int getSiteForSubject(quint64 subject, bool &found) const;

    QList<SiteRecord *> sites;
    QList<int> visibleSiteNumbers;

private:
    QPointer<EdcUserPerm> m_permissions;
};
