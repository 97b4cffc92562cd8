// Reading a plate and its module instances from the setup document.
#include "model/plate.h"

#include "model/moduleref.h"
#include "model/setupjson.h"
#include "model/study.h"

#include <QDebug>

using namespace SetupJson;

bool Plate::readSetupJson(const QJsonObject &object)
{
    const int plateNumber = SetupJson::number(object, "number");
    if (plateNumber < 1 || plateNumber > 511)
        return false;
    m_number = plateNumber;
    m_description = text(object, "description", 100);
    m_eCRF = flag(object, "eCRF");
    m_sequenceCoded = text(object, "sequenceCoded") == QLatin1String("Barcode");
    m_icr = keyword(text(object, "icr"), {"Standard", "Merge"}, 1, 0);
    m_landscape = text(object, "layout") == QLatin1String("Landscape");
    m_signFinalOrIncomplete = text(object, "eligibleForSigning") == QLatin1String("Final or Incomplete");
    m_termPlate = flag(object, "termPlate");
    m_arrivalTrigger = text(object, "arrivalTrigger");
    m_help = text(object, "help");
    const QColor fill(text(object, "fillColor"));
    m_fillColor = fill.isValid() ? fill : QColor();

    m_screenBreaks.clear();
    for (const QJsonValue &value : array(object, "screenBreaks")) {
        const QJsonObject entry = value.toObject();
        const int first = SetupJson::number(entry, "firstFieldNum");
        if (!entry.isEmpty() && first != 0)
            m_screenBreaks.insert(first, text(entry, "label"));
    }

    const QJsonArray moduleRefs = array(object, "moduleRefs");
    for (int i = 0; i < moduleRefs.size(); ++i) {
        const QJsonObject element = moduleRefs.at(i).toObject();
        if (element.isEmpty()) {
            qDebug("Error: module ref element %d not found\n", i);
            continue;
        }
        const ObjectKeys keys = ModuleRef::setupKeys(element);
        const int moduleId = ModuleRef::setupModuleId(keys);
        if (moduleId <= 0)
            continue;
        if (!m_study || !m_study->getModule(quint32(moduleId))) {
            const QString error = QStringLiteral("Error: Root Module not found for ModuleRef %1[%2]")
                                          .arg(text(element, "name"))
                                          .arg(SetupJson::number(element, "instance"));
            Study::setSetupReaderError(error);
            qDebug("%s\n", qPrintable(error));
            return false;
        }
        auto *instance = new ModuleRef(this);
        if (!instance->readSetupJson(keys)) {
            Study::setSetupReaderError(QStringLiteral("Error: load module '%1'").arg(instance->getModuleName(false)));
            delete instance;
            return false;
        }
    }
    markFieldListsStale();

    m_userProperties.clear();
    const QStringList used = readUserProperties(array(object, "userProperties"), "ZTPLATE_USER", 1, m_userProperties);
    if (m_study) {
        for (const QString &name : used)
            m_study->addUsedUserProperty(name);
    }
    m_tables.readJson(array(object, "tables"));
    return true;
}
