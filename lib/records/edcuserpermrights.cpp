// The record, query and reason rights of EdcUserPerm and its query category
// restrictions.
#include "records/edcuserperm.h"

#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/querycategoryrestriction.h"
#include "records/record.h"
#include "records/rsn_record.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"

#include <QStringList>

#include <initializer_list>

namespace {

// A range list covers a number when it holds every number ("*") or that one.
bool covers(const RangeList &list, int value)
{
    for (const auto &range : list.ranges()) {
        if (range.low == 0 && range.high == RangeList::maximum())
            return true;
    }
    return value >= 0 && list.contains(quint32(value));
}

bool hasRight(quint32 rights, int number)
{
    return number >= 0 && number < 32 && (rights >> number) & 1u;
}

bool hasAnyRight(quint32 rights, std::initializer_list<int> numbers)
{
    for (int number : numbers) {
        if (hasRight(rights, number))
            return true;
    }
    return false;
}

// Any set right n with n mod divisor equal to remainder: a manual right and its
// edit-check twin in one test.
bool hasRightModulo(quint32 rights, int divisor, int remainder)
{
    for (int number = 1; number < 32; ++number) {
        if (number % divisor == remainder && hasRight(rights, number))
            return true;
    }
    return false;
}

bool writeOk(const ZTrolePerm *p, int level)
{
    return covers(p->writeLevels, level);
}

bool modifyWriteOk(const ZTrolePerm *p, int from, int to)
{
    return covers(p->modifyLevels, from) && covers(p->writeLevels, to);
}

bool isReportedCategory(int category)
{
    return category == 21 || category == 22 || category == 23;
}

} // namespace

// Each keyed check: not read-only, a covering permission, then the twin.
#define ZT_KEYED_CHECK(name, params, args)                                                                   \
    bool EdcUserPerm::name(quint64 subject, int visit, int plate params) const                                \
    {                                                                                                        \
        return !readOnly && name(findPermission(subject, visit, plate) args);                                 \
    }

#define ZT_COMMA ,
ZT_KEYED_CHECK(canCreateRecord, ZT_COMMA int level, ZT_COMMA level)
ZT_KEYED_CHECK(canAccessPage, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canModifyRecordAtLevel, ZT_COMMA int level, ZT_COMMA level)
ZT_KEYED_CHECK(hasRecordRight3, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canModifyRecord, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canCreateQuery, ZT_COMMA int level, ZT_COMMA level)
ZT_KEYED_CHECK(hasQueryRight7, ZT_COMMA int level, ZT_COMMA level)
ZT_KEYED_CHECK(canModifyQuery, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(hasQueryRight8, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canDeleteQuery, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canDeleteQueryByEditCheck, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canApproveQuery, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(hasQueryRight5, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canCreateReason, ZT_COMMA int level, ZT_COMMA level)
ZT_KEYED_CHECK(hasReasonRight6, ZT_COMMA int level, ZT_COMMA level)
ZT_KEYED_CHECK(canModifyReason, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canDeleteReason, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canApproveReason, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canApproveReasonAny, ZT_COMMA int from ZT_COMMA int to, ZT_COMMA from ZT_COMMA to)
ZT_KEYED_CHECK(canImportRecord, ZT_COMMA int level, ZT_COMMA level)
ZT_KEYED_CHECK(canImportQuery, ZT_COMMA int level, ZT_COMMA level)
ZT_KEYED_CHECK(canImportReason, ZT_COMMA int level, ZT_COMMA level)
ZT_KEYED_CHECK(allowsVisitAndPlate, , ZT_COMMA visit ZT_COMMA plate)
ZT_KEYED_CHECK(requiresPassword, , )
#undef ZT_KEYED_CHECK
#undef ZT_COMMA

bool EdcUserPerm::canCreateRecord(const ZTrolePerm *p, int level) const
{
    return p && writeOk(p, level) && hasRight(p->dataRights, 1);
}

bool EdcUserPerm::canAccessPage(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->dataRights, 2);
}

bool EdcUserPerm::canModifyRecordAtLevel(const ZTrolePerm *p, int level) const
{
    return p && covers(p->modifyLevels, level) && hasAnyRight(p->dataRights, {2, 7});
}

bool EdcUserPerm::hasRecordRight3(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->dataRights, 3);
}

