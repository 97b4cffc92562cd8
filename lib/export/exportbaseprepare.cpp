// Preparing a saved view for its plate or module: permissions, column sets, the
// expression, the criteria and where the key columns sit.
#include "export/exportbase.h"

#include "export/modeval.h"
#include "export/modfield.h"
#include "export/plteval.h"
#include "export/pltmodrefmap.h"
#include "model/field.h"
#include "model/module.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/fielddata.h"
#include "records/pltfield.h"
#include "records/pltfieldmap.h"
#include "reports/custbase.h"

namespace {

constexpr int kLastDataPlate = 500;

// Key positions in a plate's column set.
constexpr int kPlatePosition = 4;
constexpr int kVisitPosition = 5;
constexpr int kSubjectPosition = 6;
constexpr int kQueriedFieldPosition = 7;
constexpr int kQuerySitePosition = 8;
constexpr int kQueryPosition14 = 14;

} // namespace

// ---- plate views ----------------------------------------------------------------------------

bool ExportBase::checkPlate(int plate)
{
    Study *owner = study.data();
    const EdcUserPerm *permissions = owner ? owner->permissions() : nullptr;
    // The query and reason listings above the data plates are open to every user.
    if (plate >= 1 && plate <= kLastDataPlate && permissions && !permissions->hasPlate(plate))
        return fail(tr("Plate '%1': no permission.").arg(plate));
    plateColumns = columnMap()->fieldOrAdd(plate);
    plateEval = std::make_unique<PltEval>(owner);
    plateEval->setColumns(plateColumns);
    const QString expression = exportInfo ? exportInfo->expressionText : QString();
    if (!expression.isEmpty() && !plateEval->setExpression(expression))
        return fail(plateEval->message());
    if (!parseCriteria())
        return false;
    return plateColumns != nullptr;
}

bool ExportBase::preparePlateView()
{
    if (!exportInfo)
        return fail(tr("Export info not initialized"));
    isModuleView = false;
    viewType = exportInfo->plateNumber;
    if (!checkPlate(viewType))
        return false;
    if (!exportInfo->expandNF(plateColumns->columnCount()))
        return fail(exportInfo->errorText);
    if (!resolvePlateColumns())
        return false;
    findKeyColumns(false);
    return true;
}

// ---- module views ----------------------------------------------------------------------------

bool ExportBase::setModule(int number)
{
    moduleId = number;
    Study *owner = study.data();
    Module *root = owner ? owner->getModule(quint32(number)) : nullptr;
    module = root;
    if (!root)
        return fail(tr("Module '%1' does not exist.").arg(number));
    if (root->fields().isEmpty())
        return fail(tr("Module '%1': no fields defined.").arg(number));
    if (root->getModuleRefs().isEmpty())
        return fail(tr("Module '%1': not defined in any plate.").arg(number));
    PltModRefMap::collectModulePlates(owner, root, modulePlates);
    if (modulePlates.isEmpty())
        return fail(tr("Module '%1': no permission.").arg(number));
    return true;
}

bool ExportBase::prepareModuleView()
{
    if (!exportInfo)
        return fail(tr("Export info not initialized"));
    isModuleView = true;
    if (exportInfo->moduleNumber <= 0)
        return fail(tr("Module not specified in view definition"));
    if (!setModule(exportInfo->moduleNumber))
        return false;
    Study *owner = study.data();
    moduleColumns = std::make_unique<ModField>(owner);
    moduleColumns->build(moduleId);
    if (!exportInfo->expandNF(moduleColumns->columnCount()))
        return fail(exportInfo->errorText);
    if (!resolveModuleColumns())
        return false;

    if (!instanceColumnMap)
        instanceColumnMap = std::make_unique<PltModRefMap>(owner);
    const QList<int> plates =
        viewType == CustomView && customListing ? customListing->dataPlates() : modulePlates.keys();
    for (int plate : plates) {
        const QList<ModuleRef *> *references = moduleRefsOfPlate(plate);
        instanceColumnMap->addModulePlate(owner ? owner->getPlate(plate) : nullptr, moduleId,
                                          references ? *references : QList<ModuleRef *>());
    }
    moduleEval = std::make_unique<ModEval>(owner);
    moduleEval->setColumns(moduleColumns.get());
    moduleEval->setPlateMap(instanceColumnMap.get());
    if (!exportInfo->expressionText.isEmpty() && !moduleEval->setExpression(exportInfo->expressionText))
        return fail(moduleEval->message());
    if (!parseCriteria())
        return false;
    findKeyColumns(true);
    linkListingPlates();
    return true;
}

