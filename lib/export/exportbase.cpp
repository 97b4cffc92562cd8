// A saved view's state, its reset and its set-up from the view entry.
#include "export/exportbase.h"

#include "export/modeval.h"
#include "export/modfield.h"
#include "export/modreffieldmap.h"
#include "export/plteval.h"
#include "export/pltmodrefmap.h"
#include "model/module.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/pltfield.h"
#include "records/pltfieldmap.h"
#include "reports/custbase.h"
#include "reports/viewentry.h"

ExportBase::ExportBase(Study *study, QObject *parent)
    : QObject(parent)
    , study(study)
{
}

ExportBase::~ExportBase()
{
    // The evaluators and the listing point into the column sets: they go first.
    plateEval.reset();
    moduleEval.reset();
    customListing.reset();
}

bool ExportBase::fail(const QString &text)
{
    errorText = text;
    return false;
}

void ExportBase::reset()
{
    viewType = 0;
    moduleId = 0;
    module = nullptr;
    isModuleView = false;
    viewEntry.reset();
    errorText.clear();
    keyFieldAbsent = true;
    keyFieldIndex = 6;
    flags = 0;
    keptText.clear();
    plateFlag1 = plateFlag2 = false;
    subjectColumnCopy.clear();
    plateEval.reset();
    moduleEval.reset();
    moduleColumns.reset();
    if (customListing)
        customListing->reset();
    plateColumns = nullptr;
    if (plateColumnMap)
        plateColumnMap->deleteAll();
    if (instanceColumnMap) {
        qDeleteAll(*instanceColumnMap);
        instanceColumnMap->clear();
    }
    modulePlates.clear();
    siteColumn.clear();
    subjectColumn.clear();
    aliasColumn.clear();
    visitColumn.clear();
    plateColumn.clear();
    queriedFieldColumn.clear();
    siteMissing = subjectMissing = visitMissing = plateMissing = queriedFieldMissing = true;
    queryColumn14.clear();
    queryColumn14Missing = true;
    recordKind.clear();
    exportInfo.reset();
    criteria.clear();
}

const QList<ModuleRef *> *ExportBase::moduleRefsOfPlate(int plate) const
{
    const auto it = modulePlates.constFind(plate);
    return it == modulePlates.constEnd() ? nullptr : &it.value();
}

const ExportInfo::ColumnList *ExportBase::outputColumns() const
{
    return exportInfo ? &exportInfo->columnItems : nullptr;
}

PltFieldMap *ExportBase::columnMap()
{
    // Made once: a custom listing keeps pointing at it across views.
    if (!plateColumnMap)
        plateColumnMap = std::make_unique<PltFieldMap>(study.data());
    return plateColumnMap.get();
}

// ---- set-up from a view entry ------------------------------------------------------------

bool ExportBase::setView(const ViewEntry &entry)
{
    reset();
    viewEntry = std::make_unique<ViewEntry>(entry);
    recordKind = QStringLiteral("data");
    exportInfo = std::make_unique<ExportInfo>();
    exportInfo->setStudy(study.data());
    const bool moduleView = viewEntryIsModule(entry);
    viewType = moduleView ? 0 : entry.fields.value(2).toInt();
    // Only a module view's field 2 holds a module number; a plate number's digits are none.
    const int moduleNumber = moduleView ? viewEntryModuleNumber(entry) : 0;
    flags = entry.fields.value(4).toInt();
    exportInfo->headerRecord = true;
    exportInfo->patternCase = entry.fields.value(11).toInt() > 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    applyOptionWord(flags);
    if (!setFieldList(entry))
        return false;
    keptText = entry.fields.value(13);
    exportInfo->plateNumber = viewType;
    exportInfo->moduleNumber = moduleNumber;
    applyFilters(entry);

    switch (viewType) {
    case CustomView:
        exportInfo->setStatusRange(entry.fields.value(14));
        return prepareCustomView();
    case QueryView:
        recordKind = QStringLiteral("query");
        exportInfo->setResolveRange(entry.fields.value(25));
        exportInfo->setPlateRange(viewEntrySectionBeforeM(entry));
        exportInfo->setStatusRange(viewEntryStatuses(entry));
        exportInfo->setUseRange(viewEntryUse(entry));
        exportInfo->setTypeRange(viewEntryType(entry));
        exportInfo->setCategoryRange(viewEntryCategories(entry));
        break;
    case ReasonView:
        recordKind = QStringLiteral("reason");
        exportInfo->setPlateRange(viewEntrySectionBeforeM(entry));
        exportInfo->setStatusRange(entry.fields.value(14));
        break;
    case MissedView:
        exportInfo->setPlateRange(viewEntrySectionBeforeM(entry));
        exportInfo->setStatusRange(entry.fields.value(14));
        break;
    default: {
        if (moduleView)
            exportInfo->setPlateRange(viewEntrySectionBeforeM(entry));
        exportInfo->setStatusRange(entry.fields.value(14));
        const int bits = viewEntryNumberAfterM(entry);
        plateFlag1 = (bits & 0x7E0) != 0;
        plateFlag2 = (bits & 0x7800) != 0;
        break;
    }
    }
    return moduleView ? prepareModuleView() : preparePlateView();
}

