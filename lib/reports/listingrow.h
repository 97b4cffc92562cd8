#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class FieldData;
class QC_record;
class RSN_record;

// One row of a custom listing: the keys and line fields of the reply line it
// came from, one stored text per column, and the queries and reason attached
// to its cells. The row owns the queries and reasons attached to it.
class ListingRow
{
public:
    ListingRow() = default;
    ~ListingRow();
    ListingRow(const ListingRow &) = delete;
    ListingRow &operator=(const ListingRow &) = delete;

    // Cell status codes: 0 normal, 2 pending, 3 needs attention, 4 outstanding or rejected, 5 settled.
    enum CellStatus { Normal = 0, Pending = 2, Attention = 3, Outstanding = 4, Settled = 5 };

    void init(int columnCount);
    void addPlate(int plate);
    void addQuery(int column, QC_record *query);
    void setReason(int column, RSN_record *reason);
    QString value(int column) const;
    QList<QC_record *> queries(int column) const;
    RSN_record *reason(int column) const;
    int cellStatus(int column, const FieldData *entry) const;

    // "%019lld|%06d" of subject and visit: orders rows by subject, then visit.
    QString searchKey() const;
    // The search key followed by plate and line fields 4 and 5, four digits each.
    QString fullKey() const;
    static QString searchKey(qint64 subject, int visit);
    static QString fullKey(qint64 subject, int visit, int plate, int field4, int field5);

    int kind = 0; // 0 data record, 1 query, 2 reason
    qint64 subjectId = 0;
    quint32 visit = 0;
    quint32 plate = 0;
    int lineField3 = 0;
    int lineField4 = 0;
    int lineField5 = 0;
    bool marked = false;
    QList<int> plates;
    QByteArray flags1;
    QByteArray flags2;
    QStringList values;

private:
    QMap<int, RSN_record *> m_reasons;
    QMap<int, QList<QC_record *>> m_queries;
};

// Fills a row from a reply line without its two-character prefix: subject,
// visit, plate, the three line fields, then the cell values.
void readListingRow(ListingRow *row, const QString &line);
