#include "records/pltfieldmap.h"

#include "model/plate.h"
#include "model/study.h"
#include "records/pltfield.h"

PltFieldMap::PltFieldMap(Study *study, QObject *parent)
    : QObject(parent)
    , m_study(study)
{
}

PltFieldMap::~PltFieldMap()
{
    deleteAll();
    qDeleteAll(m_ownPlates);
}

void PltFieldMap::add(PltField *layout)
{
    if (!layout)
        return;
    const int key = layout->plate() ? layout->plate()->number() : layout->plateNumber();
    if (contains(key))
        return;
    insert(key, layout);
    layout->setParent(this);
    buildColumns(layout);
}

Plate *PltFieldMap::pseudoPlate(int number)
{
    QPointer<Plate> *kept = number == 511 ? &m_queryPlate : number == 510 ? &m_reasonPlate : nullptr;
    if (kept && *kept)
        return kept->data();
    auto *plate = new Plate(m_study.data(), number);
    m_ownPlates.append(plate);
    if (kept)
        *kept = plate;
    return plate;
}

void PltFieldMap::buildColumns(PltField *layout)
{
    if (!m_study || !layout)
        return;
    const int number = layout->plateNumber();
    Plate *plate = m_study->getPlate(number);
    if (!plate && (number == 510 || number == 511 || number == 999 || number == 0))
        plate = pseudoPlate(number);
    layout->build(m_study.data(), plate);
}

PltField *PltFieldMap::field(int plateNumber) const
{
    return value(plateNumber, nullptr);
}

PltField *PltFieldMap::fieldOrAdd(int plateNumber)
{
    if (PltField *layout = field(plateNumber))
        return layout;
    auto *layout = new PltField(plateNumber);
    add(layout);
    return field(plateNumber);
}

void PltFieldMap::deleteAll()
{
    const QList<PltField *> layouts = values();
    clear();
    qDeleteAll(layouts);
}

#include "moc_pltfieldmap.cpp"
