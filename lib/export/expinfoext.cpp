#include "export/expinfoext.h"

#include "export/modeval.h"
#include "export/modfield.h"
#include "export/plteval.h"
#include "records/pltfieldmap.h"
#include "export/pltmodrefmap.h"
#include "model/module.h"

ExpInfoExt::ExpInfoExt(QObject *parent)
    : ExportInfo(parent)
{
}

ExpInfoExt::~ExpInfoExt() = default;

const ExportInfo &ExpInfoExt::filters() const
{
    const ExportInfo *run = source.data();
    return run ? *run : *this;
}

void ExpInfoExt::copySettings(ExportInfo *settings)
{
    source = settings;
    if (!settings)
        return;
    moduleNumber = settings->moduleNumber;
    plateNumber = settings->plateNumber;
    allFields = settings->allFields;
    missedCode = settings->missedCode;
    appendOutput = settings->appendOutput;
    calendarDates = settings->calendarDates;
    julianDates = settings->julianDates;
    thirdDateFlag = settings->thirdDateFlag;
    decodeCodes = settings->decodeCodes;
    subLabels = settings->subLabels;
    trailingPipe = settings->trailingPipe;
    csvOutput = settings->csvOutput;
    xlsxOutput = settings->xlsxOutput;
    columnsByName = settings->columnsByName;
    columnsByAliasOrNumber = settings->columnsByAliasOrNumber;
    furtherFlag1 = settings->furtherFlag1;
    descriptionHeaders = settings->descriptionHeaders;
    headerRecord = settings->headerRecord;
    furtherFlag2 = settings->furtherFlag2;
    furtherFlag3 = settings->furtherFlag3;
    joinMode = settings->joinMode;
    joinKind = settings->joinKind;
    joinPlates = settings->joinPlates;
    joinItems = settings->joinItems;
    headerNames = settings->headerNames;
    columnItems = copyColumns(settings->columnItems);
    columnGroups.clear();
    for (const auto &[group, list] : settings->columnGroups)
        columnGroups[group] = copyColumns(list);
    groupCounter = settings->groupCounter;
    expressionText = settings->expressionText;
    criteriaText = settings->criteriaText;
    criteriaMode = settings->criteriaMode;
    criteriaSubjectCount = settings->criteriaSubjectCount;
    plateText = settings->plateText;
    visitText = settings->visitText;
    setStudy(settings->study());
}

#include "moc_expinfoext.cpp"
