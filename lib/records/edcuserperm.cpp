#include "records/edcuserperm.h"

#include "base/processstate.h"
#include "model/sitelist.h"
#include "model/study.h"
#include "records/querycategoryrestriction.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"
#include "records/ztuserrole.h"

#include <QXmlStreamReader>

namespace {

// A list covers a number when it holds the full range ("*") or the number.
template <typename List, typename Number>
bool covers(const List &list, Number value)
{
    for (const auto &range : list.ranges()) {
        if (range.low == 0 && range.high == List::maximum())
            return true;
    }
    return list.contains(value);
}

template <typename List>
bool isAll(const List &list)
{
    return list.toString() == QLatin1String("*");
}

} // namespace

EdcUserPerm::EdcUserPerm(Study *study, const QString &userName)
    : userName(userName), m_study(study)
{
}

EdcUserPerm::~EdcUserPerm()
{
    qDeleteAll(permissions);
    qDeleteAll(userRoles);
    qDeleteAll(roles);
    qDeleteAll(restrictions);
}

Study *EdcUserPerm::getStudy() const
{
    return m_study.data();
}

void EdcUserPerm::addGroup(ZTrole *role, ZTuserRole *userRole, ZTrolePerm *permission)
{
    permission->role = role;
    userRole->role = role;
    userRole->permission = permission;
    permissions.append(permission);
    userRoles.append(userRole);
    roles.append(role);
}

void EdcUserPerm::deriveCoverage()
{
    allSubjects = true;
    allSites = true;
    subjectsAtAllSites.clear();
    subjectsBySite.clear();
    for (const ZTuserRole *userRole : std::as_const(userRoles)) {
        const bool roleAllSubjects = isAll(userRole->subjects);
        if (!roleAllSubjects)
            allSubjects = false;
        if (isAll(userRole->sites)) {
            if (!roleAllSubjects)
                subjectsAtAllSites.appendAll(userRole->subjects);
            continue;
        }
        allSites = false;
        const QString ownText = userRole->subjects.toString();
        for (const auto &range : userRole->sites.ranges()) {
            for (quint64 site = range.low; site <= range.high; ++site) {
                IdRangeList entry = userRole->subjects;
                const auto held = subjectsBySite.constFind(int(site));
                if (held != subjectsBySite.constEnd()) {
                    const QString heldText = held->toString();
                    if (heldText != ownText && !heldText.isEmpty() && heldText != QLatin1String("*"))
                        entry.appendAll(*held);
                }
                subjectsBySite.insert(int(site), entry);
            }
        }
    }
}

int EdcUserPerm::siteOfSubject(quint64 subject) const
{
    const Study *study = m_study.data();
    if (!study)
        return 0;
    return study->siteList()->getSiteForSubject(subject);
}

ZTrolePerm *EdcUserPerm::findPermission(quint64 subject, int visit, int plate) const
{
    bool siteKnown = false;
    int site = 0;
    for (const ZTuserRole *userRole : userRoles) {
        const bool anySubject = userRole->subjects.hasWildcard();
        bool candidate = false;
        if (!anySubject) {
            candidate = userRole->subjects.contains(subject);
        } else {
            if (!siteKnown) {
                site = siteOfSubject(subject);
                siteKnown = true;
            }
            candidate = covers(userRole->sites, quint32(site));
        }
        if (!candidate || !userRole->permission)
            continue;
        ZTrolePerm *permission = userRole->permission;
        if (!covers(permission->visits, quint32(visit)))
            continue;
        if (plate == 0 || covers(permission->plates, quint32(plate)))
            return permission;
    }
    return nullptr;
}

bool EdcUserPerm::hasPermissionRecord(quint64 subject, int visit, int plate) const
{
    return findPermission(subject, visit, plate) != nullptr;
}

bool EdcUserPerm::hasPlate(int plate) const
{
    for (const ZTrolePerm *permission : permissions) {
        if (covers(permission->plates, quint32(plate)))
            return true;
    }
    return false;
}

bool EdcUserPerm::hasVisit(int visit) const
{
    for (const ZTrolePerm *permission : permissions) {
        if (covers(permission->visits, quint32(visit)))
            return true;
    }
    return false;
}

bool EdcUserPerm::hasVisitAndPlate(int visit, int plate) const
{
    for (const ZTrolePerm *permission : permissions) {
        if (covers(permission->visits, quint32(visit)) && covers(permission->plates, quint32(plate)))
            return true;
    }
    return false;
}

