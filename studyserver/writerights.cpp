#include "writerights.h"

#include "studyaccess.h"

namespace {

// Data rights: 1 create, 2 modify, 3 delete, 4 missed; n + 5 is right n granted to edit
// checks only, which save through the same command.
constexpr int createRight = 1;
constexpr int modifyRight = 2;
constexpr int deleteRight = 3;
constexpr int missedRight = 4;
constexpr int editCheckTwin = 5;

// Query rights: 1 create, 2 modify, 3 delete, 4 approve, 5 reply; n + 6 is right n granted
// to edit checks. Reason rights: 1 create, 2 modify, 3 delete, 4 approve; n + 5 for edit
// checks. Data right 2 (modify) also lets a user change a stored reason.
const QSet<int> queryCreateRights = {1, 7};
const QSet<int> queryChangeRights = {2, 3, 4, 5, 8, 9, 10, 11};
const QSet<int> reasonCreateRights = {1, 6};
const QSet<int> reasonChangeRights = {2, 3, 4, 7, 8, 9};

constexpr int missedStatus = 0;
constexpr int deletedStatus = 7;

QByteArray keyText(const StudyStore::RecordKey &key)
{
    return '[' + QByteArray::number(key.subject) + ',' + QByteArray::number(key.visit) + ','
        + QByteArray::number(key.plate) + ']';
}

QByteArray noPermissionOnKey(const StudyStore::RecordKey &key)
{
    return "No permission on key " + keyText(key) + '.';
}

QByteArray noPermissionToCreate(const StudyStore::RecordKey &key)
{
    return "No permission to create record " + keyText(key) + '.';
}

QByteArray noPermissionToModify(const StudyStore::RecordKey &key)
{
    return "No permission to modify record " + keyText(key) + '.';
}

QByteArray noPermissionOnSubject(quint64 subject)
{
    return "No permission on subject " + QByteArray::number(subject) + '.';
}

const QByteArray viewOnly = "view only permission";

QSet<int> rightNumbers(const QString &text)
{
    QSet<int> rights;
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int right = item.trimmed().toInt(&ok);
        if (ok && right >= 1 && right <= 31)
            rights.insert(right);
    }
    return rights;
}

bool isLive(const StudyStore::StoredRecord *stored)
{
    return stored && stored->status != missedStatus && stored->status != deletedStatus;
}

} // namespace

WriteRights::WriteRights(const QByteArray &sitesFile)
{
    readSites(sitesFile);
}

WriteRights::WriteRights(const StudyAccess &access, const QString &user, const QByteArray &sitesFile)
    : m_everything(false)
{
    const StudyAccess::UserAccess userAccess = access.user(user);
    m_readOnly = userAccess.studyMode != QLatin1String("RW");
    for (const QString &role : userAccess.roles) {
        Group group;
        const QString subjects = access.roleValue(role, QStringLiteral("PATIENTS"));
        group.bySite = subjects.contains(QLatin1Char('*'));
        group.subjects = NumberRanges(subjects);
        group.sites = NumberRanges(access.roleValue(role, QStringLiteral("SITES")));
        group.visits = NumberRanges(access.roleValue(role, QStringLiteral("VISITS")));
        group.plates = NumberRanges(access.roleValue(role, QStringLiteral("PLATES")));
        group.dataRights = rightNumbers(access.roleValue(role, QStringLiteral("DATA")));
        group.queryRights = rightNumbers(access.roleValue(role, QStringLiteral("QC")));
        group.reasonRights = rightNumbers(access.roleValue(role, QStringLiteral("REASON")));
        group.modifyLevels = NumberRanges(access.roleValue(role, QStringLiteral("MODIFYLEVELS")));
        group.writeLevels = NumberRanges(access.roleValue(role, QStringLiteral("WRITELEVELS")));
        group.readLevels = NumberRanges(access.roleValue(role, QStringLiteral("GETLEVELS")));
        group.blinded = access.roleValue(role, QStringLiteral("BLINDEDVAR")).trimmed() == QLatin1String("1");
        m_groups.append(group);
    }
    readSites(sitesFile);
}

// Sites file lines: the site number, nine texts, then one column per subject range ("low
// high") or "ERROR MONITOR" for the site that takes every subject no other site holds.
void WriteRights::readSites(const QByteArray &sitesFile)
{
    for (const QByteArray &line : sitesFile.split('\n')) {
        const QList<QByteArray> columns = line.trimmed().split('|');
        bool ok = false;
        Site site;
        site.number = columns.value(0).trimmed().toInt(&ok);
        if (columns.size() < 11 || !ok)
            continue;
        for (qsizetype i = 10; i < columns.size(); ++i) {
            const QByteArray column = columns[i].trimmed();
            if (column.contains("ERROR MONITOR")) {
                site.errorMonitor = true;
                continue;
            }
            const qsizetype blank = column.indexOf(' ');
            bool lowOk = false;
            bool highOk = false;
            const quint64 low = column.left(blank).toULongLong(&lowOk);
            const quint64 high = column.mid(blank + 1).trimmed().toULongLong(&highOk);
            if (blank > 0 && lowOk && highOk)
                site.subjects.append({low, high});
        }
        if (columns.at(5).contains("testSite:1"))
            m_testSites.append(site.number);
        m_sites.append(site);
    }
}

