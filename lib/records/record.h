#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One data record: the values of one page of a plate for one subject at one
// visit, in the order the server stores them (0 status, 1 level, 2 image id,
// 3 study, 4 plate, 5 visit, 6 subject id, then the plate's data fields).
class Record : public QObject
{
    Q_OBJECT

public:
    Record() = default;
    // A record of count empty values.
    explicit Record(int count);

    QString field(int position) const;
    void setField(int position, const QString &text);
    int fieldCount() const { return int(values.size()); }
    QString toLine() const;
    // Position 0 as a number; 0 when empty or not a number.
    int status() const;

    // A missed page: status 0 without a missed-record entry that marks it deleted.
    static bool isMissed(const Record *record, bool alsoSaved);

    // Set for records that do not exist on the server yet; the record tree also
    // sets it on placeholder records, whose key positions then give page labels
    // no value.
    bool isNew = false;
    bool inTaskSet = false;
    bool searchMatch = false;
    bool countBuilt = false;
    QList<QString> values;
};
