#include "menus/fieldmenurules.h"

#include "audit/recordlog.h"
#include "fields/fieldwidget.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/querycategorypermissions.h"
#include "records/record.h"
#include "records/rsn_record.h"

namespace {

// Query statuses: 7 marks a query deleted on the page but not yet on the server.
constexpr uint kQueryPendingDelete = 7;
// Reason status 4 likewise marks a reason deleted on the page.
constexpr uint kReasonPendingDelete = 4;
// The three page categories are no field categories: a query on a field can
// never take them.
constexpr int kPageCategoryCount = 3;

bool isPageCategory(int code)
{
    return code == 21 || code == 22 || code == 23;
}

// Missing page, overdue visit and the other page categories sit at these
// places of the category order.
bool hasPageCategory(const QC_record *query)
{
    const int index = query->categoryIndex();
    return index == 7 || index == 8 || index == 9;
}

bool isOpen(const QC_record *query)
{
    return query && !query->isResolved(false) && query->status != kQueryPendingDelete;
}

void clearQueryAndReasonStates(FieldMenuStates &states)
{
    states.addReason = states.editReason = states.deleteReason = false;
    states.reply = states.addQuery = states.editQuery = states.deleteQuery = false;
}

} // namespace

FieldMenuRules::FieldMenuRules(const Study *study, const Record *record, const FieldWidget *widget, int category)
    : m_study(study)
    , m_record(record)
    , m_widget(widget)
    , m_category(category)
{
    if (!study || !record || !widget || !widget->field)
        return;
    m_permissions = study->permissions();
    m_field = widget->field->getNumber(true);
    m_subject = record->subjectId();
    m_visit = int(record->visitNumber());
    m_plate = int(record->plateNumber());
    const Record *working = record->workingCopy();
    m_savedQuery = record->findQuery(m_field, category);
    m_query = working ? working->findQuery(m_field, category) : nullptr;
    if (!m_query)
        m_query = m_savedQuery;
    if (!m_savedQuery)
        m_savedQuery = m_query;
    m_reason = record->findReason(m_field, false);
    m_savedReason = record->findReason(m_field, true);
    if (!m_savedReason)
        m_savedReason = m_reason;
}

int FieldMenuRules::countAddableProblems(const QList<int> &used, const QList<int> &candidates,
                                         const QList<int> &known)
{
    int count = 0;
    for (int code : candidates) {
        if (!isPageCategory(code) && !used.contains(code) && known.contains(code))
            ++count;
    }
    return count;
}

FieldMenuStates FieldMenuRules::states() const
{
    const FieldMenuStates none;
    if (!m_permissions || m_record->fieldCount() == 0)
        return none;
    if (m_plate == 501) {
        const Plate *plate = m_study->getPlate(501);
        if (!plate || plate->isControlNumberPlate())
            return none;
    }
    if (!fieldTakesStates())
        return none;
    if (m_record->isMissed(false))
        return imagePage ? none : missedRecordStates();
    if (m_permissions->cannotChangeRecord(m_record, workMode, saveLevel))
        return none;

    FieldMenuStates states;
    const int level = m_record->validationLevel();
    const Levels levels = levelsFor(m_query != nullptr);
    decideReply(states, levels, level);
    decideAddQuery(states, levels.to);
    decideEditQuery(states, levels, level, false);
    if (!m_widget->isKeyField()) {
        decideReasons(states);
        states.revert = !imagePage && m_widget->modified
            && m_permissions->canAccessPage(m_subject, m_visit, m_plate, level, saveLevel);
    }
    if (!imagePage && workMode == 4)
        applyDoubleEntry(states);
    applyCategoryRights(states);
    return states;
}

bool FieldMenuRules::fieldTakesStates() const
{
    const int mode = m_widget->displayMode;
    return mode != 2 && mode != 3 && mode != 4 && !m_widget->isViewOnlyField();
}

// A missed page keeps only the queries on its subject identifier, at the level
// of the missed-record entry.
FieldMenuStates FieldMenuRules::missedRecordStates() const
{
    FieldMenuStates states;
    if (m_field != 6)
        return states;
    const LOST_record *entry = m_record->lostRecord();
    const int level = entry ? int(entry->level) : 0;
    const Levels levels { level, workMode == 1 ? level : saveLevel };
    decideReply(states, levels, level);
    decideAddQuery(states, levels.to);
    decideEditQuery(states, levels, level, true);
    applyCategoryRights(states);
    return states;
}

FieldMenuRules::Levels FieldMenuRules::levelsFor(bool exists) const
{
    const int level = m_record->validationLevel();
    if (imagePage)
        return { level, saveLevel };
    if (workMode == 1) {
        const int both = m_record->isNew ? saveLevel : level;
        return { both, both };
    }
    return { exists ? level : saveLevel, saveLevel };
}

