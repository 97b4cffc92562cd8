#pragma once

#include <QObject>
#include <QString>

class Record;

// The missed-record entry of a page that will never arrive: a "d|" line with
// status 0 (7 once the entry is deleted).
class LOST_record : public QObject
{
    Q_OBJECT

public:
    LOST_record();
    // One missed line without its "d|" prefix.
    explicit LOST_record(const QString &line);

    // The 11-position line with the keys of the data record; an empty text when
    // the record is missing or the detail holds "|".
    QString toRecordLine(const Record *record, int studyNumber, QString *error = nullptr) const;
    QString reasonText() const;
    QString detailText() const;
    void setCreated(const QString &text) { created = text; }
    void setModified(const QString &text) { modified = text; }
    void markStampsForSave(const LOST_record *stored);

    // 0 missed, 7 deleted.
    int status = 0;
    uint level = 0;
    uint reasonCode = 0;
    QString detail;
    QString created;
    QString modified;
    bool changed = false;
};
