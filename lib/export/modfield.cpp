#include "export/modfield.h"

#include "export/exportcolumn.h"
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/fielddata.h"

ModField::ModField(Study *study, QObject *parent)
    : QObject(parent)
    , m_study(study)
{
}

Plate *ModField::plate() const
{
    return m_plate.data();
}

ModField::~ModField()
{
    qDeleteAll(m_columns);
}

FieldData *ModField::column(int i) const
{
    return i >= 0 && i < m_columns.size() ? m_columns.at(i) : nullptr;
}

FieldData *ModField::columnByNumber(int n) const
{
    for (FieldData *c : m_columns) {
        if (c->number == n)
            return c;
    }
    return nullptr;
}

int ModField::indexOf(const QString &text, bool byAlias) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if ((byAlias ? m_columns.at(i)->alias : m_columns.at(i)->name) == text)
            return i;
    }
    return -1;
}

void ModField::addMeta(int type, int number, const QString &name, const char *title)
{
    m_columns.append(ExportColumn::make(type, number, name, name, tr(title), m_study, m_plate));
}

void ModField::addHead(const QString &subjectName, const QString &subjectTitle)
{
    addMeta(FieldData::ChoiceType, 0, QStringLiteral("ZTSTATUS"), QT_TR_NOOP("Record Status"));
    addMeta(FieldData::ChoiceType, 1, QStringLiteral("ZTVALID"), QT_TR_NOOP("Validation Level"));
    if (m_plate)
        m_columns.last()->legal = QStringLiteral("0~7");
    addMeta(FieldData::StringType, 2, QStringLiteral("ZTRASTER"), QT_TR_NOOP("Image ID"));
    addMeta(FieldData::NumberType, 3, QStringLiteral("ZTSTUDY"), QT_TR_NOOP("Study Number"));
    addMeta(FieldData::NumberType, 4, QStringLiteral("ZTPLATE"), QT_TR_NOOP("Plate Number"));
    addMeta(FieldData::NumberType, 5, QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"));
    m_columns.append(ExportColumn::make(FieldData::NumberType, 6, subjectName, subjectName, subjectTitle, m_study,
                                        m_plate));
    addMeta(FieldData::StringType, 7, QStringLiteral("ZTMNAME"), QT_TR_NOOP("Module Name"));
    m_columns.last()->storeWidth = 20;
    addMeta(FieldData::NumberType, 8, QStringLiteral("ZTMID"), QT_TR_NOOP("Module ID"));
    addMeta(FieldData::NumberType, 9, QStringLiteral("ZTMREF"), QT_TR_NOOP("Module Instance"));
}

void ModField::addTail(int fieldCount)
{
    addMeta(FieldData::StringType, 10 + fieldCount, QStringLiteral("ZTCREATE"), QT_TR_NOOP("Creation Date"));
    m_columns.last()->storeWidth = 18;
    addMeta(FieldData::StringType, 11 + fieldCount, QStringLiteral("ZTMODIFY"), QT_TR_NOOP("Modification Date"));
    m_columns.last()->storeWidth = 18;
}

void ModField::build(int moduleId)
{
    Study *study = m_study.data();
    Module *module = study ? study->getModule(quint32(moduleId)) : nullptr;
    if (!module)
        return;
    m_moduleId = moduleId;
    m_module = module;
    QString name;
    QString title;
    study->subjectIdField(module, name, title);
    addHead(name, title);
    const QList<Field *> fields = module->fields();
    for (int k = 0; k < fields.size(); ++k) {
        const int type = ExportColumn::typeOfField(fields.at(k), false, FieldData::StringType);
        m_columns.append(ExportColumn::forField(fields.at(k), type, 10 + k, study, nullptr));
    }
    addTail(int(fields.size()));
}

void ModField::buildInstance(Plate *plate, int moduleId, ModuleRef *instance)
{
    Study *study = m_study.data();
    m_plate = plate;
    m_moduleId = moduleId;
    m_instance = instance;
    m_instanceNumber = instance ? instance->instance() : 0;
    Module *module = study ? study->getModule(quint32(moduleId)) : nullptr;
    if (!module || !instance || !plate)
        return;
    m_module = module;
    // The subject column of the instance's own plate, if the user may see it.
    QString name;
    QString title;
    const EdcUserPerm *permissions = study->permissions();
    if (!permissions || permissions->hasPlate(plate->number()))
        study->subjectIdFieldOfPlate(plate, name, title);
    else
        study->subjectIdFieldOfPlate(nullptr, name, title);
    addHead(name, title);
    const QList<Field *> moduleFields = module->fields();
    for (Field *field : instance->fields()) {
        const int p = int(moduleFields.indexOf(field->parentField()));
        if (p < 0 || field->getNumber(true) <= 4)
            continue;
        const int type = ExportColumn::typeOfField(field, true, FieldData::StringType);
        m_columns.append(ExportColumn::forField(field, type, 10 + p, study, plate));
    }
    addTail(int(moduleFields.size()));
}

#include "moc_modfield.cpp"