bool EdcUserPerm::canModifyRecord(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->dataRights, 7);
}

bool EdcUserPerm::allowsVisitAndPlate(const ZTrolePerm *p, int visit, int plate) const
{
    return p && hasRight(p->dataRights, 4) && covers(p->visits, visit) && (plate == 0 || covers(p->plates, plate));
}

bool EdcUserPerm::requiresPassword(const ZTrolePerm *p) const
{
    return p && hasRight(p->dataRights, 5);
}

bool EdcUserPerm::canCreateQuery(const ZTrolePerm *p, int level) const
{
    return p && writeOk(p, level) && hasRight(p->queryRights, 1);
}

bool EdcUserPerm::hasQueryRight7(const ZTrolePerm *p, int level) const
{
    return p && writeOk(p, level) && hasRight(p->queryRights, 7);
}

bool EdcUserPerm::canModifyQuery(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->queryRights, 2);
}

bool EdcUserPerm::hasQueryRight8(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->queryRights, 8);
}

bool EdcUserPerm::canDeleteQuery(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->queryRights, 3);
}

bool EdcUserPerm::canDeleteQueryByEditCheck(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->queryRights, 9);
}

bool EdcUserPerm::canApproveQuery(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->queryRights, 4);
}

bool EdcUserPerm::hasQueryRight5(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRightModulo(p->queryRights, 6, 5);
}

bool EdcUserPerm::canCreateReason(const ZTrolePerm *p, int level) const
{
    return p && writeOk(p, level) && hasRight(p->reasonRights, 1);
}

bool EdcUserPerm::hasReasonRight6(const ZTrolePerm *p, int level) const
{
    return p && writeOk(p, level) && hasRight(p->reasonRights, 6);
}

bool EdcUserPerm::canModifyReason(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to)
        && (hasRightModulo(p->reasonRights, 5, 2) || hasRight(p->dataRights, 2));
}

bool EdcUserPerm::canDeleteReason(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->reasonRights, 3);
}

bool EdcUserPerm::canApproveReason(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRight(p->reasonRights, 4);
}

bool EdcUserPerm::canApproveReasonAny(const ZTrolePerm *p, int from, int to) const
{
    return p && modifyWriteOk(p, from, to) && hasRightModulo(p->reasonRights, 5, 4);
}

bool EdcUserPerm::canImportRecord(const ZTrolePerm *p, int level) const
{
    return p && writeOk(p, level) && hasAnyRight(p->dataRights, {1, 2, 3});
}

bool EdcUserPerm::canImportQuery(const ZTrolePerm *p, int level) const
{
    return p && writeOk(p, level) && hasAnyRight(p->queryRights, {1, 2, 3});
}

bool EdcUserPerm::canImportReason(const ZTrolePerm *p, int level) const
{
    return p && writeOk(p, level) && (hasAnyRight(p->reasonRights, {1, 2, 3}) || hasRight(p->dataRights, 2));
}

bool EdcUserPerm::canChangeKeys(const Record *record, int mode, int level) const
{
    if (readOnly || !record || record->isMissed(false) || record->fieldCount() == 0)
        return false;
    const ZTrolePerm *p = findPermission(record->subjectId(), int(record->visitNumber()), int(record->plateNumber()));
    if (!p)
        return false;
    const int from = record->validationLevel();
    const int to = mode == 1 ? from : level;
    if (!hasRecordRight3(p, from, to))
        return false;
    const QList<QC_record *> queries = record->queries.allQueries(true);
    const bool needsQueryRight = std::any_of(queries.cbegin(), queries.cend(), [](const QC_record *query) {
        return !isReportedCategory(query->category());
    });
    if (needsQueryRight && !canDeleteQuery(p, from, to) && !canDeleteQueryByEditCheck(p, from, to))
        return false;
    if (!record->reasons.isEmpty()
        && !(modifyWriteOk(p, from, to) && hasAnyRight(p->reasonRights, {3, 8})))
        return false;
    return true;
}

