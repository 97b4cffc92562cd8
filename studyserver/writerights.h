#pragma once

#include "numberranges.h"
#include "studystore.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class StudyAccess;

// What one user may write in one study, from the study's access file: the user's study
// mode, and the permission groups of the user's roles, each covering subjects (by number,
// or by site for "*"), visits and plates, with its data rights and the validation levels
// records may be changed from and saved at. A subject belongs to the site whose ranges in
// the study's sites file hold it. The first group that covers a record decides alone.
// Each check gives the reason phrase of its refusal (status 403), empty when allowed.
class WriteRights
{
public:
    // Every right: a study without an access file.
    WriteRights() = default;
    // Every right, with the sites of the sites file known.
    explicit WriteRights(const QByteArray &sitesFile);
    WriteRights(const StudyAccess &access, const QString &user, const QByteArray &sitesFile);

    // Saving a record with this status and level over the stored one (none: a new record).
    QByteArray refusalToSave(const StudyStore::RecordKey &key, const StudyStore::StoredRecord *stored,
                             int status, int level) const;
    // A query ("q|") or reason ("r|") line saved with the record: a new one needs the
    // right to create it at the saved level, a changed one a right over existing ones from
    // the stored level to the saved one. Refused with the phrase of the record's own save.
    enum class Note { Query, Reason };
    QByteArray refusalToSaveNote(const StudyStore::RecordKey &key, const StudyStore::StoredRecord *stored,
                                 Note note, bool created, int level) const;
    // A lock of the record, of the visit (plate -1) or of the subject (visit -1).
    QByteArray refusalToLock(const StudyStore::RecordKey &key) const;
    // A new image sequence number.
    QByteArray refusalToTakeSequence() const;

    // Whether the user may read the record at that validation level (a group covers its
    // subject, visit and plate and lists the level among its read levels); and whether
    // that group shows blinded fields.
    bool mayRead(quint64 subject, int visit, int plate, int level) const;
    bool mayReadBlinded(quint64 subject, int visit, int plate) const;
    // The site whose subject ranges hold the subject, else the error-monitor site, else 0.
    int siteOf(quint64 subject) const;
    // The numbers of the sites marked as test sites in the sites file.
    const QList<int> &testSites() const { return m_testSites; }

private:
    struct Group
    {
        bool bySite = false; // the group's subjects are "*": it covers the subjects of its sites
        NumberRanges sites;
        NumberRanges subjects;
        NumberRanges visits;
        NumberRanges plates;
        QSet<int> dataRights;
        QSet<int> queryRights;
        QSet<int> reasonRights;
        NumberRanges modifyLevels;
        NumberRanges writeLevels;
        NumberRanges readLevels;
        bool blinded = false;
    };
    struct Site
    {
        int number = 0;
        bool errorMonitor = false;
        QList<QPair<quint64, quint64>> subjects;
    };

    void readSites(const QByteArray &sitesFile);
    // The deciding group; visit or plate -1 is not tested.
    const Group *find(quint64 subject, int visit, int plate) const;
    static bool hasDataRight(const Group &group, int right);
    static bool mayWriteNote(const Group &group, Note note, bool created);
    // Refuses a save of the record on its key when no group covers it, in read-only mode,
    // or when allowed (the deciding group, whether a live record is changed, the level
    // changed from) says no; the phrase names creating or modifying the record.
    using SaveCheck = std::function<bool(const Group &, bool, int)>;
    QByteArray saveRefusal(const StudyStore::RecordKey &key, const StudyStore::StoredRecord *stored, int level,
                           const SaveCheck &allowed) const;

    bool m_everything = true;
    bool m_readOnly = false;
    QList<Group> m_groups;
    QList<Site> m_sites;
    QList<int> m_testSites;
};
