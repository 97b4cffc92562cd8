#include "records/modulerecord.h"

#include "records/keytexts.h"
#include "records/qc_record.h"
#include "records/rsn_record.h"

ModuleRecord::ModuleRecord(int moduleFieldCount)
{
    const int count = qMax(moduleFieldCount, 0) + 12;
    values.resize(count);
    for (int i = 0; i < count; ++i)
        sourcePositions.append(i < 7 ? i : -1);
}

ModuleRecord::~ModuleRecord()
{
    clearQueries();
    clearReasons();
}

QString ModuleRecord::toLine() const
{
    return values.join(QLatin1Char('|'));
}

QString ModuleRecord::value(int position) const
{
    return values.value(position);
}

void ModuleRecord::setValue(int position, const QString &text)
{
    if (position >= 0 && position < values.size())
        values[position] = text;
}

int ModuleRecord::sourcePosition(int position) const
{
    return sourcePositions.value(position, -1);
}

void ModuleRecord::setSourcePosition(int position, int recordPosition)
{
    if (position >= 0 && position < sourcePositions.size())
        sourcePositions[position] = recordPosition;
}

QString ModuleRecord::imageId() const
{
    return values.size() > 2 ? values.at(2) : QString();
}

uint ModuleRecord::recordListPlate() const
{
    return value(4).toUInt();
}

uint ModuleRecord::recordListVisit() const
{
    return value(5).toUInt();
}

quint64 ModuleRecord::recordListSubjectId() const
{
    return value(6).toULongLong();
}

QString ModuleRecord::penultimateField() const
{
    return values.size() < 2 ? QString() : values.at(values.size() - 2);
}

QString ModuleRecord::lastField() const
{
    return values.isEmpty() ? QString() : values.last();
}

bool ModuleRecord::addQueryIfOwnField(QC_record *query)
{
    if (!query || !sourcePositions.contains(query->field))
        return false;
    queries.addQuery(query);
    return true;
}

bool ModuleRecord::addReasonIfOwnField(RSN_record *reason)
{
    if (!reason || !sourcePositions.contains(reason->field))
        return false;
    for (qsizetype i = 0; i < reasons.size(); ++i) {
        if (reasons.at(i) == reason)
            return true;
        if (reasons.at(i)->field == reason->field) {
            delete reasons.takeAt(i);
            break;
        }
    }
    reasons.append(reason);
    return true;
}

void ModuleRecord::queriesAt(QList<QC_record *> &list, int position) const
{
    list = queries.queriesOfField(sourcePosition(position), false);
}

RSN_record *ModuleRecord::reasonAt(int position) const
{
    const int source = sourcePosition(position);
    if (source < 0)
        return nullptr;
    for (RSN_record *reason : reasons) {
        if (reason->field == source)
            return reason;
    }
    return nullptr;
}

int ModuleRecord::countOutstandingAt(int position, bool allCategories) const
{
    return queries.countOutstanding(sourcePosition(position), allCategories);
}

int ModuleRecord::countPendingAt(int position) const
{
    return queries.countPending(sourcePosition(position));
}

int ModuleRecord::countResolvedAt(int position) const
{
    return queries.countResolved(sourcePosition(position));
}

void ModuleRecord::addImage(const QString &imageId, const QString &text)
{
    if (m_imageIds.contains(imageId) || !isImageId(imageId))
        return;
    m_imageIds.append(imageId);
    m_imageTexts.append(text);
}

int ModuleRecord::imageCount() const
{
    int count = isImageId(imageId()) ? 1 : 0;
    for (const QString &id : m_imageIds)
        count += isImageId(id) ? 1 : 0;
    return count;
}

void ModuleRecord::clearQueries()
{
    queries.clear();
}

void ModuleRecord::clearReasons()
{
    while (!reasons.isEmpty())
        delete reasons.takeFirst();
}

void ModuleRecord::clearImages()
{
    m_imageIds.clear();
    m_imageTexts.clear();
}
