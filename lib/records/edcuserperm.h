#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QByteArray>
#include <QMap>
#include <QMultiHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "base/rangelist.h"
#include "records/querycategorypermissions.h"

class Record;
class Study;
struct QueryCategoryRestriction;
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

    // Reads the "setstudy" reply. code must hold 200 on entry; message is
    // cleared. True when the reply carried an error (code and message say
    // which) or the user has access; false when the user has no access, with
    // code the reply's error code, else 403. A permission group counts only
    // when it names the logged-in user and this study.
    bool parsePermissionReply(const QByteArray &body, bool loadByParts, QString &message, int &code);
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly; }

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
    QStringList roleNamesForSubject(quint64 subject) const;
    QString roleNameFor(quint64 subject, int visit, int plate) const;

    bool canGetAtLevel(quint64 subject, int visit, int plate, int level) const;
    bool hasSubjectVisit(quint64 subject, int visit) const;
    bool hasSubject(quint64 subject) const;
    bool hasSite(int site) const;
    QList<int> allowedLevels() const;
    const QList<int> &allowedLevelsFor(quint64 subject, int visit, int plate);
    int initialSaveLevel(quint64 subject, int visit, int plate, int fallback) const;
    bool hasReport(const QString &name, bool studyReport) const;
    bool hasTool(int tool) const;
    // Whether some role lists the client tool; a role listing "*" grants every
    // client tool unless wildcardCounts is false.
    bool grantsBrowseTool(int tool, bool wildcardCounts = true) const;
    // Smallest non-zero default and largest maximum over the roles; 0 when none.
    int autoLogoutDefault() const;
    int autoLogoutMaximum() const;
    bool canSeeBlinded(quint64 subject, int visit, int plate) const;
    bool canSeeBlindedOnPlate(int plate) const;
    bool internalQueryAccess(quint64 subject, int visit, int plate, int level) const;
    bool internalQueryMode1(quint64 subject, int visit, int plate, int level) const;
    bool internalQueryMode2(quint64 subject, int visit, int plate, int level) const;
    bool anyInternalQueryAccess() const;
    bool canAddSubject() const;
    bool canUseBatchEdits() const;
    bool mayDisableEditChecks() const { return disableEditChecksTool; }
    bool modeValue() const { return queryStatusDetailTool; }
    bool isDeveloper() const { return developerTool; }
    void registerReportCommand(const QString &key, const QString &reportName, bool studyReport);
    // The query category restriction text of the reply, for the query rights.
    const QByteArray &queryRestrictionText() const { return qcRestrictText; }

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
    QList<int> saveLevels;
    QList<int> recordSaveLevels;
    QHash<QString, QString> productReportCommands;
    QHash<QString, QString> studyReportCommands;
    QByteArray qcRestrictText;

    // Client tools granted by the roles.
    bool dashboardTool = false;
    bool infoTool = false;
    bool scheduleTool = false;
    bool imageTool = false;
    bool imageAccess = false;
    bool imageDeleteNewTool = false;
    bool imageRawEntryTool = false;
    bool imageTasksTool = false;
    bool dataTool = false;
    bool dataWithSelectTool = false;
    bool queriesTool = false;
    bool reasonsTool = false;
    bool reportsTool = false;
    bool reportListsTool = false;
    bool statusTool = false;
    bool listTool = false;
    bool listViewsTool = false;
    bool batchEditsTool = false;
    bool historyTool = false;
    bool printBlankCrfTool = false;
    bool printCompletedCrfTool = false;
    bool printDataTool = false;
    bool printImagesTool = false;
    bool printReportsTool = false;
    bool statExportJobsTool = false;
    bool listImportTool = false;
    bool importSubjectCrfTool = false;
    bool attachDocumentTool = false;
    bool submitPdfTool = false;
    bool developerTool = false;
    bool disableEditChecksTool = false;
    bool queryStatusDetailTool = false;

    // Record, query and reason rights, each decided by the one permission that
    // findPermission returns for the keys; false in read-only mode. Levels:
    // from must be covered by the modify levels, to (or a single level) by the
    // write levels. The twins taking a permission skip the lookup and the
    // read-only test.
    bool canCreateRecord(quint64 subject, int visit, int plate, int level) const;
    bool canCreateRecord(const ZTrolePerm *permission, int level) const;
    bool canAccessPage(quint64 subject, int visit, int plate, int from, int to) const;
    bool canAccessPage(const ZTrolePerm *permission, int from, int to) const;
    bool canModifyRecordAtLevel(quint64 subject, int visit, int plate, int level) const;
    bool canModifyRecordAtLevel(const ZTrolePerm *permission, int level) const;
    bool hasRecordRight3(quint64 subject, int visit, int plate, int from, int to) const;
    bool hasRecordRight3(const ZTrolePerm *permission, int from, int to) const;
    bool canModifyRecord(quint64 subject, int visit, int plate, int from, int to) const;
    bool canModifyRecord(const ZTrolePerm *permission, int from, int to) const;
    bool allowsVisitAndPlate(quint64 subject, int visit, int plate) const;
    bool allowsVisitAndPlate(const ZTrolePerm *permission, int visit, int plate) const;
    bool requiresPassword(quint64 subject, int visit, int plate) const;
    bool requiresPassword(const ZTrolePerm *permission) const;
    bool canCreateQuery(quint64 subject, int visit, int plate, int level) const;
    bool canCreateQuery(const ZTrolePerm *permission, int level) const;
    bool hasQueryRight7(quint64 subject, int visit, int plate, int level) const;
    bool hasQueryRight7(const ZTrolePerm *permission, int level) const;
    bool canModifyQuery(quint64 subject, int visit, int plate, int from, int to) const;
    bool canModifyQuery(const ZTrolePerm *permission, int from, int to) const;
    bool hasQueryRight8(quint64 subject, int visit, int plate, int from, int to) const;
    bool hasQueryRight8(const ZTrolePerm *permission, int from, int to) const;
    bool canDeleteQuery(quint64 subject, int visit, int plate, int from, int to) const;
    bool canDeleteQuery(const ZTrolePerm *permission, int from, int to) const;
    bool canDeleteQueryByEditCheck(quint64 subject, int visit, int plate, int from, int to) const;
    bool canDeleteQueryByEditCheck(const ZTrolePerm *permission, int from, int to) const;
    bool canApproveQuery(quint64 subject, int visit, int plate, int from, int to) const;
    bool canApproveQuery(const ZTrolePerm *permission, int from, int to) const;
    bool hasQueryRight5(quint64 subject, int visit, int plate, int from, int to) const;
    bool hasQueryRight5(const ZTrolePerm *permission, int from, int to) const;
    bool canCreateReason(quint64 subject, int visit, int plate, int level) const;
    bool canCreateReason(const ZTrolePerm *permission, int level) const;
    bool hasReasonRight6(quint64 subject, int visit, int plate, int level) const;
    bool hasReasonRight6(const ZTrolePerm *permission, int level) const;
    bool canModifyReason(quint64 subject, int visit, int plate, int from, int to) const;
    bool canModifyReason(const ZTrolePerm *permission, int from, int to) const;
    bool canDeleteReason(quint64 subject, int visit, int plate, int from, int to) const;
    bool canDeleteReason(const ZTrolePerm *permission, int from, int to) const;
    bool canApproveReason(quint64 subject, int visit, int plate, int from, int to) const;
    bool canApproveReason(const ZTrolePerm *permission, int from, int to) const;
    bool canApproveReasonAny(quint64 subject, int visit, int plate, int from, int to) const;
    bool canApproveReasonAny(const ZTrolePerm *permission, int from, int to) const;
    bool canImportRecord(quint64 subject, int visit, int plate, int level) const;
    bool canImportRecord(const ZTrolePerm *permission, int level) const;
    bool canImportQuery(quint64 subject, int visit, int plate, int level) const;
    bool canImportQuery(const ZTrolePerm *permission, int level) const;
    bool canImportReason(quint64 subject, int visit, int plate, int level) const;
    bool canImportReason(const ZTrolePerm *permission, int level) const;

    // Whole-record decisions; mode 1 keeps the record at its own level, any
    // other mode moves it to level.
    bool canChangeKeys(const Record *record, int mode, int level) const;
    bool canSaveRecord(const Record *record, int mode, int level, bool &byUser, bool &byEditCheck) const;
    bool cannotChangeRecord(const Record *record, int mode, int level) const;
    bool canApproveRecordNotes(const Record *record, int mode, int level, bool &anyApprovable,
                               bool &anyAwaiting) const;

    // Query category restrictions ("QCRESTRICT" lines of the permission reply).
    void readQueryCategoryRestrictions(const QByteArray &text);
    QueryCategoryPermissions categoryPermissions(quint64 subject, int visit, int plate, int category) const;
    QueryCategoryPermissions categoryPermissionsFor(const Record *record, int category) const;
    QList<int> noCreateCategories(quint64 subject, int visit, int plate) const;
    QList<int> noModifyCategories(quint64 subject, int visit, int plate) const;
    QList<int> noDeleteCategories(quint64 subject, int visit, int plate) const;
    QList<int> noReplyCategories(quint64 subject, int visit, int plate) const;
    // Owned; the line read last is found first.
    QMultiHash<quint32, QueryCategoryRestriction *> restrictions;

private:
    const QueryCategoryRestriction *restrictionFor(quint64 subject, int visit, int plate) const;
    QList<int> restrictedCategories(quint64 subject, int visit, int plate,
                                    RangeList QueryCategoryRestriction::*field) const;
    int siteOfSubject(quint64 subject) const;
    void deriveTools();
    void deriveSaveLevels();
    void setAllTools();
    void setTool(int tool);
    bool hasAnyTabTool() const;

    QPointer<Study> m_study;
};
