// The export engine's job preparation: layouts, column resolution, the expression and
// the cross-plate criteria; and the event list of an ODM export.
#include "export/exportengine.h"

#include "base/rangelist.h"
#include "export/exportsession.h"
#include "export/expinfoext.h"
#include "export/modeval.h"
#include "export/modfield.h"
#include "export/modreffieldmap.h"
#include "export/plteval.h"
#include "records/pltfield.h"
#include "records/pltfieldmap.h"
#include "export/pltmodrefmap.h"
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "model/visitrecord.h"
#include "net/db.h"
#include "records/edcuserperm.h"
#include "records/fielddata.h"

#include <QMultiMap>

// ---- module jobs --------------------------------------------------------------------------

bool ExportEngine::prepareModuleJob(ExpInfoExt *job)
{
    m_moduleMode = true;
    m_job = job;
    m_jobModule = job->moduleNumber;
    Study *study = m_study.data();
    job->setStudy(study);
    const bool wasPrepared = m_prepared;
    if (!collectModulePlates(job->moduleNumber)) {
        m_prepared = true;
        return false;
    }
    job->module = m_module;
    job->moduleFields = std::make_unique<ModField>(study);
    job->moduleFields->build(job->moduleNumber);
    if (!job->expandNF(job->moduleFields->columnCount())) {
        m_errorText = job->errorText;
        m_prepared = true;
        return false;
    }
    if (!resolveModuleColumns()) {
        m_prepared = true;
        return false;
    }
    if (job->joinMode) {
        for (const auto &column : job->columnItems) {
            QString text = column->text;
            if (job->descriptionHeaders && !column->title.isEmpty())
                text = column->title;
            if (job->descriptionHeaders && column->variable && study)
                text = study->getPropTagDescription(text);
            job->rows.addColumn(text);
        }
    }
    job->moduleInstances = std::make_unique<PltModRefMap>(study);
    for (int plateNumber : modulePlateNumbers()) {
        Plate *plate = study->getPlate(plateNumber);
        auto *instances = new ModRefFieldMap(study);
        for (ModuleRef *instance : *moduleRefsOfPlate(plateNumber)) {
            auto *layout = new ModField(study);
            layout->buildInstance(plate, job->moduleNumber, instance);
            instances->addInstance(layout->instanceNumber(), layout);
            if (instances->value(layout->instanceNumber()) != layout)
                delete layout; // a second instance of that number

        }
        job->moduleInstances->addPlate(plateNumber, instances);
        if (job->moduleInstances->value(plateNumber) != instances)
            delete instances;
    }
    job->moduleEval = std::make_unique<ModEval>(study);
    job->moduleEval->setColumns(job->moduleFields.get());
    job->moduleEval->setPlateMap(job->moduleInstances.get());
    if (!job->expressionText.isEmpty() && !job->moduleEval->setExpression(job->expressionText)) {
        Module *module = m_module.data();
        m_errorText = tr("%1 in module %2").arg(job->moduleEval->message(), module ? module->getName(false) : QString());
        m_prepared = wasPrepared;
        return false;
    }
    const bool applied = applyCriteria();
    m_prepared = true;
    return applied;
}

bool ExportEngine::collectModulePlates(int moduleId)
{
    m_jobModule = moduleId;
    Study *study = m_study.data();
    Module *module = study ? study->getModule(quint32(moduleId)) : nullptr;
    m_module = module;
    if (!module) {
        m_errorText = tr("Module '%1' does not exist.").arg(moduleId);
        return false;
    }
    if (module->fields().isEmpty() || module->getModuleRefs().isEmpty()) {
        m_errorText.clear();
        return false;
    }
    const EdcUserPerm *permissions = study->permissions();
    QList<ModuleRef *> references = module->getModuleRefs();
    std::sort(references.begin(), references.end(), [](const ModuleRef *a, const ModuleRef *b) {
        return a->plate()->number() < b->plate()->number()
            || (a->plate()->number() == b->plate()->number() && a->number() < b->number());
    });
    for (ModuleRef *reference : references) {
        Plate *plate = reference->plate();
        const int p = plate ? plate->number() : 0;
        if (!plate || (p <= 501 && permissions && !permissions->hasPlate(p)) || m_job->modulePlates.contains(p))
            continue;
        QList<ModuleRef *> onPlate;
        for (ModuleRef *candidate : plate->moduleRefs()) {
            if (candidate->rootModule() == module && !candidate->getFields(true).isEmpty())
                onPlate.append(candidate);
        }
        if (!onPlate.isEmpty())
            m_job->modulePlates.insert(p, onPlate);
    }
    if (m_job->modulePlates.isEmpty()) {
        m_errorText.clear();
        return false;
    }
    return true;
}

