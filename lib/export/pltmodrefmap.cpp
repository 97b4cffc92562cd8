#include "export/pltmodrefmap.h"

#include "export/modfield.h"
#include "export/modreffieldmap.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"

namespace {

// Plates from here on are the query and reason listings, open to every user.
constexpr int kFirstPseudoPlate = 501;

} // namespace

PltModRefMap::PltModRefMap(Study *study, QObject *parent)
    : QObject(parent)
    , m_study(study)
{
}

PltModRefMap::~PltModRefMap()
{
    qDeleteAll(*this);
}

ModRefFieldMap *PltModRefMap::addPlate(int plate, ModRefFieldMap *map)
{
    if (!map)
        return nullptr;
    if (!contains(plate))
        insert(plate, map);
    return map;
}

void PltModRefMap::addModulePlate(Plate *plate, int moduleId, const QList<ModuleRef *> &references)
{
    if (!plate || contains(plate->number()))
        return;
    Study *study = m_study.data();
    auto *instances = new ModRefFieldMap(study);
    for (ModuleRef *instance : references) {
        auto *layout = new ModField(study);
        layout->buildInstance(plate, moduleId, instance);
        if (instances->addInstance(layout->instanceNumber(), layout) && instances->value(layout->instanceNumber()) != layout)
            delete layout; // a second instance of that number
    }
    insert(plate->number(), instances);
}

void PltModRefMap::collectModulePlates(Study *study, Module *module, QMap<int, QList<ModuleRef *>> &plates)
{
    if (!study || !module)
        return;
    const EdcUserPerm *permissions = study->permissions();
    for (ModuleRef *reference : module->getModuleRefs()) {
        Plate *plate = reference->plate();
        const int number = plate ? plate->number() : 0;
        if (!plate || plates.contains(number)
            || (number < kFirstPseudoPlate && permissions && !permissions->hasPlate(number)))
            continue;
        QList<ModuleRef *> onPlate;
        for (ModuleRef *candidate : plate->moduleRefs()) {
            if (candidate->rootModule() == module && !candidate->getFields(true).isEmpty())
                onPlate.append(candidate);
        }
        if (!onPlate.isEmpty())
            plates.insert(number, onPlate);
    }
}

FieldData *PltModRefMap::column(int plate, int instance, int number) const
{
    const ModRefFieldMap *instances = value(plate, nullptr);
    const ModField *layout = instances ? instances->value(instance, nullptr) : nullptr;
    return layout ? layout->columnByNumber(number) : nullptr;
}

#include "moc_pltmodrefmap.cpp"