void ExportBase::applyOptionWord(int word)
{
    ExportInfo &info = *exportInfo;
    if (word & (DecodeCodes | SubLabels))
        info.decodeCodes = true;
    if (word & SubLabels)
        info.subLabels = true;
    info.calendarDates = word & CalendarDates;
    info.julianDates = word & JulianDates;
    info.dateImputation = word & DateImputation;
    info.fieldAliases = word & AliasNames;
    info.numberPrefix = word & NumberPrefix;
}

bool ExportBase::setFieldList(const ViewEntry &entry)
{
    const QString list = entry.fields.value(3);
    if (viewType != CustomView) {
        if (!list.isEmpty() && !exportInfo->setFieldNumbers(list, -1))
            return fail(exportInfo->errorText);
        return true;
    }
    if (list.isEmpty())
        return fail(tr("Fields not specified."));
    if (!customListing)
        customListing = std::make_unique<CustBase>();
    CustBase &listing = *customListing;
    listing.study = study.data();
    listing.view = this;
    listing.plateColumnMap = columnMap();
    listing.name = entry.fields.value(0);
    listing.title = entry.fields.value(1);
    if (!listing.parseSpec(list))
        return fail(listing.errorText);
    const ExportInfo &info = *exportInfo;
    listing.decodeCodes = info.decodeCodes;
    listing.labelsOnly = info.subLabels;
    listing.fourDigitYears = info.calendarDates;
    listing.julianDates = info.julianDates;
    listing.dateImputation = info.dateImputation;
    listing.useAliases = info.fieldAliases;
    listing.useNames = !info.fieldAliases;
    listing.numberPrefix = info.numberPrefix;
    listing.extraOption = info.descriptionHeaders;
    listing.platePrefix = viewEntryJoinPlateNumber(entry);
    return true;
}

void ExportBase::applyFilters(const ViewEntry &entry)
{
    // A rejected filter keeps its message in the settings; the view opens on its columns.
    ExportInfo &info = *exportInfo;
    if (!entry.criteria.isEmpty())
        info.setCriteria(entry.criteria, 1);
    else
        info.setSubjectRange(entry.fields.value(16));
    QString sites = entry.fields.value(15);
    Study *owner = study.data();
    const EdcUserPerm *permissions = owner ? owner->permissions() : nullptr;
    if (sites.isEmpty() && permissions && !permissions->allSites)
        sites = owner->accessibleSites();
    info.setSiteRange(sites);
    info.setVisitRange(entry.fields.value(17));
    info.setFieldRange(entry.fields.value(21));
    info.setLevelRange(entry.fields.value(18));
    info.setCreateRange(entry.fields.value(19));
    info.setModifyRange(entry.fields.value(20));
    info.setExpression(entry.fields.value(28));
}

#include "moc_exportbase.cpp"