// ---- plate jobs ---------------------------------------------------------------------------

bool ExportEngine::preparePlateJob(ExpInfoExt *job)
{
    m_moduleMode = false;
    m_job = job;
    m_jobPlate = job->plateNumber;
    job->setStudy(m_study.data());
    if (!preparePlateEvaluation(job->plateNumber))
        return false;
    if (!job->expandNF(job->plateFields->columnCount())) {
        m_errorText = job->errorText;
        return false;
    }
    return resolvePlateColumns();
}

bool ExportEngine::preparePlateEvaluation(int plate)
{
    Study *study = m_study.data();
    if (!m_plateColumnMap)
        m_plateColumnMap = std::make_unique<PltFieldMap>(study);
    if (!m_plateColumnMap->field(plate)) {
        auto *layout = new PltField(plate);
        m_plateColumnMap->add(layout);
        if (m_plateColumnMap->field(plate) != layout)
            delete layout;
    }
    PltField *layout = m_plateColumnMap->field(plate);
    m_job->plateFields = layout;
    m_job->plateEval = std::make_unique<PltEval>(study);
    if (layout) {
        m_job->plateEval->setColumns(layout);
        if (!m_job->expressionText.isEmpty() && !m_job->plateEval->setExpression(m_job->expressionText)) {
            m_errorText = tr("%1 in plate %2").arg(m_job->plateEval->message()).arg(plate);
            return false;
        }
        if (!applyCriteria())
            return false;
    }
    m_prepared = true;
    return layout != nullptr;
}

// ---- column resolution ------------------------------------------------------------------------

bool ExportEngine::resolveModuleColumns()
{
    return resolveColumns(true);
}

bool ExportEngine::resolvePlateColumns()
{
    return resolveColumns(false);
}

namespace {

int widthOfField(const FieldData *column, int width)
{
    if (!column->field)
        return qMax(width, column->storeWidth);
    return qMax(qMax(width, int(column->field->getStore())), int(column->field->getFormat().size()));
}

} // namespace

