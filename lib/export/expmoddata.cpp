#include "export/expmoddata.h"

#include "base/rangelist.h"
#include "export/modulerow.h"
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/qc_record.h"
#include "records/rsn_record.h"

#include <QTextStream>

#include <algorithm>

namespace {

// The values of a record line without its prefix: only values followed by "|" count.
QStringList valuesOf(QStringView text)
{
    QStringList values;
    qsizetype start = 0;
    for (qsizetype bar = text.indexOf(QLatin1Char('|')); bar >= 0; bar = text.indexOf(QLatin1Char('|'), start)) {
        values.append(text.mid(start, bar - start).toString());
        start = bar + 1;
    }
    return values;
}

// The first 23 characters of a row key: subject, visit and plate.
QString recordKey(qint64 subject, int visit, int plate)
{
    return ModuleRow::keyOf(subject, visit, plate, 0).left(23);
}

bool isRecordOf(const Record *row, qint64 subject, int visit, int plate)
{
    return qint64(row->subjectId()) == subject && int(row->visitNumber()) == visit && int(row->plateNumber()) == plate;
}

} // namespace

ExpModData::ExpModData(QObject *parent)
    : QObject(parent)
{
}

ExpModData::~ExpModData()
{
    clear();
}

void ExpModData::setStudy(Study *study)
{
    m_study = study;
}

void ExpModData::clear()
{
    m_instances.clear();
    qDeleteAll(m_rows);
    m_rows.clear();
    m_moduleNumber = 0;
    m_module = nullptr;
    m_includeQueries = true;
    m_current.clear();
    m_error.clear();
    m_blockStart = 0;
    m_plateSearch = false;
}

int ExpModData::fieldCount() const
{
    return m_module ? int(m_module->fields().size()) : 0;
}

const QList<ModuleRef *> *ExpModData::instancesOn(int plate) const
{
    const auto found = m_instances.constFind(plate);
    return found == m_instances.constEnd() ? nullptr : &found.value();
}

bool ExpModData::prepareModule(int moduleNumber, bool includeQueries)
{
    clear();
    m_moduleNumber = moduleNumber;
    m_includeQueries = includeQueries;
    Study *study = m_study.data();
    if (!study) {
        m_error = tr("Study not set yet.");
        return false;
    }
    m_module = study->getModule(quint32(moduleNumber));
    if (!m_module) {
        m_error = tr("Module %1 does not exist.").arg(moduleNumber);
        return false;
    }
    const EdcUserPerm *permissions = study->permissions();
    for (const ModuleRef *use : m_module->getModuleRefs()) {
        Plate *plate = use->plate();
        if (!plate)
            continue;
        const int number = plate->number();
        if (!permissions || !permissions->hasPlate(number) || m_instances.contains(number))
            continue;
        QList<ModuleRef *> instances;
        for (ModuleRef *reference : plate->moduleRefs()) {
            if (reference->rootModule() && int(reference->rootModule()->getID()) == moduleNumber
                && !reference->fields().isEmpty())
                instances.append(reference);
        }
        if (!instances.isEmpty())
            m_instances.insert(number, instances);
    }
    return fieldCount() > 0 && !m_instances.isEmpty();
}

QList<int> ExpModData::platesToRequest(const QString &viewName) const
{
    QList<int> plates = m_instances.keys();
    if (!m_views || viewName.isEmpty())
        return plates;
    const ViewEntry *view = m_views->value(viewName);
    if (!view)
        return plates;
    const QString part = viewEntrySectionBeforeM(*view).trimmed();
    RangeList ranges;
    if (part.isEmpty() || part == QLatin1String("*") || !ranges.parse(part))
        return plates;
    const Study *study = m_study.data();
    const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    QList<int> narrowed;
    for (int plate : std::as_const(plates)) {
        if (ranges.contains(quint32(plate)) && permissions && permissions->hasPlate(plate))
            narrowed.append(plate);
    }
    return narrowed;
}