bool EdcUserPerm::canSaveRecord(const Record *record, int mode, int level, bool &byUser, bool &byEditCheck) const
{
    byUser = false;
    byEditCheck = false;
    if (readOnly || !record || record->fieldCount() == 0)
        return false;
    const ZTrolePerm *p = findPermission(record->subjectId(), int(record->visitNumber()), int(record->plateNumber()));
    if (!p || record->isMissed(false))
        return false;
    if (record->isNew) {
        byUser = canCreateRecord(p, 0) || (level > 0 && canCreateRecord(p, level));
        return byUser;
    }
    if (record->isPending() && record->validationLevel() > 0 && level == 0)
        return false;
    const int from = record->validationLevel();
    const int to = mode == 1 ? from : level;
    byUser = canAccessPage(p, from, to);
    byEditCheck = canModifyRecord(p, from, to);
    return byUser || byEditCheck;
}

bool EdcUserPerm::cannotChangeRecord(const Record *record, int mode, int level) const
{
    if (readOnly || !record || record->fieldCount() == 0)
        return true;
    const ZTrolePerm *p = findPermission(record->subjectId(), int(record->visitNumber()), int(record->plateNumber()));
    if (!p)
        return true;
    if (record->isMissed(false)) {
        const LOST_record *entry = record->lostRecord(false);
        if (!entry)
            return true;
        const int from = int(entry->level);
        const int to = mode == 1 ? from : level;
        return !(canAccessPage(p, from, to) || hasRecordRight3(p, from, to));
    }
    if (record->isNew) {
        if (canCreateRecord(p, 0))
            return false;
        if (level < 1)
            return true;
        return !canCreateRecord(p, level);
    }
    if (record->isPending() && record->validationLevel() > 0 && level == 0)
        return true;
    const int from = record->validationLevel();
    const int to = mode == 1 ? from : level;
    return !(canAccessPage(p, from, to) || hasRecordRight3(p, from, to) || canModifyRecord(p, from, to));
}

bool EdcUserPerm::canApproveRecordNotes(const Record *record, int mode, int level, bool &anyApprovable,
                                        bool &anyAwaiting) const
{
    anyApprovable = false;
    anyAwaiting = false;
    if (readOnly || !record || record->isNew || record->fieldCount() == 0)
        return false;
    const ZTrolePerm *p = findPermission(record->subjectId(), int(record->visitNumber()), int(record->plateNumber()));
    const Study *study = getStudy();
    Plate *plate = study ? study->getPlate(int(record->plateNumber())) : nullptr;
    if (!p || !plate)
        return false;
    const int from = record->validationLevel();
    const int to = mode == 1 ? from : level;

    const auto fieldVisible = [&](int position) {
        const Field *field = plate->getField(position);
        return !field || field->getBlinded() != 1 || p->showBlinded;
    };
    const bool internalAllowed = p->internalQueries != 0
        && (covers(p->getLevels, from) || covers(p->modifyLevels, from) || covers(p->writeLevels, from));

    QList<QC_record *> queries;
    record->listQueries(queries);
    for (const QC_record *query : std::as_const(queries)) {
        const bool internalVisible = query->usage != 2
            || (internalAllowed && (p->internalQueries == 2 || query->isResolved(true)));
        if (!fieldVisible(query->field) || !internalVisible)
            continue;
        if (canApproveQuery(p, from, to)) {
            anyApprovable = true;
            if (query->status == 0) {
                anyAwaiting = true;
                return true;
            }
        }
    }
    QList<RSN_record *> reasons;
    record->mergedReasons(reasons);
    for (const RSN_record *reason : std::as_const(reasons)) {
        if (!fieldVisible(reason->field))
            continue;
        if (canApproveReason(p, from, to)) {
            anyApprovable = true;
            if (reason->status == 3 || reason->status == 0) {
                anyAwaiting = true;
                return true;
            }
        }
    }
    return anyApprovable;
}