bool ExportEngine::resolveColumns(bool moduleJob)
{
    ExpInfoExt *job = m_job;
    const ModField *moduleLayout = job ? job->moduleFields.get() : nullptr;
    const PltField *plateLayout = job ? job->plateFields : nullptr;
    if (!job || (moduleJob ? !moduleLayout : !plateLayout))
        return false;
    const int n = moduleJob ? moduleLayout->columnCount() : plateLayout->columnCount();
    auto columnAt = [&](int i) { return moduleJob ? moduleLayout->column(i) : plateLayout->column(i); };
    auto indexOf = [&](const QString &text, bool byAlias) {
        return moduleJob ? moduleLayout->indexOf(text, byAlias) : plateLayout->indexOf(text, byAlias);
    };
    auto label = [&](const FieldData *c, bool byName) { return moduleJob || byName ? c->name : c->alias; };

    if (job->allFields && job->columnItems.empty()) {
        for (int i = 0; i < n; ++i) {
            const FieldData *c = columnAt(i);
            auto spec = std::make_unique<ColumnSpec>();
            spec->byName = job->columnsByName;
            spec->text = label(c, job->columnsByName);
            spec->title = c->description;
            spec->fieldIndex = i;
            if (!c->field)
                spec->width = qMax(spec->width, int(label(c, job->columnsByName).size()));
            switch (c->type) {
            case FieldData::DateType:
                spec->dateCalendar = job->calendarDates;
                spec->dateJulian = job->julianDates;
                break;
            case FieldData::ChoiceType:
            case FieldData::CheckType:
                spec->decode = job->decodeCodes;
                spec->decodeSubLabel = job->subLabels;
                break;
            case FieldData::NumberType:
            case FieldData::VasType:
                break;
            default:
                if (c->field)
                    spec->width = widthOfField(c, spec->width);
                break;
            }
            job->columnItems.push_back(std::move(spec));
        }
        return true;
    }

    std::vector<ColumnSpec *> working;
    for (const auto &spec : job->columnItems)
        working.push_back(spec.get());
    for (auto &[group, list] : job->columnGroups) {
        for (const auto &spec : list)
            working.push_back(spec.get());
    }
    for (ColumnSpec *spec : working) {
        if (!spec->literal.isEmpty()) {
            const QString header = job->nextHeaderName();
            spec->text = !header.isEmpty() ? header : spec->literal == QLatin1String("_ZT_EMPTY_") ? QString()
                                                                                                    : spec->literal;
            continue;
        }
        if (spec->group >= 0) {
            const QString header = job->nextHeaderName();
            if (!header.isEmpty()) {
                spec->text = header;
                continue;
            }
        }
        if (spec->variable) {
            if (!spec->dateCalendar && !spec->dateJulian && !spec->dateAsStored) {
                spec->dateCalendar = job->calendarDates;
                spec->dateJulian = job->julianDates;
            }
            if (spec->propertyField.isEmpty())
                continue;
            bool isNumber = false;
            const int k = spec->propertyField.toInt(&isNumber);
            int index = -1;
            if (isNumber && k >= 1 && k <= n) {
                index = k - 1;
                if (const FieldData *c = columnAt(index)) {
                    const qsizetype dot = spec->text.indexOf(QLatin1Char('.'));
                    spec->propertyField = label(c, spec->byName);
                    spec->text = spec->propertyField + QLatin1Char('.') + spec->text.mid(dot + 1);
                }
            } else if (moduleJob) {
                index = indexOf(spec->propertyField, false);
                if (index < 0)
                    index = indexOf(spec->propertyField, true);
            } else {
                index = indexOf(spec->propertyField, true);
                if (index < 0)
                    index = indexOf(spec->propertyField, false);
            }
            if (index < 0) {
                m_errorText = tr("Field %1 specified in %2 does not exist.").arg(spec->propertyField, spec->text);
                return false;
            }
            spec->fieldIndex = index;
            continue;
        }
        QString optionLabel;
        const FieldData *c = nullptr;
        if (spec->fieldIndex < 0) {
            const bool byName = spec->byName;
            spec->fieldIndex = indexOf(spec->text, !byName && !moduleJob);
            if (spec->fieldIndex < 0 && moduleJob)
                spec->fieldIndex = indexOf(spec->text, !byName);
            if (spec->fieldIndex < 0) {
                m_errorText = tr("Field %1 '%2' does not exist.").arg(byName ? tr("name") : tr("alias"), spec->text);
                return false;
            }
            c = columnAt(spec->fieldIndex);
            spec->title = c->description;
            if (spec->pieceIndex >= 0 || spec->subStart >= 0) {
                const QString header = job->nextHeaderName();
                if (!header.isEmpty())
                    spec->text = header;
            }
            optionLabel = byName ? QStringLiteral("-Fname") : QStringLiteral("-Falias");
        } else {
            if (spec->fieldIndex >= n) {
                m_errorText = tr("Field number '%1' does not exist.").arg(spec->fieldIndex + 1);
                return false;
            }
            c = columnAt(spec->fieldIndex);
            spec->title = c->description;
            spec->text = label(c, spec->byName);
            if (spec->pieceIndex >= 0 || spec->subStart >= 0) {
                const QString header = job->nextHeaderName();
                if (!header.isEmpty())
                    spec->text = header;
            }
            optionLabel = QStringLiteral("-Fnum");
        }
        spec->width = c->field ? widthOfField(c, spec->width) : qMax(spec->width, int(c->name.size()));
        const QString invalid = tr("Invalid '%1' specification.").arg(optionLabel);
        switch (c->type) {
        case FieldData::NumberType:
        case FieldData::VasType:
        case FieldData::ChoiceType:
        case FieldData::CheckType:
            if (!spec->decode) {
                spec->decode = job->decodeCodes;
                spec->decodeSubLabel = job->subLabels;
            }
            if (spec->pieceIndex >= 0 || spec->dateCalendar || spec->dateJulian) {
                m_errorText = invalid;
                return false;
            }
            break;
        case FieldData::DateType:
            if (!spec->dateCalendar && !spec->dateJulian && !spec->dateAsStored) {
                spec->dateCalendar = job->calendarDates;
                spec->dateJulian = job->julianDates;
            }
            if (spec->pieceIndex >= 0 || spec->decode) {
                m_errorText = invalid;
                return false;
            }
            break;
        default:
            if (spec->decode || spec->dateCalendar || spec->dateJulian) {
                m_errorText = invalid;
                return false;
            }
            break;
        }
    }
    return true;
}

