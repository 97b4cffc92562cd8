#pragma once

#include <QList>
#include <QString>

#include "records/qcrecmap.h"

class QC_record;
class RSN_record;

// The values of one module instance taken out of a data record: the record's
// keys (0-6), the module's name (7), a run number (8), the instance (9), the
// module's field values and the record's two stamps; each value remembers the
// data record position it came from (-1 for none).
class ModuleRecord
{
public:
    explicit ModuleRecord(int moduleFieldCount);
    ~ModuleRecord();
    ModuleRecord(const ModuleRecord &) = delete;
    ModuleRecord &operator=(const ModuleRecord &) = delete;

    QString toLine() const;
    QString value(int position) const;
    void setValue(int position, const QString &text);
    int sourcePosition(int position) const;
    void setSourcePosition(int position, int recordPosition);
    int valueCount() const { return int(values.size()); }

    int status() const { return intAt(0); }
    int validationLevel() const { return intAt(1); }
    int intValue8() const { return intAt(8); }
    int intValue9() const { return intAt(9); }
    bool isFinal() const { return status() == 1; }
    bool isIncomplete() const { return status() == 2; }
    bool isPending() const { return status() == 3; }
    QString imageId() const;
    uint recordListPlate() const;
    uint recordListVisit() const;
    quint64 recordListSubjectId() const;
    QString penultimateField() const;
    QString lastField() const;

    // Takes ownership and true when the item's field is one of the row's sources.
    bool addQueryIfOwnField(QC_record *query);
    bool addReasonIfOwnField(RSN_record *reason);
    void queriesAt(QList<QC_record *> &list, int position) const;
    RSN_record *reasonAt(int position) const;
    int countOutstandingAt(int position, bool allCategories) const;
    int countPendingAt(int position) const;
    int countResolvedAt(int position) const;

    void addImage(const QString &imageId, const QString &text);
    int imageCount() const;
    const QList<QString> &imageIds() const { return m_imageIds; }
    const QList<QString> &imageTexts() const { return m_imageTexts; }
    void clearQueries();
    void clearReasons();
    void clearImages();

    QList<QString> values;
    QList<int> sourcePositions;
    bool rowFlags[2] = {false, false};
    QcRecMap queries;
    QList<RSN_record *> reasons;

private:
    int intAt(int position) const { return value(position).toInt(); }

    QList<QString> m_imageIds;
    QList<QString> m_imageTexts;
};
