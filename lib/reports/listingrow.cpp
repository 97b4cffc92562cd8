#include "reports/listingrow.h"

#include "model/field.h"
#include "model/plate.h"
#include "records/fielddata.h"
#include "records/qc_record.h"
#include "records/rsn_record.h"

ListingRow::~ListingRow()
{
    qDeleteAll(m_reasons);
    for (const QList<QC_record *> &list : std::as_const(m_queries))
        qDeleteAll(list);
}

void ListingRow::init(int columnCount)
{
    values = QStringList();
    for (int i = 0; i < columnCount; ++i)
        values.append(QString());
    flags1 = QByteArray(columnCount, '\0');
    flags2 = QByteArray(columnCount, '\0');
}

void ListingRow::addPlate(int plateNumber)
{
    if (!plates.contains(plateNumber))
        plates.append(plateNumber);
}

void ListingRow::addQuery(int column, QC_record *query)
{
    if (!query || column < 0 || column >= values.size())
        return;
    m_queries[column].append(query);
}

void ListingRow::setReason(int column, RSN_record *reason)
{
    if (!reason || column < 0 || column >= values.size())
        return;
    delete m_reasons.value(column, nullptr);
    m_reasons.insert(column, reason);
}

QString ListingRow::value(int column) const
{
    return values.value(column);
}

QList<QC_record *> ListingRow::queries(int column) const
{
    return m_queries.value(column);
}

RSN_record *ListingRow::reason(int column) const
{
    return m_reasons.value(column, nullptr);
}

QString ListingRow::searchKey(qint64 subject, int visitNumber)
{
    return QString::asprintf("%019lld|%06d", static_cast<long long>(subject), visitNumber);
}

QString ListingRow::fullKey(qint64 subject, int visitNumber, int plateNumber, int field4, int field5)
{
    return searchKey(subject, visitNumber) + QString::asprintf("|%04d|%04d|%04d", plateNumber, field4, field5);
}

QString ListingRow::searchKey() const
{
    return searchKey(subjectId, int(visit));
}

QString ListingRow::fullKey() const
{
    return fullKey(subjectId, int(visit), int(plate), lineField4, lineField5);
}

int ListingRow::cellStatus(int column, const FieldData *entry) const
{
    const Field *definition = entry ? entry->field : nullptr;
    if (!definition || !entry->plate || entry->plate->number() != int(plate))
        return Normal;
    bool outstanding = false;
    bool pending = false;
    bool resolved = false;
    if (const RSN_record *attached = reason(column)) {
        outstanding = attached->status == 2;
        pending = attached->status == 3 || attached->status == 0;
        resolved = attached->status == 1;
    }
    for (const QC_record *query : queries(column)) {
        outstanding = outstanding || query->status == 1 || query->status == 2 || query->status == 6;
        pending = pending || query->status == 0;
        resolved = resolved || (query->status >= 3 && query->status <= 5);
    }
    if (outstanding)
        return Outstanding;
    if (pending)
        return Pending;
    if (resolved)
        return Settled;

    const QString text = value(column);
    if (!text.isEmpty() && entry->isMissingCode(text))
        return definition->isEssential() ? Attention : Settled;
    if (entry->isBlankValue(text))
        return definition->isRequired() || definition->isEssential() ? Attention : Normal;
    return entry->isLegalValue(definition, text) ? Normal : Attention;
}

void readListingRow(ListingRow *row, const QString &line)
{
    const QStringList parts = line.split(QLatin1Char('|'));
    row->subjectId = parts.value(0).toLongLong();
    row->visit = parts.value(1).toUInt();
    row->plate = parts.value(2).toUInt();
    row->lineField3 = parts.value(3).toInt();
    row->lineField4 = parts.value(4).toInt();
    row->lineField5 = parts.value(5).toInt();
    row->values.append(parts.mid(6));
    row->kind = 0;
}
