// The batch host's answers to the lookup, sequence and information built-ins.
#include "editcheck/batch/batchec.h"

#include "base/utf8prefix.h"
#include "batch/batchbase.h"
#include "batch/batchlog.h"
#include "model/field.h"
#include "model/lutdata.h"
#include "model/lutmap.h"
#include "model/moduleref.h"
#include "model/pagemap.h"
#include "model/plate.h"
#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "net/db.h"
#include "records/edcuserperm.h"
#include "records/record.h"

#include <memory>

namespace {

// Result buffers of the built-ins hold 16384 bytes with the terminator.
constexpr int kResultBytes = 16383;

QString joinPlates(const QList<int> &plates)
{
    QStringList numbers;
    numbers.reserve(plates.size());
    for (int plate : plates)
        numbers.append(QString::number(plate));
    return numbers.join(QLatin1Char(','));
}

} // namespace

QString BatchEC::lookupValue(const QString &table, const QString &key, const QString &fallback)
{
    if (m_openingStudy)
        return {};
    if (!m_study)
        return fallback;
    LutMap *tables = m_study->lutMap();
    LutData *lut = tables ? tables->getLut(table) : nullptr;
    QByteArray text;
    if (!lut && tables && m_job && m_job->loadLookupTable(table, &text)) {
        tables->loadLut(table, text);
        lut = tables->getLut(table);
    }
    QString value = lut ? lut->lookup(key) : QString();
    if (value.isEmpty())
        value = fallback;
    if (!lut)
        routeMessage(SystemMessage, tr("Error: lookup table '%1' not found.").arg(table));
    return QString::fromUtf8(utf8Prefix(value, kResultBytes));
}

QString BatchEC::nextSequence(quint64 subject, int plate)
{
    if (m_openingStudy || !m_study || !m_job)
        return {};
    const QString text = m_job->nextSequenceText(subject, plate);
    if (!text.isEmpty())
        return text;
    const QString error = m_job->errorText();
    if (!error.isEmpty())
        routeMessage(SystemMessage, tr("Error: ") + error);
    return {};
}

QString BatchEC::whoAmI() const
{
    const DB *db = m_study ? m_study->getDB() : nullptr;
    return db ? db->getUserName() : QString();
}

QString BatchEC::userInfo(const QString &key) const
{
    const DB *db = m_study ? m_study->getDB() : nullptr;
    if (!db || key.isEmpty())
        return {};
    if (key.compare(QLatin1String("UserName"), Qt::CaseInsensitive) == 0)
        return db->getUserName();
    if (key.compare(QLatin1String("FullName"), Qt::CaseInsensitive) == 0)
        return db->getUserFullName().isEmpty() ? db->getUserName() : db->getUserFullName();
    if (key.compare(QLatin1String("Email"), Qt::CaseInsensitive) == 0)
        return db->getUserEmail();
    return {};
}

QString BatchEC::userRole(quint64 subject, int visit, int plate) const
{
    const EdcUserPerm *permissions = m_study ? m_study->permissions() : nullptr;
    if (!permissions)
        return {};
    if (m_openingStudy)
        return permissions->roleNames().join(QLatin1Char('|'));
    return permissions->roleNameFor(subject, visit, plate);
}

int BatchEC::siteOfSubject(quint64 subject) const
{
    if (m_openingStudy || !m_study || !m_study->siteList())
        return 0;
    return m_study->siteList()->getSiteForSubject(subject);
}

QString BatchEC::siteInfo(quint64 subject, int item) const
{
    const SiteList *sites = m_study ? m_study->siteList() : nullptr;
    const SiteRecord *site = sites ? sites->getSite(sites->getSiteForSubject(subject)) : nullptr;
    return site ? site->getPropertyText(item) : QString();
}

QString BatchEC::siteProtocol(quint64 subject, const QString &date) const
{
    const SiteList *sites = m_study ? m_study->siteList() : nullptr;
    const SiteRecord *site = sites ? sites->getSite(sites->getSiteForSubject(subject)) : nullptr;
    return site ? site->protocolAt(date) : QString();
}

RecordKeyMap *BatchEC::recordKeys()
{
    // Keys read for another study must never answer for this one.
    if (m_recordKeys.study() != m_study.data()) {
        forgetRecordKeys();
        m_recordKeys.setStudy(m_study);
    }
    return &m_recordKeys;
}

void BatchEC::forgetRecordKeys()
{
    m_recordKeys.clear();
    m_visitKeysAsked.clear();
}