IdRangeList EdcUserPerm::subjectsForSite(int site) const
{
    return subjectsBySite.value(site);
}

QStringList EdcUserPerm::roleNames() const
{
    QStringList names;
    for (const ZTrole *role : roles) {
        if (!names.contains(role->name))
            names.append(role->name);
    }
    return names;
}

// ---- the permission reply ---------------------------------------------------

namespace {

QString elementText(QXmlStreamReader &reader)
{
    // The first text token of the element; the reader stays inside it.
    reader.readNext();
    if (reader.isCharacters())
        return reader.text().toString();
    return QString();
}

quint32 rightBits(const QString &text, const QList<int> &allowed)
{
    quint32 bits = 0;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int right = part.trimmed().toInt();
        if (allowed.contains(right))
            bits |= quint32(1) << right;
    }
    return bits;
}

quint32 logoutMinutes(const QString &text)
{
    return qMin(text.trimmed().toUInt(), 1440u);
}

struct GroupReader
{
    ZTrole *role = nullptr;
    ZTuserRole *userRole = nullptr;
    ZTrolePerm *permission = nullptr;
    bool userMatches = false;
    bool studyMatches = false;

    void create(int studyNumber)
    {
        if (role)
            return;
        role = new ZTrole;
        role->studyNumber = studyNumber;
        userRole = new ZTuserRole;
        permission = new ZTrolePerm;
    }
    void discard()
    {
        delete role;
        delete userRole;
        delete permission;
        role = nullptr;
        userRole = nullptr;
        permission = nullptr;
    }
};

const QList<int> dataRightNumbers {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const QList<int> queryRightNumbers {1, 2, 3, 4, 5, 7, 8, 9, 10, 11};
const QList<int> reasonRightNumbers {1, 2, 3, 4, 6, 7, 8, 9};

void readGroupKey(GroupReader &group, const QString &key, const QString &value, int studyNumber,
                  const QString &userName)
{
    static const QStringList keys {
        "USER", "STUDYID", "SITES", "PATIENTS", "VISITS", "PLATES", "DATA", "QC", "REASON",
        "GETLEVELS", "MODIFYLEVELS", "WRITELEVELS", "BLINDEDVAR", "INTERNALQC", "IZTTABS",
        "REPORTS", "STUDYREPORTS", "TASKINCLS", "TOOLS", "NAME", "AUTOLOGOUTDEF", "AUTOLOGOUTMAX",
        "ROLEID"};
    if (!keys.contains(key))
        return;
    group.create(studyNumber);
    if (key == QLatin1String("USER")) {
        group.userMatches = !value.isEmpty() && value == userName;
        return;
    }
    if (key == QLatin1String("STUDYID")) {
        bool ok = false;
        const int number = value.trimmed().toInt(&ok);
        group.studyMatches = ok && number == studyNumber;
        return;
    }
    if (key == QLatin1String("NAME")) {
        group.role->name = value;
        return;
    }
    if (value.isEmpty())
        return;
    ZTrole *role = group.role;
    ZTrolePerm *permission = group.permission;
    if (key == QLatin1String("SITES"))
        group.userRole->sites.parse(value);
    else if (key == QLatin1String("PATIENTS"))
        group.userRole->subjects.parse(value);
    else if (key == QLatin1String("VISITS"))
        permission->visits.parse(value);
    else if (key == QLatin1String("PLATES"))
        permission->plates.parse(value);
    else if (key == QLatin1String("DATA"))
        permission->dataRights = rightBits(value, dataRightNumbers);
    else if (key == QLatin1String("QC"))
        permission->queryRights = rightBits(value, queryRightNumbers);
    else if (key == QLatin1String("REASON"))
        permission->reasonRights = rightBits(value, reasonRightNumbers);
    else if (key == QLatin1String("GETLEVELS"))
        permission->getLevels.parse(value);
    else if (key == QLatin1String("MODIFYLEVELS"))
        permission->modifyLevels.parse(value);
    else if (key == QLatin1String("WRITELEVELS"))
        permission->writeLevels.parse(value);
    else if (key == QLatin1String("BLINDEDVAR"))
        permission->showBlinded = value.trimmed().toInt() != 0;
    else if (key == QLatin1String("INTERNALQC"))
        permission->internalQueries = value.trimmed().toInt();
    else if (key == QLatin1String("IZTTABS"))
        role->browseTools.parse(value);
    else if (key == QLatin1String("REPORTS"))
        role->reports = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    else if (key == QLatin1String("STUDYREPORTS"))
        role->studyReports = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    else if (key == QLatin1String("TOOLS"))
        role->serverTools.parse(value);
    else if (key == QLatin1String("AUTOLOGOUTDEF"))
        role->autoLogoutDefault = logoutMinutes(value);
    else if (key == QLatin1String("AUTOLOGOUTMAX"))
        role->autoLogoutMaximum = logoutMinutes(value);
    else if (key == QLatin1String("ROLEID"))
        role->roleId = value.trimmed().toUInt();
}

} // namespace

