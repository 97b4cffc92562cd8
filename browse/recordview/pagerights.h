#pragma once

class EdcUserPerm;
class Record;

// What the user may do with the page of a record at a work mode and level, as
// the record view and its canvas ask it: create or change the page (the edit
// right), and write or only modify its data.
class PageRights
{
public:
    // May the page be edited at all (new page: created; else changed from the
    // record's level)? At level 0 only a pending page may.
    static bool mayEdit(const EdcUserPerm *perm, const Record *record, int mode, int level);
    // Write: the page may be written at the level; modify: its values may be
    // changed without writing it up.
    static void dataRights(const EdcUserPerm *perm, const Record *record, int mode, int level, bool *write,
                           bool *modify);
    // May the record be written from its stored level to level (new page: created at it)?
    static bool mayWrite(const EdcUserPerm *perm, const Record *stored, const Record *edited, int level);
};