// ---- cross-plate criteria -------------------------------------------------------------------

QString ExportEngine::parseCriterion(const QString &criterion, Criterion *parsed)
{
    Study *study = m_study.data();
    const qsizetype colon = criterion.indexOf(QLatin1Char(':'));
    const QString plateText = (colon >= 0 ? criterion.left(colon) : criterion).trimmed();
    bool ok = false;
    const int plate = plateText.toInt(&ok, 10);
    if (!ok || !study || !study->getPlate(plate))
        return tr("Criterion '%1': invalid plate %2").arg(criterion, plateText);
    if (!m_plateColumnMap)
        m_plateColumnMap = std::make_unique<PltFieldMap>(study);
    if (!m_plateColumnMap->field(plate))
        m_plateColumnMap->add(new PltField(plate));
    const PltField *layout = m_plateColumnMap->field(plate);
    const QString rest = criterion.mid(colon + 1).trimmed();
    const qsizetype close = rest.indexOf(QLatin1Char(')'));
    if (colon < 0 || !rest.startsWith(QLatin1String("$(")) || close < 0)
        return tr("Criterion '%1': invalid operator").arg(criterion);
    const QString name = rest.mid(2, close - 2).trimmed();
    const QString operatorPart = rest.mid(close + 1).trimmed();
    int index = layout->indexOf(name, false);
    if (index < 0)
        index = layout->indexOf(name, true);
    if (index < 0)
        return tr("Plate %1: field '%2' not found").arg(plate).arg(name);
    const FieldData *column = layout->column(index);
    if (!column->field)
        return tr("Criterion '%1': '%2' is not user data field").arg(criterion, name);
    struct Operator
    {
        const char *text;
        int code;
    };
    static const Operator operators[] = {{"<=", 1}, {"<", 0}, {"==", 2}, {">=", 3}, {">", 4}, {"!=", 5}};
    for (const Operator &op : operators) {
        if (!operatorPart.startsWith(QLatin1String(op.text)))
            continue;
        QString value = operatorPart.mid(int(qstrlen(op.text))).trimmed();
        if (value.startsWith(QLatin1Char('"')))
            value.remove(0, 1);
        if (value.endsWith(QLatin1Char('"')))
            value.chop(1);
        *parsed = Criterion{plate, int(column->field->getId()), op.code, value};
        return QString();
    }
    return tr("Criterion '%1': invalid operator").arg(criterion);
}

bool ExportEngine::applyCriteria()
{
    if (m_prepared || !m_job || m_job->criteriaText.isEmpty())
        return true;
    for (const QString &part : m_job->criteriaText.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString criterion = part.trimmed();
        if (criterion.isEmpty())
            continue;
        Criterion parsed;
        const QString error = parseCriterion(criterion, &parsed);
        if (!error.isEmpty()) {
            m_errorText = error;
            return false;
        }
        m_criteria.append(parsed);
    }
    for (const Criterion &c : std::as_const(m_criteria)) {
        if (!requestCriterionSubjects(c.plate, c.fieldId, c.opcode, c.value))
            return false;
    }
    const int count = numberRangeListCount(m_criteriaSubjects, true);
    m_job->criteriaSubjectCount = count;
    if (ExportInfo *run = m_job->source.data())
        run->criteriaSubjectCount = count;
    return true;
}