bool EdcUserPerm::parsePermissionReply(const QByteArray &body, bool loadByParts, QString &message, int &code)
{
    message.clear();
    Study *study = m_study.data();
    // Read-only until the reply says "RW": a reply without a study mode never opens for writing.
    setReadOnly(true);
    const int studyNumber = study ? study->studyNumber() : 0;
    QXmlStreamReader reader(body);
    bool success = false;
    bool errorCodeGiven = false;
    int accepted = 0;
    GroupReader group;
    bool inGroup = false;

    auto finishGroup = [&]() {
        if (!group.role)
            return;
        // A group counts only for the logged-in user in this very study.
        if (group.userMatches && group.studyMatches) {
            addGroup(group.role, group.userRole, group.permission);
            group.role = nullptr;
            group.userRole = nullptr;
            group.permission = nullptr;
            ++accepted;
        } else {
            group.discard();
        }
    };

    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (reader.isEndElement() && reader.name() == QLatin1String("PERMREC")) {
            finishGroup();
            inGroup = false;
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        if (name == QLatin1String("PERMREC")) {
            finishGroup();
            group = GroupReader();
            inGroup = true;
            continue;
        }
        if (name == QLatin1String("SUCCESS")) {
            const QString text = elementText(reader);
            if (!text.isEmpty())
                success = text == QLatin1String("yes");
        } else if (name == QLatin1String("ERROR")) {
            if (success)
                continue;
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.hasAttribute(QLatin1String("CODE"))) {
                code = attributes.value(QLatin1String("CODE")).toInt();
                errorCodeGiven = true;
            }
            const QString text = elementText(reader);
            if (!text.isEmpty()) {
                message = text;
                return true;
            }
        } else if (name == QLatin1String("STUDYMODE")) {
            setReadOnly(elementText(reader) != QLatin1String("RW"));
        } else if (name == QLatin1String("LOCAL_CACHE")) {
            bool ok = false;
            const uint value = elementText(reader).trimmed().toUInt(&ok);
            if (study)
                study->setLocalCacheAllowed(ok && value != 0);
        } else if (name == QLatin1String("QCRESTRICT")) {
            qcRestrictText = elementText(reader).toUtf8();
        } else if (inGroup) {
            readGroupKey(group, name, elementText(reader), studyNumber, userName);
        }
    }
    finishGroup();

    if (accepted == 0) {
        if (!errorCodeGiven || code == 200)
            code = 403;
        return false;
    }
    deriveCoverage();
    deriveTools();
    deriveSaveLevels();
    const bool access = loadByParts ? hasTool(2) : hasAnyTabTool();
    if (!access && (!errorCodeGiven || code == 200))
        code = 403;
    return access;
}

void EdcUserPerm::setReadOnly(bool on)
{
    readOnly = on;
    if (Study *study = m_study.data())
        study->setReadOnly(on);
}

void EdcUserPerm::setAllTools()
{
    for (int tool = 1; tool <= 31; ++tool)
        setTool(tool);
}

