#pragma once

#include "menus/fieldmenustates.h"

#include <QList>

class EdcUserPerm;
class FieldWidget;
class QC_record;
class RSN_record;
class Record;
class Study;

// Decides which Field-menu entries may act on the focused field of the record
// shown: "Set Field Missing", revert, the reason entries and the query entries.
// The record is the page's stored record; the working copy linked to it holds
// what was changed on the page since, so the field's query and reason are
// taken from the working copy first and compared with the stored ones.
class FieldMenuRules
{
public:
    // category: the query category chosen in the record panel.
    FieldMenuRules(const Study *study, const Record *record, const FieldWidget *widget, int category);

    // The work mode (1 Edit, 4 double data entry, ...) and save level in force.
    int workMode = 1;
    int saveLevel = 0;
    // The incoming-image page: no revert entry, no double data entry, fixed
    // levels and no states at all on a missed record.
    bool imagePage = false;

    FieldMenuStates states() const;

    // How many codes of candidates are not page categories, not in used and in known.
    static int countAddableProblems(const QList<int> &used, const QList<int> &candidates,
                                    const QList<int> &known);

private:
    struct Levels {
        int from = 0;
        int to = 0;
    };

    bool fieldTakesStates() const;
    FieldMenuStates missedRecordStates() const;
    Levels levelsFor(bool exists) const;
    void decideReply(FieldMenuStates &states, const Levels &levels, int level) const;
    void decideAddQuery(FieldMenuStates &states, int to) const;
    void decideEditQuery(FieldMenuStates &states, const Levels &levels, int level, bool keepReply) const;
    void decideReasons(FieldMenuStates &states) const;
    void applyDoubleEntry(FieldMenuStates &states) const;
    void applyCategoryRights(FieldMenuStates &states) const;

    const Study *m_study;
    const Record *m_record;
    const FieldWidget *m_widget;
    const EdcUserPerm *m_permissions = nullptr;
    int m_field = 0;
    quint64 m_subject = 0;
    int m_visit = 0;
    int m_plate = 0;
    int m_category = 0;
    const QC_record *m_query = nullptr;
    const QC_record *m_savedQuery = nullptr;
    const RSN_record *m_reason = nullptr;
    const RSN_record *m_savedReason = nullptr;
};