QString BatchEC::visitInfo(quint64 subject, int visit, int item)
{
    const VisitMap *visits = m_study ? m_study->visitMap() : nullptr;
    const VisitRecord *record = visits ? visits->getVisit(visit) : nullptr;
    if (!record)
        return {};
    switch (item) {
    case 1: {
        // The keys of one image may already be cached, but the date plate's
        // date wins over theirs: the whole visit is read, once.
        RecordKeyMap *keys = recordKeys();
        const QPair<quint64, int> asked(subject, visit);
        if (m_job && !m_visitKeysAsked.contains(asked)) {
            m_visitKeysAsked.insert(asked);
            keys->read(m_job->visitKeysInfo(subject, visit));
        }
        return keys->visitDateText(qint64(subject), visit);
    }
    case 2: return record->type;
    case 3: return m_study->pageMap() ? m_study->pageMap()->getLabelForVisit(visit) : QString();
    case 4: return record->getLabel(visit);
    case 5: return QString::number(record->dueDays);
    case 6: return QString::number(record->overdueDays);
    case 7: return joinPlates(record->requiredPlates);
    case 8: return joinPlates(record->optionalPlates);
    case 9: return joinPlates(record->orderPlates);
    case 10: return QString::number(record->missedPlate);
    default: return {};
    }
}

QString BatchEC::pageInfo(quint64 subject, int visit, int plateNumber, int item)
{
    if (m_openingStudy || !m_study || item != 0 || plateNumber == 0)
        return {};
    Plate *plate = m_study->getPlate(plateNumber);
    PageMap *pages = m_study->pageMap();
    if (!plate || !pages)
        return {};
    std::unique_ptr<Record> record;
    int labelField = 0;
    if (pages->getLabelField(plateNumber, visit, labelField) && m_job)
        record.reset(m_job->fetchRecord(subject, visit, plateNumber));
    // Blinded values reach the label only for a user who may see them.
    const EdcUserPerm *permissions = m_study->permissions();
    const bool showBlinded = permissions && permissions->canSeeBlinded(subject, visit, plateNumber);
    return pages->getPageLabel(plate, visit, QString(), record.get(), showBlinded, qint64(subject));
}

QString BatchEC::plateInfo(int plateNumber, int property) const
{
    const Plate *plate = m_study ? m_study->getPlate(plateNumber) : nullptr;
    return plate ? plate->getPropertyText(property) : QString();
}

QString BatchEC::moduleInfo(int plateNumber, int fieldNumber, int item) const
{
    Plate *plate = m_study ? m_study->getPlate(plateNumber) : nullptr;
    const Field *field = plate ? plate->getField(fieldNumber) : nullptr;
    const ModuleRef *reference = field ? field->moduleRef() : nullptr;
    return reference ? reference->getPropertyText(item) : QString();
}

QString BatchEC::studyInfo(int item) const
{
    return m_study ? m_study->getPropertyText(item) : QString();
}

QString BatchEC::fieldInfo(int plateNumber, int fieldNumber, int property, int code) const
{
    Plate *plate = m_study ? m_study->getPlate(plateNumber) : nullptr;
    const Field *field = plate ? plate->getField(fieldNumber) : nullptr;
    return field ? field->getPropertyText(property, code) : QString();
}

QString BatchEC::imageInfo(quint64 subject, int visit, int plate, const QString &imageId, int item)
{
    if (!m_study || plate == 0)
        return {};
    RecordKeyMap *keys = recordKeys();
    const qint64 key = qint64(subject);
    if (!keys->find(key, visit, plate)) {
        keys->read(m_job ? m_job->keysInfo(subject, visit, plate) : QByteArray());
        // Filed even when the server sent nothing for it, so it is asked only once.
        keys->findOrCreate(key, visit, plate);
    }
    const RecordEntry *entry = keys->find(key, visit, plate);
    const RecordKeyItem *image = imageId.isEmpty() ? entry->primaryImage() : entry->image(imageId);
    if (!image)
        return {};
    switch (item) {
    case 0: return image->arrival;
    case 1: return image->firstArrival;
    case 2: return image->lastArrival;
    case 3: return image->format;
    case 4: return image->sender;
    case 5: return image->pages > 0 ? QString::number(image->pages) : QString();
    default: return {};
    }
}

// The study's alias map as loaded answers; a batch run asks the server only
// through its job.
QString BatchEC::aliasOfSubject(quint64 subject) const
{
    return m_study ? m_study->lookupSubjectAlias(subject, false) : QString();
}

quint64 BatchEC::subjectIdOfAlias(const QString &alias) const
{
    return m_study ? m_study->lookupSubjectId(alias, false) : 0;
}
