#include "model/visitmap.h"

#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/visitcycle.h"

#include <QFile>
#include <QTextStream>

namespace {

const QString kScreeningCycle = QStringLiteral("0|C|Screening Cycle|S|0|0|0");
const QString kScheduledCycleFrom = QStringLiteral("1|C|Scheduled Cycle|O|0|0|%1");
const QString kScheduledCycle = QStringLiteral("1|C|Scheduled Cycle|O|0|0|0");
const QString kEndCycle = QStringLiteral("2|C|End Cycle|E|0|0|0");

QString secondField(const QString &line)
{
    return line.section(QLatin1Char('|'), 1, 1);
}

} // namespace

VisitMap::VisitMap() = default;

VisitMap::~VisitMap()
{
    clear();
}

void VisitMap::setPermissions(EdcUserPerm *permissions)
{
    m_permissions = permissions;
}

void VisitMap::clear()
{
    qDeleteAll(*this);
    QList<VisitRecord *>::clear();
    m_firstVisits.clear();
    m_allVisits.clear();
    m_lookupEntries.clear();
    m_lookupVisitTexts.clear();
    m_lookupLabels.clear();
    qDeleteAll(m_cycles);
    m_cycles.clear();
    m_hasCycleLines = false;
}

VisitCycle *VisitMap::storeCycle(const QString &line)
{
    auto *cycle = new VisitCycle(line);
    auto held = m_cycles.constFind(cycle->number);
    if (held != m_cycles.constEnd()) {
        delete cycle;
        return held.value();
    }
    m_cycles.insert(cycle->number, cycle);
    return cycle;
}

void VisitMap::read(QTextStream &stream)
{
    int dataLines = 0;
    bool screeningPending = false;
    bool scheduledPending = false;
    VisitCycle *current = nullptr;
    QString raw;
    while (stream.readLineInto(&raw)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const bool cycleLine = secondField(line) == QLatin1String("C");
        if (++dataLines == 1 && !cycleLine) {
            m_hasCycleLines = false;
            screeningPending = true;
            scheduledPending = true;
        }
        if (cycleLine) {
            current = storeCycle(line);
            m_hasCycleLines = true;
            continue;
        }

        auto *record = new VisitRecord(m_permissions.data(), line);
        if (!record->valid) {
            delete record;
            continue;
        }
        append(record);

        if (!m_hasCycleLines) {
            const QString &type = record->type;
            if (type == QLatin1String("X")) {
                if (screeningPending) {
                    current = storeCycle(kScreeningCycle);
                    screeningPending = false;
                }
            } else if (type == QLatin1String("P") || type == QLatin1String("B")) {
                if (scheduledPending) {
                    current = storeCycle(kScheduledCycleFrom.arg(record->visitNumber));
                    scheduledPending = false;
                }
            } else if (type == QLatin1String("A")) {
                current = storeCycle(kEndCycle);
            } else if (scheduledPending) {
                current = storeCycle(kScheduledCycle);
                scheduledPending = false;
            }
        }

        record->cycleNumber = current ? current->number : 0;
        if (current && !current->visits.contains(record->visitNumber))
            current->visits.append(record->visitNumber);
        m_firstVisits.append(record->visitNumber);
        m_allVisits.append(record->visitNumber);
        if (record->hasVisitList || record->hasTildeRange)
            m_allVisits.append(record->visits.mid(1));

        const QString visitText = line.section(QLatin1Char('|'), 0, 0);
        const QString labelText = line.section(QLatin1Char('|'), 2, 2);
        m_lookupEntries.append(visitText + QStringLiteral(" - ") + labelText);
        m_lookupVisitTexts.append(visitText);
        m_lookupLabels.append(labelText);
    }
    dropEmptyCycles();
    normaliseCycleReference();
}

void VisitMap::dropEmptyCycles()
{
    for (auto it = m_cycles.begin(); it != m_cycles.end();) {
        if (it.value()->visits.isEmpty()) {
            delete it.value();
            it = m_cycles.erase(it);
        } else {
            ++it;
        }
    }
}

void VisitMap::normaliseCycleReference()
{
    VisitCycle *only = nullptr;
    int found = 0;
    for (VisitCycle *cycle : std::as_const(m_cycles)) {
        if (cycle->type != QLatin1String("S") && cycle->type != QLatin1String("E")) {
            only = cycle;
            ++found;
        }
    }
    if (found != 1)
        return;
    if (only->reference == QLatin1String("N")) {
        only->reference = QStringLiteral("S");
        return;
    }
    bool isNumber = false;
    const int visit = only->reference.toInt(&isNumber);
    if (isNumber && !m_allVisits.contains(visit))
        only->reference = QStringLiteral("S");
}

bool VisitMap::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream stream(&file);
    read(stream);
    return true;
}

VisitRecord *VisitMap::getVisit(int visit) const
{
    for (VisitRecord *record : *this) {
        if (record->visitNumber == visit || record->visits.contains(visit))
            return record;
    }
    return nullptr;
}

QString VisitMap::getVisitLabel(int visit) const
{
    const VisitRecord *record = getVisit(visit);
    return record ? record->getLabel(visit) : QString();
}

bool VisitMap::hasPlate(int visit, int plate) const
{
    const VisitRecord *record = getVisit(visit);
    return record && (record->isRequiredPlate(plate) || record->isOptionalPlate(plate) || record->isSinglePlate(plate));
}

bool VisitMap::isMissedVisitPlate(int visit, int plate) const
{
    const VisitRecord *record = getVisit(visit);
    return record && record->isSinglePlate(plate);
}

bool VisitMap::hasMissedVisitPlate(int visit) const
{
    const VisitRecord *record = getVisit(visit);
    return record && record->missedPlate > 0;
}

int VisitMap::firstVisitOfPlate(int plate) const
{
    for (const VisitRecord *record : *this) {
        if (record->isRequiredPlate(plate) || record->isOptionalPlate(plate) || record->isSinglePlate(plate))
            return record->visitNumber;
    }
    return -1;
}

QStringList VisitMap::visitLookupListForPlate(int plate) const
{
    QStringList list;
    for (const VisitRecord *record : *this) {
        if (record->isRequiredPlate(plate) || record->isOptionalPlate(plate) || record->isSinglePlate(plate))
            list.append(record->visitText + QStringLiteral(" - ") + record->getLabel(record->visitNumber));
    }
    return list;
}

int VisitMap::nextListedVisit(int visit) const
{
    const VisitRecord *record = getVisit(visit);
    if (!record || !record->hasVisitList)
        return visit;
    const qsizetype index = record->visits.indexOf(visit);
    if (index < 0 || index + 1 >= record->visits.size())
        return visit;
    return record->visits.at(index + 1);
}

bool VisitMap::hasTildeRanges() const
{
    for (const VisitRecord *record : *this) {
        if (record->hasTildeRange)
            return true;
    }
    return false;
}

QStringList VisitMap::getVisitLookupList(const QString &translate) const
{
    const EdcUserPerm *perm = m_permissions.data();
    const Study *study = perm ? perm->getStudy() : nullptr;
    if (translate.isEmpty() || !study)
        return m_lookupEntries;
    QStringList list;
    for (int i = 0; i < m_lookupVisitTexts.size(); ++i) {
        const QString label = study->translate(m_lookupLabels.at(i), QStringLiteral("VISIT"), QString());
        list.append(QStringLiteral("%1 - %2").arg(m_lookupVisitTexts.at(i).trimmed(), label.trimmed()));
    }
    return list;
}

EdcUserPerm *VisitMap::getPermissions() const
{
    return m_permissions.data();
}

#include "moc_visitmap.cpp"
