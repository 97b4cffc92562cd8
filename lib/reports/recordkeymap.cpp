#include "reports/recordkeymap.h"

#include "base/datetexttojulian.h"
#include "reports/imagelogmap.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "model/visitmap.h"

#include <QDate>

#include <algorithm>

namespace {

constexpr int kLineSeparators = 14;
constexpr int kFieldTypeDate = 3;
constexpr uint kUseVisitDate = 1;

} // namespace

const RecordKeyItem *RecordEntry::image(const QString &imageId) const
{
    for (const RecordKeyItem &item : items) {
        if (item.imageId == imageId)
            return &item;
    }
    return nullptr;
}

void RecordKeyMap::setStudy(Study *study)
{
    m_study = study;
}

Study *RecordKeyMap::study() const
{
    return m_study.data();
}

void RecordKeyMap::read(const QByteArray &body)
{
    if (!m_study)
        return;
    const QString text = QString::fromUtf8(body);
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        readLine(line.trimmed().toString());
}

void RecordKeyMap::readLine(const QString &line)
{
    if (line.count(QLatin1Char('|')) != kLineSeparators)
        return;
    const QStringList fields = line.split(QLatin1Char('|'));
    const qint64 subject = fields.at(0).toLongLong();
    const int visit = fields.at(1).toInt();
    const int plate = fields.at(2).toInt();

    RecordKeyItem item;
    item.status = fields.at(3).toInt();
    item.level = fields.at(4).toInt();
    item.imageId = fields.at(5);
    item.format = fields.at(6);
    item.arrival = fields.at(7);
    item.firstArrival = fields.at(8);
    item.lastArrival = fields.at(9);
    item.pages = fields.at(10).toInt();
    item.sender = fields.at(11);
    item.visitDate = fields.at(12);
    item.created = fields.at(13);
    item.modified = fields.at(14);

    RecordEntry *entry = findOrCreate(subject, visit, plate);
    entry->items.append(item);
    if (item.status <= 3)
        entry->mainItem = int(entry->items.size()) - 1;
    if (item.status >= 1 && item.status <= 3 && !item.visitDate.isEmpty())
        setVisitDate(subject, visit, plate, item.visitDate);
}

const RecordEntry *RecordKeyMap::find(qint64 subject, int visit, int plate) const
{
    const auto it = m_records.constFind(Key{subject, visit, plate});
    return it == m_records.constEnd() ? nullptr : &it.value();
}

RecordEntry *RecordKeyMap::findOrCreate(qint64 subject, int visit, int plate)
{
    const Key key{subject, visit, plate};
    auto it = m_records.find(key);
    if (it == m_records.end()) {
        RecordEntry entry;
        entry.subject = subject;
        entry.visit = visit;
        entry.plate = plate;
        it = m_records.insert(key, entry);
    }
    return &it.value();
}

void RecordKeyMap::remove(qint64 subject, int visit, int plate)
{
    m_records.remove(Key{subject, visit, plate});
}

void RecordKeyMap::clear()
{
    m_records.clear();
    m_visitDates.clear();
}

// The first date read from the visit's date plate stays; without one the
// latest date from the other plates counts.
void RecordKeyMap::setVisitDate(qint64 subject, int visit, int plate, const QString &value)
{
    const VisitRecord *visitRecord = m_study && m_study->visitMap() ? m_study->visitMap()->getVisit(visit) : nullptr;
    if (!visitRecord)
        return;
    const QPair<qint64, int> key(subject, visit);
    const auto existing = m_visitDates.constFind(key);
    if (existing != m_visitDates.constEnd() && existing->datePlateDay > 0)
        return;
    const qint64 day = dateValueDay(plate, value);
    if (day == 0)
        return;
    VisitDays days = existing == m_visitDates.constEnd() ? VisitDays() : existing.value();
    if (plate == visitRecord->refPlate)
        days.datePlateDay = day;
    else if (day > days.latestOtherDay)
        days.latestOtherDay = day;
    else
        return;
    m_visitDates.insert(key, days);
}

// The day of a value of the plate's visit-date field, converted with that
// field's format, year cutoff and rounding; 0 when it does not convert.
qint64 RecordKeyMap::dateValueDay(int plateNumber, const QString &value) const
{
    Plate *plate = m_study ? m_study->getPlate(plateNumber) : nullptr;
    if (!plate || value.isEmpty())
        return 0;
    for (const Field *field : plate->getFields()) {
        if (field->getType() != kFieldTypeDate || field->getUse() != kUseVisitDate)
            continue;
        const int day = dateTextToJulian(value.toUtf8(), field->getFormat().toUtf8(), int(field->getYearCutoff()),
                                         int(field->getDateRounding()));
        return day > 0 ? qint64(day) + 1 : 0;
    }
    return 0;
}

QString RecordKeyMap::firstArrival(qint64 subject, int visit, int plate) const
{
    const RecordEntry *entry = find(subject, visit, plate);
    return entry ? entry->firstArrival() : QString();
}

QString RecordKeyMap::lastArrival(qint64 subject, int visit, int plate) const
{
    const RecordEntry *entry = find(subject, visit, plate);
    return entry ? entry->lastArrival() : QString();
}

QString RecordKeyMap::imageFormat(qint64 subject, int visit, int plate, const QString &imageId) const
{
    const RecordEntry *entry = find(subject, visit, plate);
    const RecordKeyItem *item = entry ? entry->image(imageId) : nullptr;
    return item ? item->format : QString();
}

void RecordKeyMap::mergeImageLog(const ImageLogMap &log)
{
    if (m_records.isEmpty() || log.isEmpty())
        return;
    for (RecordEntry &entry : m_records) {
        for (RecordKeyItem &item : entry.items) {
            // The log files an image under the first nine characters of its id.
            const ImageLogEntry *logged = log.find(item.imageId.left(9));
            if (!logged)
                continue;
            const QString arrival = logged->arrivalDateTime();
            if (!arrival.isEmpty()) {
                item.arrival = arrival;
                entry.arrivals.append(arrival);
                // In this form the text order is the time order.
                std::sort(entry.arrivals.begin(), entry.arrivals.end());
            }
            item.pages = logged->pages;
            item.sender = logged->sender;
        }
    }
}

qint64 RecordKeyMap::visitDay(qint64 subject, int visit) const
{
    const auto it = m_visitDates.constFind(QPair<qint64, int>(subject, visit));
    if (it == m_visitDates.constEnd())
        return 0;
    return it->datePlateDay >= 1 ? it->datePlateDay : it->latestOtherDay;
}

QString RecordKeyMap::visitDateText(qint64 subject, int visit) const
{
    const qint64 day = visitDay(subject, visit);
    const QDate date = day > 0 ? QDate::fromJulianDay(day) : QDate();
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}
