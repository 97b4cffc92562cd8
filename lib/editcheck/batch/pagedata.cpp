#include "editcheck/batch/pagedata.h"

#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/fielddata.h"

PageData::PageData(int plateNumber, QObject *parent)
    : QObject(parent)
    , m_plateNumber(plateNumber)
{
}

PageData::~PageData()
{
    for (FieldData *field : std::as_const(m_fields))
        delete field;
}

// The width a string field shows on its page: its format's length, or the
// store width when it has no format.
static int displayWidth(const Field *field)
{
    const QString format = field->getFormat();
    return format.isEmpty() ? int(field->getStore()) : int(format.size());
}

int PageData::fieldDataType(const Field *field)
{
    switch (field->getType()) {
    case 1: return FieldData::NumberType;
    case 2: return displayWidth(field) == int(field->getStore()) ? FieldData::StringType
                                                                 : FieldData::LongStringType;
    case 3: return FieldData::DateType;
    case 4: return FieldData::VasType;
    case 5: return field->rects().size() == 1 ? FieldData::SingleBoxChoiceType : FieldData::ChoiceType;
    case 6: return FieldData::CheckType;
    case 7: return FieldData::TimeType;
    default: return FieldData::NoType;
    }
}

void PageData::setup(Study *study, Plate *plate)
{
    m_study = study;
    m_plate = plate;
    m_permissions = study ? study->permissions() : nullptr;
    if (!plate || plate->number() != m_plateNumber)
        return;
    const QList<Field *> fields = plate->getFields();
    for (Field *field : fields) {
        auto *data = new FieldData(fieldDataType(field), field->getNumber(true), 0);
        data->study = study;
        data->plate = plate;
        data->field = field;
        data->number = field->getNumber(true);
        data->name = field->getName();
        data->alias = field->getAlias();
        data->description = field->getDescription();
        data->format = field->getFormat();
        data->storeWidth = int(field->getStore());
        data->legal = field->getLegal();
        m_fields.append(data);
        m_lists.push_back({field->getPlateEnter(), field->getFieldEnter(), field->getFieldExit(),
                           field->getPlateExit()});
    }
}

FieldData *PageData::fieldData(int fieldNumber) const
{
    for (FieldData *field : m_fields) {
        if (field->number == fieldNumber)
            return field;
    }
    return nullptr;
}

Plate *PageData::plate() const
{
    return m_plate.data();
}

#include "moc_pagedata.cpp"
