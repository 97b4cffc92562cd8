#pragma once

#include "studylayout.h"
#include "studystore.h"

#include <QByteArray>
#include <QString>

// The criteria of a "taskbyfields" body, one "keyword value" line each, and the
// test of a stored record against them. Data records are selected by their keys,
// status, level, stamps and values; queries and reasons ("type qcs", "type
// reasons") by their own lines, and a record is selected when one of its queries
// or reasons passes. Keywords this server cannot apply are refused rather than
// ignored, so a client never takes a wider selection for the one it asked for.
class RecordSelection
{
public:
    // False with the reason when a line is malformed or not supported.
    bool read(const QByteArray &body, QByteArray *reason);
    bool selects(const StudyStore::StoredRecord &record, const StudyLayout &layout) const;

private:
    bool dataPasses(const QStringList &values, int status, int level) const;
    bool notePasses(const QStringList &note, bool query) const;
    static bool dayIn(const NumberSet &days, const QString &stamp);
    static bool wildcardMatch(const QString &pattern, const QString &text);

    QString m_kind = QStringLiteral("data");
    NumberSet m_subjects;
    NumberSet m_sites;
    NumberSet m_visits;
    NumberSet m_plates;
    NumberSet m_statuses;
    NumberSet m_levels;
    NumberSet m_fields;
    NumberSet m_creations;
    NumberSet m_modifications;
    NumberSet m_resolutions;
    NumberSet m_usage;
    NumberSet m_types;
    NumberSet m_problems;
    QString m_pattern;
    QString m_queryText;
    QString m_noteText;
    QString m_replyText;
    bool m_bySite = false;
    bool m_byCreation = false;
    bool m_byModification = false;
    bool m_byResolution = false;
};