void EdcUserPerm::setTool(int tool)
{
    switch (tool) {
    case 1: infoTool = true; break;
    case 2: scheduleTool = true; break;
    case 3: dataTool = true; break;
    case 4: queriesTool = true; break;
    case 5: historyTool = true; break;
    case 6: reasonsTool = true; break;
    case 7: imageTool = imageAccess = true; break;
    case 8: dataTool = dataWithSelectTool = true; break;
    case 9: reportsTool = true; break;
    case 10: statusTool = true; break;
    case 11: listTool = true; break;
    case 12: printBlankCrfTool = true; break;
    case 13: printCompletedCrfTool = true; break;
    case 14: printImagesTool = true; break;
    case 15: printDataTool = true; break;
    case 16: printReportsTool = true; break;
    case 17: statExportJobsTool = true; break;
    case 18: developerTool = true; break;
    case 19: reportsTool = reportListsTool = true; break;
    case 20: listTool = listViewsTool = true; break;
    case 21: imageTool = imageAccess = imageDeleteNewTool = true; break;
    case 22: imageTool = imageAccess = imageRawEntryTool = true; break;
    case 23: disableEditChecksTool = true; break;
    case 24: listTool = listImportTool = true; break;
    case 25: imageTool = imageAccess = imageTasksTool = true; break;
    case 26: queryStatusDetailTool = true; break;
    case 27: dataTool = importSubjectCrfTool = true; break;
    case 28: dataTool = submitPdfTool = true; break;
    case 29: batchEditsTool = true; break;
    case 30: dashboardTool = true; break;
    case 31: dataTool = attachDocumentTool = true; break;
    default: break;
    }
}

void EdcUserPerm::deriveTools()
{
    for (const ZTrole *role : std::as_const(roles)) {
        if (role->browseTools.hasWildcard()) {
            setAllTools();
            return;
        }
        for (int tool = 1; tool <= 31; ++tool) {
            if (role->browseTools.contains(quint32(tool)))
                setTool(tool);
        }
    }
}

void EdcUserPerm::deriveSaveLevels()
{
    saveLevels.clear();
    for (const ZTrolePerm *permission : std::as_const(permissions)) {
        for (int level = 0; level <= 7; ++level) {
            if (covers(permission->writeLevels, quint32(level)) && !saveLevels.contains(level))
                saveLevels.append(level);
            if (saveLevels.size() == 8)
                return;
        }
    }
}

bool EdcUserPerm::hasAnyTabTool() const
{
    return dashboardTool || infoTool || scheduleTool || dataTool || imageTool || queriesTool || reasonsTool
            || reportsTool || statusTool || listTool || batchEditsTool || historyTool;
}

QStringList EdcUserPerm::roleNamesForSubject(quint64 subject) const
{
    QStringList names;
    int site = -1;
    for (const ZTuserRole *userRole : userRoles) {
        bool candidate = false;
        if (!userRole->subjects.hasWildcard()) {
            candidate = userRole->subjects.contains(subject);
        } else {
            if (site < 0)
                site = siteOfSubject(subject);
            candidate = covers(userRole->sites, quint32(site));
        }
        if (candidate && userRole->role && !names.contains(userRole->role->name))
            names.append(userRole->role->name);
    }
    return names;
}

QString EdcUserPerm::roleNameFor(quint64 subject, int visit, int plate) const
{
    const ZTrolePerm *permission = findPermission(subject, visit, plate);
    return permission && permission->role ? permission->role->name : QString();
}

bool EdcUserPerm::canGetAtLevel(quint64 subject, int visit, int plate, int level) const
{
    const ZTrolePerm *permission = findPermission(subject, visit, plate);
    return permission && covers(permission->getLevels, quint32(level));
}

bool EdcUserPerm::hasSubjectVisit(quint64 subject, int visit) const
{
    const ZTrolePerm *permission = findPermission(subject, visit, 0);
    return permission && covers(permission->visits, quint32(visit));
}

bool EdcUserPerm::hasSubject(quint64 subject) const
{
    const int site = siteOfSubject(subject);
    for (const ZTuserRole *userRole : userRoles) {
        if (covers(userRole->sites, quint32(site)) && covers(userRole->subjects, subject))
            return true;
    }
    return false;
}

bool EdcUserPerm::hasSite(int site) const
{
    for (const ZTuserRole *userRole : userRoles) {
        if (covers(userRole->sites, quint32(site)))
            return true;
    }
    return false;
}

QList<int> EdcUserPerm::allowedLevels() const
{
    return readOnly ? QList<int>() : saveLevels;
}

const QList<int> &EdcUserPerm::allowedLevelsFor(quint64 subject, int visit, int plate)
{
    recordSaveLevels.clear();
    const ZTrolePerm *permission = readOnly ? nullptr : findPermission(subject, visit, plate);
    if (permission) {
        for (int level = 0; level <= 7; ++level) {
            if (covers(permission->writeLevels, quint32(level)))
                recordSaveLevels.append(level);
        }
    }
    return recordSaveLevels;
}

