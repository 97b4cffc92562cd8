#include "model/moduleref.h"

#include "model/field.h"
#include "model/plate.h"

ModuleRef::ModuleRef(Plate *plate)
    : Module(plate ? plate->study() : nullptr, false, false),
      m_plate(plate)
{
    if (plate)
        plate->addModuleRef(this);
}

ModuleRef::~ModuleRef()
{
    if (m_plate) {
        for (ModuleRef *other : m_plate->moduleRefs()) {
            if (other != this && other->m_number > m_number)
                --other->m_number;
        }
    }
    if (m_rootModule)
        m_rootModule->removeRef(this);
    if (m_plate)
        m_plate->removeModuleRef(this);
    while (!m_fields.isEmpty())
        delete m_fields.takeFirst();
}

void ModuleRef::setNumber(int number)
{
    if (number == m_number)
        return;
    if (m_plate) {
        for (ModuleRef *other : m_plate->moduleRefs()) {
            if (other != this && other->m_number == number) {
                other->m_number = m_number;
                break;
            }
        }
    }
    m_number = number;
    if (m_plate)
        m_plate->sortModuleRefs();
}

QString ModuleRef::getModuleName(bool tran) const
{
    if (!m_rootModule)
        return QString();
    return m_rootModule->getName(tran);
}

QString ModuleRef::getPropertyText(int index) const
{
    if (index == 0)
        return m_rootModule ? m_rootModule->getName(true) : QString();
    if (index == 1)
        return Module::translate(m_description);
    const auto it = m_userProperties.constFind(index);
    return it == m_userProperties.constEnd() ? QString() : translate(it.value());
}

QString ModuleRef::translate(const QString &text) const
{
    return m_plate ? m_plate->translate(text) : text;
}

bool ModuleRef::addMissingFieldRefs()
{
    if (!m_rootModule)
        return false;
    for (Field *root : m_rootModule->fields()) {
        if (getFieldByParent(root))
            continue;
        Field *instance = new Field(this, false);
        instance->Copy(root);
        instance->setParentField(root);
        instance->setNumber(0);
        instance->computeInherited();
    }
    return true;
}

bool ModuleRef::lessByNumber(const ModuleRef *a, const ModuleRef *b)
{
    // A missing item sorts first, so that the order stays a strict weak order.
    if (!a || !b)
        return !a && b;
    return a->m_number < b->m_number;
}

#include "moc_moduleref.cpp"