void EdcUserPerm::readQueryCategoryRestrictions(const QByteArray &text)
{
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QStringList fields = raw.trimmed().split(QLatin1Char('|'));
        if (fields.size() != 10)
            continue;
        bool ok = false;
        const uint kind = fields.at(4).toUInt(&ok);
        if (!ok || kind != 2)
            continue;
        const quint32 roleId = fields.at(1).toUInt();
        ZTrole *owner = nullptr;
        for (ZTrole *role : std::as_const(roles)) {
            if (role->roleId == roleId) {
                owner = role;
                break;
            }
        }
        if (!owner)
            continue;
        auto *restriction = new QueryCategoryRestriction;
        restriction->role = owner;
        restriction->kind = kind;
        restriction->visits.parse(fields.at(2));
        restriction->plates.parse(fields.at(3));
        restriction->noCreate.parse(fields.at(5));
        restriction->noModify.parse(fields.at(6));
        restriction->noDelete.parse(fields.at(7));
        restriction->noApprove.parse(fields.at(8));
        restriction->noReply.parse(fields.at(9));
        restrictions.insert(roleId, restriction);
    }
}

const QueryCategoryRestriction *EdcUserPerm::restrictionFor(quint64 subject, int visit, int plate) const
{
    const ZTrolePerm *p = findPermission(subject, visit, plate);
    if (!p || !p->role)
        return nullptr;
    // QMultiHash gives the values of one key most recently inserted first.
    for (const QueryCategoryRestriction *restriction : restrictions.values(p->role->roleId)) {
        if (visit >= 0 && plate >= 0 && restriction->visits.contains(quint32(visit))
            && restriction->plates.contains(quint32(plate)))
            return restriction;
    }
    return nullptr;
}

QueryCategoryPermissions EdcUserPerm::categoryPermissions(quint64 subject, int visit, int plate, int category) const
{
    if (!getStudy() || category < 1 || category > 99)
        return QueryCategoryPermissions::all(false);
    const QueryCategoryRestriction *r = restrictionFor(subject, visit, plate);
    if (!r)
        return QueryCategoryPermissions::all(true);
    const quint32 code = quint32(category);
    QueryCategoryPermissions result;
    result.mayCreate = !r->noCreate.contains(code);
    result.mayModify = !r->noModify.contains(code);
    result.mayReply = !r->noReply.contains(code);
    result.mayDelete = !r->noDelete.contains(code);
    result.mayApprove = !r->noApprove.contains(code);
    return result;
}

QueryCategoryPermissions EdcUserPerm::categoryPermissionsFor(const Record *record, int category) const
{
    if (!record)
        return QueryCategoryPermissions::all(false);
    return categoryPermissions(record->subjectId(), int(record->visitNumber()), int(record->plateNumber()), category);
}

QList<int> EdcUserPerm::restrictedCategories(quint64 subject, int visit, int plate,
                                             RangeList QueryCategoryRestriction::*field) const
{
    QList<int> codes;
    const QueryCategoryRestriction *r = restrictionFor(subject, visit, plate);
    if (!r)
        return codes;
    for (int code = 1; code <= 99; ++code) {
        if ((r->*field).contains(quint32(code)))
            codes.append(code);
    }
    return codes;
}

QList<int> EdcUserPerm::noCreateCategories(quint64 subject, int visit, int plate) const
{
    return restrictedCategories(subject, visit, plate, &QueryCategoryRestriction::noCreate);
}

QList<int> EdcUserPerm::noModifyCategories(quint64 subject, int visit, int plate) const
{
    return restrictedCategories(subject, visit, plate, &QueryCategoryRestriction::noModify);
}

QList<int> EdcUserPerm::noDeleteCategories(quint64 subject, int visit, int plate) const
{
    return restrictedCategories(subject, visit, plate, &QueryCategoryRestriction::noDelete);
}

QList<int> EdcUserPerm::noReplyCategories(quint64 subject, int visit, int plate) const
{
    return restrictedCategories(subject, visit, plate, &QueryCategoryRestriction::noReply);
}
