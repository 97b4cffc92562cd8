#include "export/modreffieldmap.h"

#include "export/modfield.h"
#include "model/study.h"

ModRefFieldMap::ModRefFieldMap(Study *study, QObject *parent)
    : QObject(parent)
    , m_study(study)
{
}

ModRefFieldMap::~ModRefFieldMap()
{
    qDeleteAll(*this);
}

ModField *ModRefFieldMap::addInstance(int instance, ModField *layout)
{
    if (!layout)
        return nullptr;
    if (!contains(instance))
        insert(instance, layout);
    return layout;
}

#include "moc_modreffieldmap.cpp"