bool ExportEngine::requestCriterionSubjects(int plate, int fieldId, int opcode, const QString &value)
{
    m_subjectReply.clear();
    if (!connected()) {
        m_errorText = tr("Not connected");
        return false;
    }
    const int id = m_session->connection()->getSubjectsByField(this, quint32(plate), quint32(fieldId), QString(),
                                                             QString(), QString(), opcode, value);
    if (!waitFor(id))
        return false;
    NumberRange head;
    const QByteArray text = m_subjectReply.trimmed().toLatin1();
    if (parseNumberRangeList(&head, text.constData()) != 0) {
        freeNumberRangeList(head.next);
        m_errorText = tr("Criteria: unable to retrieve subjects");
        return false;
    }
    NumberRange *received = head.next;
    const bool first = m_criteriaSubjects == nullptr && !m_haveCriteriaSubjects;
    if (first) {
        m_criteriaSubjects = received;
    } else {
        NumberRange *combined = m_job && m_job->criteriaMode == 1
            ? uniteNumberRangeLists(m_criteriaSubjects, received)
            : intersectNumberRangeLists(m_criteriaSubjects, received);
        freeNumberRangeList(m_criteriaSubjects);
        freeNumberRangeList(received);
        m_criteriaSubjects = combined;
    }
    m_haveCriteriaSubjects = true;
    return true;
}

// ---- the event list of an ODM export ----------------------------------------------------------

bool ExportEngine::expandEventList(const QString &text, QString &result)
{
    result.clear();
    Study *study = m_study.data();
    if (!study) {
        m_errorText = tr("study not open yet.");
        return false;
    }
    const QString lower = text.toLower();
    if (text.isEmpty() || lower == QLatin1String("all") || lower.contains(QLatin1String("all:all")))
        return true;
    const EdcUserPerm *permissions = study->permissions();
    const VisitMap *visits = study->visitMap();
    QMultiMap<int, int> pairs;
    auto add = [&pairs](int visit, int plate) { pairs.insert(visit, plate); };
    for (const QString &part : text.split(QLatin1Char(' '))) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        const QString platePart = (colon >= 0 ? part.left(colon) : part).trimmed();
        const QString visitPart = colon >= 0 ? part.mid(colon + 1).trimmed() : QString();
        const bool allPlates = platePart.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
        const bool allVisits = visitPart.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
        RangeList visitRanges;
        RangeList plateRanges;
        if (!allVisits && !visitRanges.parse(visitPart)) {
            m_errorText = tr("invalid visits specified.");
            return false;
        }
        if (!allPlates && !plateRanges.parse(platePart)) {
            m_errorText = tr("invalid plates specified.");
            return false;
        }
        if (!permissions || !visits)
            continue;
        auto forVisits = [&](bool anyPlate) {
            for (const auto &range : visitRanges.ranges()) {
                for (quint64 v = range.low; v <= range.high && v <= 65535; ++v) {
                    const VisitRecord *entry = visits->getVisit(int(v));
                    if (!permissions->hasVisit(int(v)) || !entry)
                        continue;
                    for (int p : entry->allPlates()) {
                        if ((anyPlate || plateRanges.contains(quint32(p))) && permissions->hasVisitAndPlate(int(v), p))
                            add(int(v), p);
                    }
                }
            }
        };
        if (!allPlates && !allVisits) {
            forVisits(false);
        } else if (!allPlates) {
            for (const auto &range : plateRanges.ranges()) {
                for (quint64 p = range.low; p <= range.high && p <= 511; ++p) {
                    if (!permissions->hasPlate(int(p)))
                        continue;
                    for (int v : visits->allVisits()) {
                        if (visits->hasPlate(v, int(p)) && permissions->hasVisitAndPlate(v, int(p)))
                            add(v, int(p));
                    }
                }
            }
        } else if (!allVisits) {
            forVisits(true);
        }
    }
    QStringList items;
    for (int visit : pairs.uniqueKeys()) {
        for (int plate : pairs.values(visit))
            items << QStringLiteral("%1:%2").arg(visit).arg(plate);
    }
    result = items.join(QLatin1Char(','));
    return true;
}
