#include "recordview/pagerights.h"

#include "records/edcuserperm.h"
#include "records/record.h"

namespace {

int toLevel(const Record *record, int mode, int level)
{
    return mode == 1 ? record->validationLevel() : level;
}

} // namespace

bool PageRights::mayEdit(const EdcUserPerm *perm, const Record *record, int mode, int level)
{
    if (!perm || !record || record->fieldCount() == 0)
        return false;
    const quint64 subject = record->subjectId();
    const int visit = int(record->visitNumber());
    const int plate = int(record->plateNumber());
    bool allowed = false;
    if (record->isNew) {
        allowed = perm->canCreateRecord(subject, visit, plate, level)
            || perm->canCreateRecord(subject, visit, plate, 0);
    } else {
        const int from = record->validationLevel();
        const int to = toLevel(record, mode, level);
        allowed = perm->canAccessPage(subject, visit, plate, from, to)
            || perm->canModifyRecord(subject, visit, plate, from, to);
    }
    if (level == 0)
        allowed = allowed && record->isPending();
    return allowed;
}

void PageRights::dataRights(const EdcUserPerm *perm, const Record *record, int mode, int level, bool *write,
                            bool *modify)
{
    *write = false;
    *modify = false;
    if (!perm || !record || record->fieldCount() == 0)
        return;
    const quint64 subject = record->subjectId();
    const int visit = int(record->visitNumber());
    const int plate = int(record->plateNumber());
    if (record->isNew) {
        *write = perm->canCreateRecord(subject, visit, plate, level);
        *modify = *write;
        return;
    }
    const int from = record->validationLevel();
    const int to = toLevel(record, mode, level);
    *write = perm->canAccessPage(subject, visit, plate, from, to);
    *modify = perm->canModifyRecord(subject, visit, plate, from, to);
}

bool PageRights::mayWrite(const EdcUserPerm *perm, const Record *stored, const Record *edited, int level)
{
    if (!perm || !edited || edited->fieldCount() == 0)
        return false;
    const quint64 subject = edited->subjectId();
    const int visit = int(edited->visitNumber());
    const int plate = int(edited->plateNumber());
    if (!stored || stored->isNew)
        return perm->canCreateRecord(subject, visit, plate, level);
    const int from = stored->validationLevel();
    return perm->canAccessPage(subject, visit, plate, from, level)
        || perm->canModifyRecord(subject, visit, plate, from, level);
}
