// Tying a saved view's requested output columns to the columns of its plate or module:
// names, titles, widths and the options each field type allows.
#include "export/exportbase.h"

#include "export/exportcolumn.h"
#include "export/modfield.h"
#include "records/fielddata.h"
#include "records/pltfield.h"

namespace {

bool isCodedOrNumber(int type)
{
    switch (type) {
    case FieldData::NumberType:
    case FieldData::VasType:
    case FieldData::ChoiceType:
    case FieldData::CheckType:
    case FieldData::SingleBoxChoiceType:
        return true;
    default:
        return false;
    }
}

bool hasDateOption(const ColumnSpec &column)
{
    return column.dateCalendar || column.dateJulian || column.dateAsStored;
}

} // namespace

bool ExportBase::resolvePlateColumns()
{
    return resolveColumns(false);
}

bool ExportBase::resolveModuleColumns()
{
    return resolveColumns(true);
}

bool ExportBase::resolveColumns(bool moduleView)
{
    keyFieldAbsent = true;
    const ModField *moduleSet = moduleColumns.get();
    const PltField *plateSet = plateColumns;
    if (!exportInfo || (moduleView ? !moduleSet : !plateSet))
        return false;
    ExportInfo &info = *exportInfo;
    const int n = moduleView ? moduleSet->columnCount() : plateSet->columnCount();
    const auto entryAt = [&](int i) {
        return moduleView ? moduleSet->column(i) : plateSet->column(i);
    };
    const auto indexOf = [&](const QString &text, bool byAlias) {
        return moduleView ? moduleSet->indexOf(text, byAlias) : plateSet->indexOf(text, byAlias);
    };
    // The output name of a column chosen by position: module views always name it,
    // plate views name it or, with the view's alias option, give its alias.
    const auto positionName = [&](const FieldData *entry) {
        return !moduleView && (flags & AliasNames) ? entry->alias : entry->name;
    };
    const auto withNumber = [&](int index, const QString &name) {
        return flags & NumberPrefix ? QStringLiteral("%1:%2").arg(index + 1).arg(name) : name;
    };
    const auto noteKeyField = [&](int index) {
        if (index == keyFieldIndex)
            keyFieldAbsent = false;
    };

    if (info.allFields && info.columnItems.empty()) {
        for (int g = 0; g < n; ++g) {
            FieldData *entry = entryAt(g);
            auto column = std::make_unique<ColumnSpec>();
            if (!entry->field)
                column->width = qMax(column->width, entry->storeWidth);
            column->column = entry;
            column->fieldIndex = g;
            column->byName = info.columnsByName;
            column->text = withNumber(g, positionName(entry));
            column->title = entry->description;
            if (isCodedOrNumber(entry->type) && entry->type != FieldData::VasType) {
                column->decode = info.decodeCodes;
                column->decodeSubLabel = info.subLabels;
            } else if (entry->type == FieldData::DateType) {
                column->dateCalendar = info.calendarDates;
                column->dateJulian = info.julianDates;
                noteKeyField(g);
            } else if (entry->type != FieldData::VasType) {
                if (entry->field)
                    column->width = ExportColumn::widthFor(entry, column->width);
                noteKeyField(g);
            }
            info.columnItems.push_back(std::move(column));
        }
        if (!moduleView && info.dropAllFieldsAfterExpansion)
            info.allFields = false;
        return true;
    }

    std::vector<ColumnSpec *> requested;
    for (const auto &column : info.columnItems)
        requested.push_back(column.get());
    for (const auto &[group, list] : info.columnGroups) {
        for (const auto &column : list)
            requested.push_back(column.get());
    }
    for (ColumnSpec *column : requested) {
        const bool fieldSpecGiven = column->variable && !column->propertyField.isEmpty();
        if (!column->literal.isEmpty() || (column->variable && !fieldSpecGiven)) {
            const QString given = info.nextHeaderName();
            if (!given.isEmpty())
                column->text = given;
            else if (!column->literal.isEmpty())
                column->text = column->literal == QLatin1String("_ZT_EMPTY_") ? QString() : column->literal;
            continue;
        }
        if (column->group >= 0) {
            const QString given = info.nextHeaderName();
            if (!given.isEmpty()) {
                column->text = given;
                continue;
            }
        }
        if (fieldSpecGiven) {
            if (!hasDateOption(*column)) {
                column->dateCalendar = info.calendarDates;
                column->dateJulian = info.julianDates;
            }
            const QString &spec = column->propertyField;
            bool isNumber = false;
            const int number = spec.toInt(&isNumber);
            if (isNumber && number >= 1 && number <= n) {
                column->fieldIndex = number - 1;
                FieldData *entry = entryAt(column->fieldIndex);
                column->column = entry;
                const QString name = moduleView || column->byName ? entry->name : entry->alias;
                const qsizetype dot = column->text.indexOf(QLatin1Char('.'));
                column->text = name + QLatin1Char('.') + (dot < 0 ? QString() : column->text.mid(dot + 1));
            } else {
                column->fieldIndex = indexOf(spec, false);
            }
            if (column->fieldIndex < 0)
                column->fieldIndex = indexOf(spec, true);
            if (column->fieldIndex < 0)
                return fail(tr("Field %1 specified in %2 does not exist.").arg(spec, column->text));
            column->column = entryAt(column->fieldIndex);
            continue;
        }

        QString optionName;
        FieldData *entry = nullptr;
        if (column->fieldIndex < 0) {
            column->fieldIndex = indexOf(column->text, !column->byName);
            if (column->fieldIndex < 0)
                return fail(tr("Field %1 '%2' does not exist.")
                                .arg(column->byName ? tr("name") : tr("alias"), column->text));
            entry = entryAt(column->fieldIndex);
            optionName = column->byName ? QStringLiteral("-Fname") : QStringLiteral("-Falias");
        } else {
            if (column->fieldIndex >= n)
                return fail(tr("Field number '%1' does not exist.").arg(column->fieldIndex + 1));
            entry = entryAt(column->fieldIndex);
            column->text = withNumber(column->fieldIndex, positionName(entry));
            optionName = QStringLiteral("-Fnum");
        }
        column->column = entry;
        column->title = entry->description;
        if (column->pieceIndex >= 0 || column->subStart >= 0) {
            const QString given = info.nextHeaderName();
            if (!given.isEmpty())
                column->text = given;
        }
        column->width = ExportColumn::widthFor(entry, column->width);

        bool invalid = false;
        if (isCodedOrNumber(entry->type)) {
            if (!column->decode) {
                column->decode = info.decodeCodes;
                column->decodeSubLabel = info.subLabels;
            }
            invalid = column->pieceIndex >= 0 || column->dateCalendar || column->dateJulian;
        } else if (entry->type == FieldData::DateType) {
            if (!hasDateOption(*column)) {
                column->dateCalendar = info.calendarDates;
                column->dateJulian = info.julianDates;
            }
            invalid = column->pieceIndex >= 0 || column->decode;
        } else {
            invalid = column->decode || column->dateCalendar || column->dateJulian;
        }
        if (invalid)
            return fail(tr("Invalid '%1' specification.").arg(optionName));
        if (!isCodedOrNumber(entry->type))
            noteKeyField(column->fieldIndex);
    }
    return true;
}
