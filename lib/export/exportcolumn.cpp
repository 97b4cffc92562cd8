#include "export/exportcolumn.h"

#include "model/field.h"
#include "records/fielddata.h"

namespace ExportColumn {

FieldData *make(int type, int number, const QString &name, const QString &alias, const QString &title,
                Study *study, Plate *plate)
{
    auto *column = new FieldData(type, number, 0);
    column->name = name;
    column->alias = alias;
    column->description = title;
    column->study = study;
    column->plate = plate;
    return column;
}

int typeOfField(const Field *field, bool vasIsNumber, int otherType)
{
    switch (field->getType()) {
    case Field::Number:
        return field->getFormat().contains(QLatin1Char(':')) ? FieldData::StringType : FieldData::NumberType;
    case Field::String: return FieldData::StringType;
    case Field::Date: return FieldData::DateType;
    case Field::VAS: return vasIsNumber ? FieldData::NumberType : FieldData::VasType;
    case Field::Choice: return FieldData::ChoiceType;
    case Field::Check: return FieldData::CheckType;
    case Field::Time: return FieldData::TimeType;
    default: return otherType;
    }
}

FieldData *forField(Field *field, int type, int number, Study *study, Plate *plate)
{
    FieldData *column = make(type, number, field->getExpandedName(false), field->getExpandedAlias(false),
                             field->getExpandedDescription(true), study, plate);
    column->field = field;
    return column;
}

} // namespace ExportColumn
