#include "editcheck/batch/pagedatamap.h"

#include "editcheck/batch/pagedata.h"
#include "model/plate.h"
#include "model/study.h"

PageDataMap::PageDataMap(Study *study, QObject *parent)
    : QObject(parent)
    , m_study(study)
{
}

PageDataMap::~PageDataMap()
{
    qDeleteAll(m_pages);
}

PageData *PageDataMap::pageData(int plateNumber)
{
    if (PageData *page = m_pages.value(plateNumber))
        return page;
    auto *page = new PageData(plateNumber);
    m_pages.insert(plateNumber, page);
    if (m_study) {
        if (Plate *plate = m_study->getPlate(plateNumber))
            page->setup(m_study, plate);
    }
    return page;
}

#include "moc_pagedatamap.cpp"
