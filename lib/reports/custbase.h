#pragma once

#include "reports/listingrow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class FieldData;
class PltFieldMap;
class Study;

// One custom listing (view type 998): its column definition, checked against
// the study; its rows with the queries and reasons attached to their cells;
// its display order and how it sorts. The server builds the rows; the listing
// names, types, formats and colours its cells.
//
// The definition text is a join word, "=" and a column list of "plate:spec"
// items: a field number, a field number with "." and a field property, or a
// property tag (joinPIDANY1=5:7,6:ZTVISIT_DATE).
class CustBase : public QObject
{
    Q_OBJECT

public:
    explicit CustBase(QObject *parent = nullptr);
    ~CustBase() override;

    // ---- definition ------------------------------------------------------------
    void reset();
    bool parseSpec(const QString &text);
    QList<int> dataPlates() const;
    QList<int> sortedPlates();
    int columnCount() const { return int(specs.size()); }
    QString columnTitle(int column) const;
    QString columnName(int column, bool useAlias, bool withFieldNumber) const;
    int columnType(int column, bool includeSpecColumns) const;
    QString columnDateFormat(int column) const;
    FieldData *columnField(int column, bool includeSpecColumns) const;
    int subjectIdColumn() const;

    // ---- rows --------------------------------------------------------------------
    // The row of the subject and visit; a new one when none exists and the join
    // lets the plate start a row; else null.
    ListingRow *findOrAddRow(qint64 subjectId, int visit, int plate);
    int viewIndexOf(qint64 subjectId, int visit, int plate, int lineField4, int lineField5) const;
    int viewIndexOfRow(const ListingRow *row) const;
    ListingRow *rowAt(int position) const;
    QString cellText(int position, int column) const;
    QString cellMissingLabel(int position, int column) const;
    int cellStatus(int position, int column) const;
    QString formatValue(const FieldData *entry, const QString &text) const;

    // ---- sorting -------------------------------------------------------------------
    // Kinds: 0 text, 1 floating-point numbers, 2 prepared keys, 3 64-bit integers.
    void sortRows(int column, int start, int end);
    void sortRows2(int column1, int column2, int start, int end);
    int compareToPivot(int position, int column, const QString &pivot) const;
    int compareToPivot2(int position, int column1, const QString &pivot1, int column2, const QString &pivot2) const;
    int compareRows(int a, int b, int column) const;
    int compareRows2(int a, int b, int column1, int column2) const;
    void swapRows(int a, int b);

    // Join and options.
    bool joinAny = true;
    bool joinPid = false;
    bool joinPidAny = false;
    bool decodeCodes = false;
    bool labelsOnly = false;
    bool julianDates = false;
    bool fourDigitYears = false;
    bool dateImputation = false;
    bool useNames = false;
    bool useAliases = true;
    bool numberPrefix = false;
    bool extraOption = false;
    bool platePrefix = true;
    bool opensTask = false;
    QString name;
    QString title;
    QString errorText;

    // The owning view, when there is one: it gives the listing its plates
    // (viewPlates) and has cells shown rather than stored.
    QPointer<QObject> view;
    QList<int> viewPlates;
    QPointer<Study> study;
    QPointer<PltFieldMap> plateColumnMap;

    // One entry per column.
    QStringList dateFormats;
    QStringList specs;
    QList<int> plates;
    QList<FieldData *> fields;

    QList<ListingRow *> rows;
    QList<int> displayOrder;
    QList<int> sortedPlatesCache;
    QStringList sortKeys1;
    QStringList sortKeys2;
    bool descending = false;
    int sortKind1 = 0;
    int sortKind2 = 0;

    QString siteColumn;
    QString subjectColumn;
    QString aliasColumn;
    QString visitColumn;
    QString plateColumn;
    bool siteMissing = true;
    bool subjectMissing = true;
    bool visitMissing = true;
    bool plateMissing = true;
    QString subjectColumnCopy;

private:
    bool checkProperty(int column);
    void noteKeyField(int column, const FieldData *entry);
    bool isPropertyWithoutPlate(int column) const;
    QString keyText(int position, int column, int kind, const QStringList &prepared) const;
    int compareKeys(const QString &a, const QString &b, int kind) const;
    int findRow(const QString &key, bool full, int *insertAt) const;
    void clearRows();
    using PivotMaker = std::function<std::function<int(int)>(int)>;
    void partitionSort(int start, int end, const PivotMaker &pivotAt, const std::function<int(int, int)> &compare);
};
