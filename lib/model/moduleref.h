#pragma once

#include "model/module.h"
#include "model/setupjson.h"

#include <QMap>

class Plate;

// One use of a root module on a plate: it carries its own instance fields
// (each pointing back to the root field it derives from), its number among the
// plate's module references, its instance number and its user properties.
class ModuleRef : public Module
{
    Q_OBJECT

public:
    explicit ModuleRef(Plate *plate);
    ~ModuleRef() override;

    int number() const override { return m_number; }
    int instance() const override { return m_instance; }
    Module *rootModule() const override { return m_rootModule; }
    void setInstance(int instance) override { m_instance = instance; }
    // Takes the number, swapping with the reference that held it, and re-sorts
    // the plate's references.
    void setNumber(int number) override;

    void setRootModule(Module *module) { m_rootModule = module; }
    Plate *plate() const { return m_plate; }
    QString getModuleName(bool tran = false) const;
    QString getPropertyText(int index) const;
    QString translate(const QString &text) const;
    // Keys 2..21 stand for the user properties 1..20.
    void setUserProperty(int key, const QString &value) { m_userProperties.insert(key, value); }
    QString userProperty(int key) const { return m_userProperties.value(key); }
    // Gives every root field that has no instance field here one, copied from it.
    bool addMissingFieldRefs();
    // Reads a module instance with its fields; false when its root module or
    // a parent field is missing.
    bool readSetupJson(const QJsonObject &object);
    // The same from the object's keys, read once (setupKeys); the plate reads the root
    // module's id there first.
    bool readSetupJson(const SetupJson::ObjectKeys &keys);
    static SetupJson::ObjectKeys setupKeys(const QJsonObject &object);
    static int setupModuleId(const SetupJson::ObjectKeys &keys);
    // Takes an instance field out of this reference without destroying it.
    bool takeInstanceField(Field *f) { return takeField(f); }

    static bool lessByNumber(const ModuleRef *a, const ModuleRef *b);

private:
    Module *m_rootModule = nullptr;
    Plate *m_plate = nullptr;
    int m_instance = 1;
    int m_number = 0;
    QMap<int, QString> m_userProperties;
};