// One row per instance of the module on the plate, from a record's values.
QList<ModuleRow *> ExpModData::makeRows(int plate, const QStringList &values)
{
    QList<ModuleRow *> made;
    const QList<ModuleRef *> *instances = instancesOn(plate);
    if (!instances || !m_module)
        return made;
    const QList<Field *> moduleFields = m_module->fields();
    const int n = int(moduleFields.size());
    const qint64 subject = values.value(6).toLongLong();
    const int visit = values.value(5).toInt();
    for (ModuleRef *instance : *instances) {
        auto *row = new ModuleRow(n + 12);
        for (int i = 0; i <= 6; ++i) {
            row->setField(i, values.value(i));
            row->sources[i] = i;
        }
        row->setField(7, m_module->getName(false));
        row->setField(8, QString::number(m_moduleNumber));
        row->setField(9, QString::number(instance->instance()));
        for (Field *field : instance->fields()) {
            const int k = int(moduleFields.indexOf(field->parentField()));
            const int position = field->getNumber(true);
            if (position <= 4 || k < 0)
                continue;
            row->setField(10 + k, values.value(position));
            row->sources[10 + k] = position;
        }
        const int count = int(values.size());
        row->setField(n + 10, values.value(count - 2));
        row->sources[n + 10] = count - 2;
        row->setField(n + 11, values.value(count - 1));
        row->sources[n + 11] = count - 1;
        row->key = ModuleRow::keyOf(subject, visit, plate, instance->instance());
        made.append(row);
    }
    return made;
}

int ExpModData::readPlateData(int plate, QTextStream &stream)
{
    if (!instancesOn(plate) || fieldCount() == 0)
        return 0;
    m_plateSearch = true;
    m_blockStart = m_rows.size();
    m_current.clear();
    int made = 0;
    bool blockSorted = false;
    QString line;
    // The rows are built in one pass without giving events a turn: a handler that let the
    // event loop run here could see the rows cleared under it.
    while (stream.readLineInto(&line)) {
        if (line.isEmpty() || line.count(QLatin1Char('|')) < 7 || line.startsWith(QLatin1String("d|0"))
            || line.startsWith(QLatin1Char('0')))
            continue;
        if (line.at(0).isDigit())
            line.prepend(QLatin1String("d|"));
        if (line.startsWith(QLatin1String("d|"))) {
            m_current.clear();
            const QStringList values = valuesOf(QStringView(line).mid(2));
            if (values.value(4).toInt() != plate)
                continue;
            for (ModuleRow *row : makeRows(plate, values)) {
                m_rows.append(row);
                m_current.append(row);
                ++made;
            }
        } else if (m_includeQueries
                   && (line.startsWith(QLatin1String("q|")) || line.startsWith(QLatin1String("r|")))) {
            if (!blockSorted) {
                blockSorted = true;
                if (m_rows.size() - m_blockStart > 1)
                    sortRange(m_blockStart, m_rows.size());
            }
            if (line.at(0) == QLatin1Char('q'))
                attachQuery(line.mid(2), true);
            else
                attachReason(line.mid(2), true);
        }
    }
    m_plateSearch = false;
    return made;
}

template<typename Item>
void ExpModData::attach(const QString &line, bool search)
{
    auto *item = new Item(line);
    const qint64 subject = qint64(item->subjectId);
    const int visit = int(item->visit);
    const int plate = int(item->plate);
    auto owner = [&]() -> ModuleRow * {
        for (ModuleRow *row : std::as_const(m_current)) {
            if (isRecordOf(row, subject, visit, plate) && row->hasSource(item->field))
                return row;
        }
        return nullptr;
    };
    ModuleRow *row = owner();
    if (!row && search && findRows(subject, visit, plate, true))
        row = owner();
    if (!row) {
        delete item;
        return;
    }
    if constexpr (std::is_same_v<Item, QC_record>)
        row->addQuery(item);
    else
        row->addReason(item);
}

void ExpModData::attachQuery(const QString &line, bool search)
{
    attach<QC_record>(line, search);
}

void ExpModData::attachReason(const QString &line, bool search)
{
    attach<RSN_record>(line, search);
}

bool ExpModData::findRows(qint64 subject, int visit, int plate, bool sorted)
{
    m_current.clear();
    if (!sorted) {
        const QList<ModuleRef *> *instances = instancesOn(plate);
        const qsizetype wanted = instances ? instances->size() : 0;
        for (ModuleRow *row : std::as_const(m_rows)) {
            if (!isRecordOf(row, subject, visit, plate))
                continue;
            m_current.append(row);
            if (m_current.size() == wanted)
                break;
        }
        return !m_current.isEmpty();
    }
    const QString key = recordKey(subject, visit, plate);
    const auto begin = m_rows.begin() + (m_plateSearch ? m_blockStart : 0);
    auto it = std::lower_bound(begin, m_rows.end(), key,
                               [](const ModuleRow *row, const QString &k) { return QStringView(row->key).left(23) < k; });
    for (; it != m_rows.end() && QStringView((*it)->key).left(23) == key; ++it)
        m_current.append(*it);
    return !m_current.isEmpty();
}

