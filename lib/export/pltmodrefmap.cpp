#include "export/pltmodrefmap.h"

#include "export/modfield.h"
#include "export/modreffieldmap.h"
#include "model/study.h"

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

FieldData *PltModRefMap::column(int plate, int instance, int number) const
{
    const ModRefFieldMap *instances = value(plate, nullptr);
    const ModField *layout = instances ? instances->value(instance, nullptr) : nullptr;
    return layout ? layout->columnByNumber(number) : nullptr;
}

#include "moc_pltmodrefmap.cpp"
