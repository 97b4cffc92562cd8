// Reading root modules and module instances from the setup document.
#include "model/module.h"

#include "model/field.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/setupjson.h"
#include "model/study.h"

#include <QCoreApplication>
#include <QDebug>

using namespace SetupJson;

namespace {

enum ModuleRefKey { IdKey, NumberKey, DescriptionKey, ModuleIdKey, InstanceKey, NameKey, FieldRefsKey, UserPropertiesKey };

const KeyNames &moduleRefKeyNames()
{
    static const KeyNames names {
            {IdKey, "id"},
            {NumberKey, "number"},
            {DescriptionKey, "description"},
            {ModuleIdKey, "moduleId"},
            {InstanceKey, "instance"},
            {NameKey, "name"},
            {FieldRefsKey, "fieldRefs"},
            {UserPropertiesKey, "userProperties"},
    };
    return names;
}

} // namespace

bool Module::readSetupJson(const QJsonObject &object)
{
    Study *study = m_study;
    setId(quint32(qMax(0, SetupJson::number(object, "id"))));
    QString name = text(object, "name", 15);
    if (study) {
        if (name.trimmed().isEmpty()) {
            name = study->uniqueModuleName(QString());
            m_recovered = true;
        } else if (Module *other = study->getModuleByName(name); other && other != this) {
            if (other->recovered()) {
                other->setName(study->uniqueModuleName(name));
            } else {
                name = study->uniqueModuleName(name);
                m_recovered = true;
            }
        }
    }
    m_name = name;
    m_description = text(object, "description", 80);
    if (!has(object, "fields"))
        return true;

    QStringList renamed;
    const QJsonArray fields = array(object, "fields");
    for (int i = 0; i < fields.size(); ++i) {
        const QJsonObject element = fields.at(i).toObject();
        if (element.isEmpty()) {
            qDebug("Error: field element %d not found\n", i);
            continue;
        }
        const int id = SetupJson::number(element, "id", -1);
        QString fieldName = text(element, "name", 80);
        const QString alias = text(element, "alias", 80);
        Field *existing = fieldName.trimmed().isEmpty() ? nullptr : findField(fieldName);
        if (fieldName.trimmed().isEmpty() || existing) {
            if (existing && id >= 0 && getFieldById(id) == existing) {
                Study::addSetupReaderWarning(tr("Module: %1, Field: %2: CRITICAL: Discarded duplicate module field.")
                                                     .arg(m_name, fieldName));
                continue;
            }
            if (existing && renamed.contains(fieldName)) {
                const QString moved = uniqueFieldName(fieldName);
                existing->setName(moved);
                renamed.removeAll(fieldName);
                renamed.append(moved);
            } else {
                if (!alias.trimmed().isEmpty() && !findField(alias))
                    fieldName = alias;
                else
                    fieldName = uniqueFieldName(fieldName.trimmed().isEmpty() ? alias : fieldName);
                renamed.append(fieldName);
            }
        }
        auto *field = new Field(this, false, false);
        if (!field->readSetupJson(element, false)) {
            Study::setSetupReaderError(QStringLiteral("Error: load mdoule '%1' field '%2'").arg(m_name, fieldName));
            deleteField(field, false);
            return false;
        }
        if (renamed.contains(fieldName))
            field->setName(fieldName);
    }
    for (const QString &fieldName : std::as_const(renamed))
        Study::addSetupReaderWarning(
                tr("Module: %1, Field: %2: Duplicate/Blank field name has been renamed.").arg(m_name, fieldName));
    return true;
}

ObjectKeys ModuleRef::setupKeys(const QJsonObject &object)
{
    return ObjectKeys(object, moduleRefKeyNames());
}

int ModuleRef::setupModuleId(const ObjectKeys &keys)
{
    return keys.number(ModuleIdKey);
}

bool ModuleRef::readSetupJson(const QJsonObject &object)
{
    return readSetupJson(setupKeys(object));
}

bool ModuleRef::readSetupJson(const ObjectKeys &keys)
{
    Study *study = m_study;
    const int id = keys.number(IdKey);
    if (id > 0)
        setId(quint32(id));
    m_number = keys.number(NumberKey);
    m_description = keys.text(DescriptionKey, 80);
    const int instanceNumber = keys.number(InstanceKey);
    Module *root = study ? study->getModule(quint32(qMax(0, setupModuleId(keys)))) : nullptr;
    if (!root) {
        const QString error = QStringLiteral("Error: Root Module not found for ModuleRef %1[%2]")
                                      .arg(keys.text(NameKey))
                                      .arg(instanceNumber);
        Study::setSetupReaderError(error);
        qDebug("%s\n", qPrintable(error));
        return false;
    }
    m_rootModule = root;
    root->addRef(this);
    m_instance = (instanceNumber > 9999 || instanceNumber < 0) ? 1 : instanceNumber;

    const QJsonArray fieldRefs = keys.array(FieldRefsKey);
    m_fields.reserve(m_fields.size() + fieldRefs.size());
    for (int i = 0; i < fieldRefs.size(); ++i) {
        const QJsonObject element = fieldRefs.at(i).toObject();
        if (element.isEmpty()) {
            qDebug("Error: field ref element %d not found\n", i);
            continue;
        }
        const ObjectKeys fieldKeys = Field::setupKeys(element);
        const int parentId = Field::setupParentFieldId(fieldKeys);
        if (parentId < 0 || !root->getFieldById(parentId)) {
            const QString error = QStringLiteral("Error: Root Module Field (id '%1') not found for Plate '%2' Field '%3'")
                                          .arg(parentId)
                                          .arg(m_plate ? m_plate->number() : 0)
                                          .arg(SetupJson::number(element, "number"));
            Study::setSetupReaderError(error);
            qDebug("%s\n", qPrintable(error));
            return false;
        }
        auto *field = new Field(this, false);
        if (!field->readSetupJson(fieldKeys, false)) {
            Study::setSetupReaderError(QStringLiteral("Error: load module '%1' field '%2'")
                                               .arg(root->getName(false), text(element, "name", 80)));
            deleteField(field, false);
            return false;
        }
    }

    m_userProperties.clear();
    const QStringList used = readUserProperties(keys.array(UserPropertiesKey), "ZTMODULE_USER", 1, m_userProperties);
    if (study) {
        for (const QString &name : used)
            study->addUsedUserProperty(name);
    }
    if (QCoreApplication::applicationName() == QLatin1String("ZTdesign"))
        addMissingFieldRefs();
    return true;
}