int WriteRights::siteOf(quint64 subject) const
{
    int errorMonitor = 0;
    for (const Site &site : m_sites) {
        for (const auto &range : site.subjects) {
            if (subject >= range.first && subject <= range.second)
                return site.number;
        }
        if (site.errorMonitor)
            errorMonitor = site.number;
    }
    return errorMonitor;
}

bool WriteRights::mayRead(quint64 subject, int visit, int plate, int level) const
{
    if (m_everything)
        return true;
    const Group *group = find(subject, visit, plate);
    return group && group->readLevels.contains(quint64(qMax(level, 0)));
}

bool WriteRights::mayReadBlinded(quint64 subject, int visit, int plate) const
{
    if (m_everything)
        return true;
    const Group *group = find(subject, visit, plate);
    return group && group->blinded;
}

const WriteRights::Group *WriteRights::find(quint64 subject, int visit, int plate) const
{
    const int site = siteOf(subject);
    for (const Group &group : m_groups) {
        const bool covered = group.bySite ? group.sites.contains(quint64(site)) : group.subjects.contains(subject);
        if (!covered || (visit >= 0 && !group.visits.contains(quint64(visit)))
            || (plate >= 0 && !group.plates.contains(quint64(plate))))
            continue;
        return &group;
    }
    return nullptr;
}

bool WriteRights::hasDataRight(const Group &group, int right)
{
    return group.dataRights.contains(right) || group.dataRights.contains(right + editCheckTwin);
}

QByteArray WriteRights::saveRefusal(const StudyStore::RecordKey &key, const StudyStore::StoredRecord *stored,
                                     int level, const SaveCheck &allowed) const
{
    if (m_everything)
        return {};
    const Group *group = find(key.subject, key.visit, key.plate);
    if (!group)
        return noPermissionOnKey(key);
    const bool changesStored = isLive(stored);
    const QByteArray refusal = changesStored ? noPermissionToModify(key) : noPermissionToCreate(key);
    const int from = changesStored ? stored->level : level;
    return !m_readOnly && allowed(*group, changesStored, from) ? QByteArray() : refusal;
}

QByteArray WriteRights::refusalToSave(const StudyStore::RecordKey &key, const StudyStore::StoredRecord *stored,
                                       int status, int level) const
{
    return saveRefusal(key, stored, level, [status, level](const Group &group, bool changesStored, int from) {
        const bool fromTo = group.modifyLevels.contains(quint64(from)) && group.writeLevels.contains(quint64(level));
        if (status == deletedStatus)
            return hasDataRight(group, deleteRight) && fromTo;
        if (status == missedStatus)
            return hasDataRight(group, missedRight);
        if (!changesStored)
            return hasDataRight(group, createRight) && group.writeLevels.contains(quint64(level));
        return hasDataRight(group, modifyRight) && fromTo;
    });
}

bool WriteRights::mayWriteNote(const Group &group, Note note, bool created)
{
    if (note == Note::Query)
        return group.queryRights.intersects(created ? queryCreateRights : queryChangeRights);
    if (created)
        return group.reasonRights.intersects(reasonCreateRights);
    return group.reasonRights.intersects(reasonChangeRights) || hasDataRight(group, modifyRight);
}

QByteArray WriteRights::refusalToSaveNote(const StudyStore::RecordKey &key, const StudyStore::StoredRecord *stored,
                                          Note note, bool created, int level) const
{
    return saveRefusal(key, stored, level, [note, created, level](const Group &group, bool, int from) {
        return group.writeLevels.contains(quint64(level)) && (created || group.modifyLevels.contains(quint64(from)))
            && mayWriteNote(group, note, created);
    });
}

QByteArray WriteRights::refusalToLock(const StudyStore::RecordKey &key) const
{
    if (m_everything)
        return {};
    if (!find(key.subject, key.visit, key.plate))
        return key.plate >= 0 ? noPermissionOnKey(key) : noPermissionOnSubject(key.subject);
    return m_readOnly ? viewOnly : QByteArray();
}

QByteArray WriteRights::refusalToTakeSequence() const
{
    return !m_everything && m_readOnly ? viewOnly : QByteArray();
}