int EdcUserPerm::initialSaveLevel(quint64 subject, int visit, int plate, int fallback) const
{
    if (readOnly)
        return 0;
    const ZTrolePerm *permission = findPermission(subject, visit, plate);
    if (dataWithSelectTool || !permission)
        return fallback;
    for (int level = 1; level <= 7; ++level) {
        if (covers(permission->writeLevels, quint32(level)))
            return level;
    }
    return covers(permission->writeLevels, 0u) ? 0 : fallback;
}

bool EdcUserPerm::hasReport(const QString &name, bool studyReport) const
{
    for (const ZTrole *role : roles) {
        const QStringList &list = studyReport ? role->studyReports : role->reports;
        if (list.contains(QStringLiteral("*")) || list.contains(name))
            return true;
    }
    return false;
}

bool EdcUserPerm::hasTool(int tool) const
{
    for (const ZTrole *role : roles) {
        if (covers(role->serverTools, quint32(tool)))
            return true;
    }
    return false;
}

bool EdcUserPerm::grantsBrowseTool(int tool, bool wildcardCounts) const
{
    for (const ZTrole *role : roles) {
        if (role->browseTools.contains(quint32(tool)))
            return true;
        if (wildcardCounts && role->browseTools.toString().contains(QLatin1Char('*')))
            return true;
    }
    return false;
}

int EdcUserPerm::autoLogoutDefault() const
{
    quint32 smallest = 0;
    for (const ZTrole *role : roles) {
        if (role->autoLogoutDefault != 0 && (smallest == 0 || role->autoLogoutDefault < smallest))
            smallest = role->autoLogoutDefault;
    }
    return int(smallest);
}

int EdcUserPerm::autoLogoutMaximum() const
{
    quint32 largest = 0;
    for (const ZTrole *role : roles)
        largest = qMax(largest, role->autoLogoutMaximum);
    return int(largest);
}

bool EdcUserPerm::canSeeBlinded(quint64 subject, int visit, int plate) const
{
    const ZTrolePerm *permission = findPermission(subject, visit, plate);
    return permission && permission->showBlinded;
}

bool EdcUserPerm::canSeeBlindedOnPlate(int plate) const
{
    bool anyCovers = false;
    for (const ZTrolePerm *permission : permissions) {
        if (!covers(permission->plates, quint32(plate)))
            continue;
        anyCovers = true;
        if (permission->showBlinded)
            return true;
    }
    return !anyCovers;
}

namespace {
bool levelReadable(const ZTrolePerm *permission, int level)
{
    return covers(permission->getLevels, quint32(level)) || covers(permission->modifyLevels, quint32(level))
            || covers(permission->writeLevels, quint32(level));
}
} // namespace

bool EdcUserPerm::internalQueryAccess(quint64 subject, int visit, int plate, int level) const
{
    const ZTrolePerm *permission = findPermission(subject, visit, plate);
    return permission && permission->internalQueries != 0 && levelReadable(permission, level);
}

bool EdcUserPerm::internalQueryMode1(quint64 subject, int visit, int plate, int level) const
{
    const ZTrolePerm *permission = findPermission(subject, visit, plate);
    return permission && permission->internalQueries == 1 && levelReadable(permission, level);
}

bool EdcUserPerm::internalQueryMode2(quint64 subject, int visit, int plate, int level) const
{
    const ZTrolePerm *permission = findPermission(subject, visit, plate);
    return permission && permission->internalQueries == 2 && levelReadable(permission, level);
}

bool EdcUserPerm::anyInternalQueryAccess() const
{
    for (const ZTrolePerm *permission : permissions) {
        if (permission->internalQueries != 0)
            return true;
    }
    return false;
}

bool EdcUserPerm::canAddSubject() const
{
    if (readOnly)
        return false;
    for (const ZTuserRole *userRole : userRoles) {
        const bool siteOk = userRole->sites.toString() == QLatin1String("*")
                || (currentSite >= 0 && userRole->sites.contains(quint32(currentSite)));
        if (siteOk && userRole->permission && (userRole->permission->dataRights & (1u << 1)))
            return true;
    }
    return false;
}

bool EdcUserPerm::canUseBatchEdits() const
{
    if (isConsoleMode())
        return batchEditsTool;
    if (readOnly || isWebMode())
        return false;
    return batchEditsTool;
}

void EdcUserPerm::registerReportCommand(const QString &key, const QString &reportName, bool studyReport)
{
    QHash<QString, QString> &commands = studyReport ? studyReportCommands : productReportCommands;
    if (!commands.contains(key))
        commands.insert(key, reportName);
}

#include "moc_edcuserperm.cpp"