void FieldMenuRules::decideReply(FieldMenuStates &states, const Levels &levels, int level) const
{
    const EdcUserPerm *p = m_permissions;
    if (m_query && (!m_query->isResolved(false) || isOpen(m_savedQuery))) {
        states.reply = (m_query->usage != 2
                        || p->canModifyQuery(m_subject, m_visit, m_plate, levels.from, levels.to)
                        || p->internalQueryMode2(m_subject, m_visit, m_plate, level))
            && !hasPageCategory(m_query) && p->hasQueryRight5(m_subject, m_visit, m_plate, levels.from, levels.to)
            && m_savedQuery->status != kQueryPendingDelete && !m_savedQuery->isResolved(false);
    } else if (!m_query && isOpen(m_savedQuery)) {
        states.reply = p->canCreateQuery(m_subject, m_visit, m_plate, levels.to)
            || p->hasQueryRight7(m_subject, m_visit, m_plate, levels.to);
    }
}

// A query can be added while some field category of the study is neither used
// on the field nor barred for the user.
void FieldMenuRules::decideAddQuery(FieldMenuStates &states, int to) const
{
    if (!m_permissions->canCreateQuery(m_subject, m_visit, m_plate, to))
        return;
    QList<int> known;
    if (const QCProblemMap *map = m_study->qcProblemMap()) {
        for (qint32 code : map->getCodes(true))
            known.append(int(code));
    }
    QList<int> used;
    const Record *working = m_record->workingCopy();
    QList<int> onField = m_record->queries.categoriesOfField(m_field);
    if (working)
        onField += working->queries.categoriesOfField(m_field);
    for (int code : std::as_const(onField)) {
        if (known.contains(code) && !used.contains(code))
            used.append(code);
    }
    const int free = int(known.size()) - kPageCategoryCount - int(used.size());
    bool add = free > 0;
    const QList<int> barred = m_permissions->noCreateCategories(m_subject, m_visit, m_plate);
    if (add && !barred.isEmpty())
        add = countAddableProblems(used, barred, known) < free;
    if (!RecordLog::multipleQueries() && !used.isEmpty())
        add = false;
    states.addQuery = add;
}

// missed: the page is a missed page, where internal queries are closed to
// users without access whatever the rights say, and the reply stays as decided.
void FieldMenuRules::decideEditQuery(FieldMenuStates &states, const Levels &levels, int level, bool missed) const
{
    const EdcUserPerm *p = m_permissions;
    if (!m_savedQuery || m_savedQuery->status == kQueryPendingDelete)
        return;
    if (!m_query) {
        states.editQuery = states.deleteQuery = p->canCreateQuery(m_subject, m_visit, m_plate, levels.to)
            || p->hasQueryRight7(m_subject, m_visit, m_plate, levels.to);
    } else {
        states.editQuery = p->canModifyQuery(m_subject, m_visit, m_plate, levels.from, levels.to)
            && !(hasPageCategory(m_query) && hasPageCategory(m_savedQuery));
        states.deleteQuery = p->canDeleteQuery(m_subject, m_visit, m_plate, levels.from, levels.to);
    }
    const bool internalClosed = m_savedQuery->usage == 2
        && (!p->internalQueryAccess(m_subject, m_visit, m_plate, level)
            || (p->internalQueryMode1(m_subject, m_visit, m_plate, level) && !m_savedQuery->isResolved(true)));
    if ((missed || !states.editQuery) && internalClosed) {
        states.editQuery = states.deleteQuery = false;
        if (!missed && !states.addQuery)
            states.reply = false;
    }
}

void FieldMenuRules::decideReasons(FieldMenuStates &states) const
{
    const EdcUserPerm *p = m_permissions;
    const Levels levels = levelsFor(m_reason != nullptr);
    const bool mayCreate = p->canCreateReason(m_subject, m_visit, m_plate, levels.to);
    const bool savedDeleted = m_savedReason && m_savedReason->status == kReasonPendingDelete;
    const bool savedLive = m_savedReason && !savedDeleted;
    if (!m_reason) {
        states.addReason = mayCreate;
        if (savedLive)
            states.deleteReason = mayCreate;
    } else {
        states.editReason = p->canModifyReason(m_subject, m_visit, m_plate, levels.from, levels.to);
        if (savedLive)
            states.deleteReason = p->canDeleteReason(m_subject, m_visit, m_plate, levels.from, levels.to);
    }
    if (savedLive && states.addReason) {
        states.addReason = false;
        states.editReason = true;
    }
    if (savedDeleted) {
        states.addReason = mayCreate;
        states.editReason = false;
    }
    const bool essential = m_widget->field->isEssential();
    states.markMissing = !m_widget->isReadOnly(true) && (!essential || m_widget->isMarkedMissing());
}

// In double data entry only fields already compared (and the key fields) take
// query and reason states, and a field reverts only after a difference.
void FieldMenuRules::applyDoubleEntry(FieldMenuStates &states) const
{
    if (!m_widget->isDoubleEntryDone())
        clearQueryAndReasonStates(states);
    const int outcome = m_widget->doubleEntryOutcome();
    if (outcome != 1 && outcome != 3)
        states.revert = false;
}

void FieldMenuRules::applyCategoryRights(FieldMenuStates &states) const
{
    if (!m_query || !(states.editQuery || states.deleteQuery || states.reply))
        return;
    const QueryCategoryPermissions rights = m_permissions->categoryPermissionsFor(m_record, m_category);
    states.editQuery = states.editQuery && rights.mayModify;
    states.reply = states.reply && rights.mayReply;
    states.deleteQuery = states.deleteQuery && rights.mayDelete;
}
