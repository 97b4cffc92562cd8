#pragma once

#include <QCoreApplication>
#include <QString>

class Record;

// A reason for one field's value, as carried by the "r|" lines. Status 4
// (pending delete) travels as 7 on the line.
class RSN_record
{
    Q_DECLARE_TR_FUNCTIONS(RSN_record)

public:
    explicit RSN_record(int fieldPosition);
    // One reason line without its "r|" prefix.
    explicit RSN_record(const QString &line);

    // The 12-position line; an empty text when a free text holds "|".
    QString toRecordLine(const Record *record, int studyNumber, QString *error = nullptr) const;
    void setKeys(quint64 subject, uint plateNumber, uint visitNumber);
    QString statusLabel() const;
    // 1, 2 and 4 as they are, every other status 3.
    uint normalizedStatus() const;
    void markChanges(const RSN_record *stored);

    quint64 subjectId = 0;
    uint plate = 0;
    uint visit = 0;
    int field = 0;
    // 1 approved, 2 rejected, 3 pending, 4 pending delete.
    uint status = 3;
    int level = 1;
    QString code;
    QString text;
    QString created;
    QString modified;
    bool changed = false;
    bool changed2 = false;
    bool inTaskSet = false;
    bool searchMatch = false;
};
