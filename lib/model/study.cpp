#include "model/study.h"

Study::Study(DB *db, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(db);
}

Study::~Study()
{
}

void Study::setStudy(int number, const QString &name)
{
    m_studyNumber = number;
    m_studyName = name;
}

QString Study::getName(bool translated) const
{
    return translated ? translate(m_studyName, QString()) : m_studyName;
}

QString Study::translate(const QString &text, const QString &context, const QString &extra) const
{
    Q_UNUSED(context);
    Q_UNUSED(extra);
    return text;
}

void Study::addPlate(Plate *plate)
{
    if (plate)
        m_plates.append(plate);
}

void Study::removePlate(Plate *plate)
{
    m_plates.removeAll(plate);
}

void Study::addModule(Module *module)
{
    if (module)
        m_moduleRoots.append(module);
}

void Study::removeModule(Module *module)
{
    m_moduleRoots.removeAll(module);
}

Field *Study::getStyle(const QString &name) const
{
    return m_styles.value(name, nullptr);
}

void Study::addStyle(const QString &name, Field *style)
{
    m_styles.insert(name, style);
}

void Study::removeStyle(Field *style)
{
    for (auto it = m_styles.begin(); it != m_styles.end();) {
        if (it.value() == style)
            it = m_styles.erase(it);
        else
            ++it;
    }
}

void Study::raiseNextModuleId(quint32 id)
{
    if (id > m_nextModuleId)
        m_nextModuleId = id;
}
