#include "export/pltfieldmap.h"

#include "export/pltfield.h"
#include "model/plate.h"
#include "model/study.h"

PltFieldMap::PltFieldMap(Study *study, QObject *parent)
    : QObject(parent)
    , m_study(study)
{
}

PltFieldMap::~PltFieldMap()
{
    deleteAll();
}

void PltFieldMap::add(PltField *layout)
{
    if (!layout)
        return;
    const int key = layout->plate() ? layout->plate()->number() : layout->plateNumber();
    if (contains(key))
        return;
    insert(key, layout);
    buildColumns(layout);
}

Plate *PltFieldMap::pseudoPlate(int number)
{
    Plate **kept = number == 511 ? &m_queries : number == 510 ? &m_reasons : nullptr;
    if (kept && *kept)
        return *kept;
    m_pseudoPlates.push_back(std::make_unique<Plate>(m_study.data(), number));
    Plate *plate = m_pseudoPlates.back().get();
    if (kept)
        *kept = plate;
    return plate;
}

void PltFieldMap::buildColumns(PltField *layout)
{
    Study *study = m_study.data();
    if (!study || !layout)
        return;
    const int number = layout->plateNumber();
    Plate *plate = study->getPlate(number);
    if (!plate && (number == 0 || number == 510 || number == 511 || number == 999))
        plate = pseudoPlate(number);
    layout->build(study, plate);
}

PltField *PltFieldMap::field(int plateNumber) const
{
    return value(plateNumber, nullptr);
}

void PltFieldMap::deleteAll()
{
    qDeleteAll(*this);
    clear();
}

#include "moc_pltfieldmap.cpp"
