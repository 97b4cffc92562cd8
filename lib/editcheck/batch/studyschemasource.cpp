#include "editcheck/batch/studyschemasource.h"

#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"

#include <QSet>

namespace {

// Edit-check value types.
enum { IntType = 1, ChoiceType = 2, CheckType = 3, StringType = 4, DateType = 5, TimeType = 7 };

void setTypes(const Field *field, EcSchemaField *out)
{
    switch (field->getType()) {
    case 2: out->valueType = out->fieldType = StringType; break;
    case 3: out->valueType = out->fieldType = DateType; break;
    case 5: out->valueType = IntType; out->fieldType = ChoiceType; break;
    case 6: out->valueType = IntType; out->fieldType = CheckType; break;
    case 7: out->valueType = out->fieldType = TimeType; break;
    default: out->valueType = out->fieldType = IntType; break;
    }
}

} // namespace

StudySchemaSource::StudySchemaSource(Study *study)
    : m_study(study)
{
}

QStringList StudySchemaSource::moduleNames() const
{
    QStringList names;
    if (!m_study)
        return names;
    QSet<QString> seen;
    for (Plate *plate : m_study->plates()) {
        for (Field *field : plate->getFields()) {
            const Module *module = field->getModule();
            const QString name = module ? module->getName() : QString();
            if (!name.isEmpty() && !seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
    }
    return names;
}

QList<EcSchemaPlate> StudySchemaSource::plates() const
{
    QList<EcSchemaPlate> out;
    if (!m_study)
        return out;
    for (Plate *plate : m_study->plates()) {
        EcSchemaPlate entry;
        entry.number = plate->number();
        entry.description = plate->objectName();
        for (Field *field : plate->getFields()) {
            EcSchemaField f;
            f.name = field->getName();
            f.position = field->getNumber(true);
            setTypes(field, &f);
            f.required = field->isRequired();
            f.essential = field->isEssential();
            f.format = field->getFormat();
            f.legal = field->getLegal();
            f.description = field->getDescription();
            f.alias = field->getAlias();
            if (const Module *module = field->getModule())
                f.moduleName = module->getName();
            f.moduleInstance = field->moduleRef() ? field->moduleRef()->instance() : 0;
            entry.fields.append(f);
        }
        out.append(entry);
    }
    return out;
}