int ExpModData::rowIndex(qint64 subject, int visit, int plate, int moduleNumber, int instance) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const ModuleRow *row = m_rows.at(i);
        if (isRecordOf(row, subject, visit, plate) && row->field(8).toInt() == moduleNumber
            && row->field(9).toInt() == instance)
            return int(i);
    }
    return -1;
}

void ExpModData::sortRows()
{
    if (m_rows.size() > 1)
        sortRange(0, m_rows.size());
}

// Keys are unique (subject, visit, plate and instance), so any sort gives the one order.
void ExpModData::sortRange(qsizetype from, qsizetype to)
{
    std::sort(m_rows.begin() + from, m_rows.begin() + to,
              [](const ModuleRow *a, const ModuleRow *b) { return a->key < b->key; });
}

void ExpModData::refill(ModuleRow *row, const QStringList &values) const
{
    row->clearQueries();
    row->clearReasons();
    qDeleteAll(row->imageIdSet());
    row->imageIdSet().clear();
    for (int i = 0; i < row->fieldCount(); ++i) {
        if (row->sources.value(i) >= 0)
            row->setField(i, values.value(row->sources.at(i)));
    }
}

// A record that is missed or gone: its rows keep their keys and module only.
void ExpModData::blank(ModuleRow *row)
{
    for (int i = 0; i < row->fieldCount(); ++i) {
        if (i < 3 || i > 9)
            row->setField(i, QString());
    }
    row->clearQueries();
    row->clearReasons();
    qDeleteAll(row->imageIdSet());
    row->imageIdSet().clear();
    row->inTaskSet = false;
    row->searchMatch = false;
}

bool ExpModData::updateRecordRows(qint64 subject, int visit, int plate, QTextStream &stream, int rowHint)
{
    const QList<ModuleRef *> *instances = instancesOn(plate);
    if (fieldCount() == 0 || !instances)
        return false;
    m_current.clear();
    if (rowHint >= 0 && rowHint < m_rows.size()) {
        ModuleRow *hinted = m_rows.at(rowHint);
        if (isRecordOf(hinted, subject, visit, plate) && instances->size() == 1)
            m_current.append(hinted);
        else
            findRows(subject, visit, plate, false);
    }
    bool sawData = false;
    QString line;
    while (stream.readLineInto(&line)) {
        if (line.count(QLatin1Char('|')) <= 6)
            continue;
        if (line.startsWith(QLatin1String("d|"))) {
            const QStringList values = valuesOf(QStringView(line).mid(2));
            if (values.value(6).toLongLong() != subject || values.value(5).toInt() != visit
                || values.value(4).toInt() != plate)
                continue;
            sawData = true;
            if (m_current.isEmpty()) {
                for (ModuleRow *row : makeRows(plate, values)) {
                    m_rows.append(row);
                    m_current.append(row);
                }
            } else {
                for (ModuleRow *row : std::as_const(m_current))
                    refill(row, values);
            }
            if (values.value(0).toInt() == 0) {
                for (ModuleRow *row : std::as_const(m_current))
                    blank(row);
            }
        } else if (line.startsWith(QLatin1String("i|"))) {
            const QStringList parts = line.split(QLatin1Char('|'));
            const QString image = parts.value(3);
            for (ModuleRow *row : std::as_const(m_current)) {
                if (!image.isEmpty() && !row->imageIdSet().contains(image))
                    row->imageIdSet().insert(image, new Record(line.mid(2)));
            }
        } else if (line.startsWith(QLatin1String("q|"))) {
            attachQuery(line.mid(2), false);
        } else if (line.startsWith(QLatin1String("r|"))) {
            attachReason(line.mid(2), false);
        }
    }
    if (!sawData) {
        for (ModuleRow *row : std::as_const(m_current))
            blank(row);
    }
    return true;
}

#include "moc_expmoddata.cpp"
