#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "records/qcrecmap.h"

class LOST_record;
class Plate;
class QC_record;
class RSN_record;

// One data record: the values of one page of a plate for one subject at one
// visit, in the order the server stores them (0 status, 1 level, 2 image id,
// 3 study, 4 plate, 5 visit, 6 subject id, then the plate's data fields, the
// screen status and the creation and modification stamps), with the queries,
// reasons, missed-record entry and other page images that belong to it.
class Record : public QObject
{
    Q_OBJECT

public:
    Record();
    // A record of count empty values.
    explicit Record(int count);
    // One data line without its "d|" prefix; only values followed by "|" count.
    explicit Record(const QString &line);
    ~Record() override;

    QString field(int position) const;
    void setField(int position, const QString &text);
    void setFieldInt(int position, int value);
    void setFieldUInt(int position, uint value);
    void setFieldInt64(int position, qint64 value);
    int fieldCount() const { return int(values.size()); }
    // The values joined by "|", without a trailing separator.
    QString toLine() const;
    // The same for the server: empty when a value holds "|" (error names the
    // position); line breaks are written as "\n".
    QString toLine(QString *error) const;

    // Position 0 as a number; 0 when empty or not a number.
    int status() const;
    int validationLevel() const;
    QString imageId() const;
    uint plateNumber() const;
    uint visitNumber() const;
    quint64 subjectId() const;
    QString penultimateField() const;
    QString lastField() const;
    int imageCount() const;
    QHash<QString, Record *> &imageIdSet() { return m_otherImages; }
    const QHash<QString, Record *> &imageIdSet() const { return m_otherImages; }
    QString extraText() const { return m_extraText; }

    bool isFinal() const { return status() == 1; }
    bool isIncomplete() const { return status() == 2; }
    bool isPending() const { return !isNew && status() == 3; }
    // Status 0, unless (without ignoreEntry) its missed-record entry is deleted.
    bool isMissed(bool ignoreEntry = false) const;
    bool isBelowStatus4() const;
    bool isStatus8() const { return status() == 8; }
    bool isNoPermission() const { return status() == 9; }
    // A missed page: status 0 without a missed-record entry that marks it deleted.
    static bool isMissed(const Record *record, bool alsoSaved);

    // Missed-record entry, owned.
    void setLostRecord(LOST_record *entry);
    LOST_record *lostRecord(bool ownOnly = false) const;

    void setWorkingCopy(Record *copy);
    Record *workingCopy() const { return m_workingCopy.data(); }
    bool differsFromWorkingCopy();
    bool dataDiffersFromWorkingCopy() const;
    void markStampsForSave(const Record *stored, Plate *plate);

    void stampLocalFields(const QList<int> &creation, const QList<int> &modification, const QList<int> &language);
    void stampLocalTimeFields(const QList<int> &creation, const QList<int> &modification);
    void applyValueLists(const QList<int> &positions1, const QStringList &texts1, const QList<int> &positions2,
                         const QStringList &texts2, const QList<int> &positions3, const QStringList &texts3,
                         const QList<int> &positions4, const QStringList &texts4, const QList<int> &positions5,
                         const QList<int> &numbers5);
    void applySignature(const QList<int> &positions1, const QStringList &texts1, const QList<int> &positions2,
                        const QStringList &texts2, const QList<int> &positions3, const QStringList &texts3,
                        const QList<int> &positions4, const QStringList &texts4, const QList<int> &positions5,
                        const QList<int> &numbers5, const QList<int> &timePositions);
    void clearValueLists(const QList<int> &positions1, const QList<int> &positions2, const QList<int> &positions3,
                         const QList<int> &positions4, const QList<int> &positions5, const QList<int> &numbers5);
    void clearSignature(const QList<int> &positions1, const QList<int> &positions2, const QList<int> &positions3,
                        const QList<int> &positions4, const QList<int> &positions5, const QList<int> &numbers5,
                        const QList<int> &lastPositions);

    // Queries and reasons.
    void addQuery(QC_record *query);
    void clearQueries();
    void clearQueriesOfField(int field);
    void removeQuery(int field, int category);
    bool removeQueryLike(const QC_record *query);
    int collectQueries(QList<QC_record *> &list) const;
    void listQueries(QList<QC_record *> &list) const;
    void queriesOfField(QList<QC_record *> &list, int field) const;
    QC_record *firstQuery(int field) const;
    QC_record *queryOfField(int field) const;
    QC_record *findQuery(int field, int category) const;
    int countOutstandingQueries(int field, bool allCategories) const;
    int countPendingQueries(int field) const;
    int countResolvedQueries(int field) const;
    int countOpenQueries() const;
    void addReason(RSN_record *reason);
    bool removeReasonLike(const RSN_record *reason);
    void clearReasons();
    int mergedReasons(QList<RSN_record *> &list) const;
    RSN_record *findReason(int field, bool ownOnly) const;
    void adoptQueriesAndReasons(Record *other);

    // Set for records that do not exist on the server yet; the record tree also
    // sets it on placeholder records, whose key positions then give page labels
    // no value.
    bool isNew = false;
    bool inTaskSet = false;
    bool searchMatch = false;
    bool countBuilt = false;
    QList<QString> values;
    QcRecMap queries;
    QList<RSN_record *> reasons;

private:
    void setPositions(const QList<int> &positions, const QString &text);
    void setPositions(const QList<int> &positions, const QStringList &texts);
    void setNumbers(const QList<int> &positions, const QList<int> &numbers);

    QString m_extraText;
    LOST_record *m_lostRecord = nullptr;
    QPointer<Record> m_workingCopy;
    QHash<QString, Record *> m_otherImages;
};
