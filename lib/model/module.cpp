#include "model/module.h"

#include "model/field.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"

#include <QSet>

Module::Module(Study *study, bool assignId, bool addToStudy)
    : m_study(study)
{
    if (!study)
        return;
    if (addToStudy)
        study->addModule(this);
    if (assignId) {
        m_id = study->nextModuleId();
        study->raiseNextModuleId(m_id + 1);
    }
}

Module::~Module()
{
    // References that outlive their root module must not reach back into it.
    for (ModuleRef *reference : std::as_const(m_refs))
        reference->setRootModule(nullptr);
    while (!m_fields.isEmpty())
        delete m_fields.takeFirst();
    if (m_study && m_study->moduleRoots().contains(this))
        m_study->removeModule(this);
}

QString Module::getName(bool tran) const
{
    return tran ? translate(m_name) : m_name;
}

QString Module::getDescription(bool tran) const
{
    return tran ? translate(m_description) : m_description;
}

bool Module::addField(Field *f)
{
    if (!f)
        return false;
    m_fields.append(f);
    return true;
}

bool Module::deleteField(Field *f, bool delete_field_refs)
{
    if (!f)
        return false;
    if (delete_field_refs) {
        QSet<Plate *> plates;
        for (ModuleRef *reference : std::as_const(m_refs)) {
            const QList<Field *> instances = reference->fields();
            for (Field *instance : instances) {
                if (instance->parentField() != f)
                    continue;
                reference->takeInstanceField(instance);
                delete instance;
                if (reference->plate())
                    plates.insert(reference->plate());
            }
        }
        // The plates' caches pointed at the instance fields just destroyed.
        for (Plate *plate : std::as_const(plates))
            plate->getFields(true);
    }
    if (!m_fields.removeOne(f))
        return false;
    delete f;
    return true;
}

void Module::setId(quint32 id)
{
    m_id = id;
    if (m_study && id >= m_study->nextModuleId())
        m_study->raiseNextModuleId(id + 1);
}

QString Module::translate(const QString &text) const
{
    return m_study ? m_study->translate(text, QString(), QString()) : text;
}

Field *Module::findField(const QString &name) const
{
    for (Field *field : m_fields) {
        if (field->getName(false) == name)
            return field;
    }
    return nullptr;
}

Field *Module::getFieldById(int id) const
{
    for (Field *field : m_fields) {
        if (field->getId() == quint32(id))
            return field;
    }
    return nullptr;
}

QList<Field *> Module::getFields(bool placedOnly) const
{
    if (!placedOnly)
        return m_fields;
    QList<Field *> placed;
    for (Field *field : m_fields) {
        if (!field->rects().isEmpty())
            placed.append(field);
    }
    return placed;
}

Field *Module::getFieldByParent(const Field *parent) const
{
    for (Field *field : m_fields) {
        if (field->parentField() == parent)
            return field;
    }
    return nullptr;
}

QString Module::getPropertyText(int index) const
{
    switch (index) {
    case 0: return getName(true);
    case 1: return getDescription(true);
    default: return QString();
    }
}

QString Module::uniqueFieldName(const QString &base) const
{
    const QString prefix = base.isEmpty() ? QStringLiteral("Recovered_") : base.left(76) + QLatin1Char('_');
    QString candidate = prefix + QLatin1Char('1');
    int counter = 2;
    QStringList seen;
    for (const Field *field : m_fields) {
        const QString name = field->getName(false);
        if (name == candidate) {
            qsizetype removed = 0;
            do {
                ++counter;
                removed = seen.removeAll(prefix + QString::number(counter));
            } while (removed > 0);
            candidate = prefix + QString::number(counter);
            ++counter;
        } else if (name.startsWith(prefix)) {
            seen.append(name);
        }
    }
    return candidate;
}

#include "moc_module.cpp"