// ---- custom listings ----------------------------------------------------------------------------

bool ExportBase::prepareCustomView()
{
    const bool parsed = parseCriteria();
    linkListingPlates();
    return parsed;
}

void ExportBase::linkListingPlates()
{
    if (!customListing)
        return;
    customListing->viewPlates = viewType == CustomView ? customListing->dataPlates() : modulePlates.keys();
    customListing->sortedPlatesCache.clear();
}

// ---- key columns ----------------------------------------------------------------------------------

void ExportBase::findKeyColumns(bool moduleView)
{
    const ExportInfo::ColumnList *columns = outputColumns();
    if (!columns)
        return;
    Study *owner = study.data();
    const bool aliases = owner && owner->usesSubjectAlias();
    const bool queryView = !moduleView && viewType == QueryView;
    const bool queryOrReason = !moduleView && (viewType == QueryView || viewType == ReasonView);
    for (int i = 0; i < int(columns->size()); ++i) {
        const ColumnSpec &column = *columns->at(size_t(i));
        const QString position = QString::number(i);
        const QString tag = column.variable ? column.variableName : QString();
        if (tag == QLatin1String("ZTSITE_ID")) {
            siteColumn = position;
            siteMissing = false;
        } else if (tag == QLatin1String("ZTSUBJECT_ID")) {
            subjectColumn = subjectColumnCopy = position;
            subjectMissing = false;
        } else if (tag == QLatin1String("ZTSUBJECT_ALIAS")) {
            if (aliasColumn.isEmpty())
                aliasColumn = position;
        } else {
            switch (column.fieldIndex) {
            case kPlatePosition:
                plateColumn = position;
                plateMissing = false;
                break;
            case kVisitPosition:
                visitColumn = position;
                visitMissing = false;
                break;
            case kSubjectPosition:
                if (!aliases && subjectColumn.isEmpty())
                    subjectColumn = subjectColumnCopy = position;
                else if (aliases && aliasColumn.isEmpty())
                    aliasColumn = position;
                if (!aliases)
                    subjectMissing = false;
                break;
            case kQueriedFieldPosition:
                if (queryOrReason) {
                    queriedFieldColumn = position;
                    queriedFieldMissing = false;
                }
                break;
            case kQuerySitePosition:
                if (queryView) {
                    siteColumn = position;
                    siteMissing = false;
                }
                break;
            case kQueryPosition14:
                if (queryView && !column.decode) {
                    queryColumn14 = position;
                    queryColumn14Missing = false;
                }
                break;
            default:
                break;
            }
        }
    }
}

// ---- criteria ---------------------------------------------------------------------------------------

bool ExportBase::parseCriteria()
{
    if (!exportInfo || exportInfo->criteriaText.isEmpty())
        return true;
    bool modeTaken = false;
    for (const QString &piece : exportInfo->criteriaText.split(QStringLiteral("ZT_CRITERIA="), Qt::SkipEmptyParts)) {
        const QStringList parts = piece.split(QLatin1Char('|'));
        if (parts.size() < 8)
            continue;
        if (!modeTaken && !parts.at(0).isEmpty()) {
            modeTaken = true;
            exportInfo->criteriaMode = parts.at(0) == QLatin1String("ANY") ? 1 : 0;
        }
        const int plate = parts.at(1).toInt();
        const int fieldNumber = parts.at(5).toInt();
        const int op = parts.at(6).toInt();
        if (uint(op) > 5)
            return fail(tr("Criterion: invalid operator %1").arg(parts.at(6)));
        Study *owner = study.data();
        if (!owner || !owner->getPlate(plate))
            return fail(tr("Criterion: invalid plate %1").arg(parts.at(1)));
        const PltField *columns = columnMap()->fieldOrAdd(plate);
        const FieldData *entry = columns ? columns->column(fieldNumber - 1) : nullptr;
        if (!entry || !entry->field)
            return fail(tr("Criterion: invalid field %1").arg(parts.at(5)));
        criteria.append(ViewCriterion{plate, int(entry->field->getId()), op, parts.at(7), parts.at(2), parts.at(3),
                                      parts.at(4)});
    }
    return true;
}
