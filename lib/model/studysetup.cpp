// Reading the study setup document into the study, and the setup consistency check.
#include "model/study.h"

#include "base/processstate.h"
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/setupjson.h"

#include <QDebug>
#include <QIODevice>
#include <QJsonDocument>
#include <QMultiMap>
#include <QTextStream>

#include <algorithm>

using namespace SetupJson;

namespace {

// The reader's own state is process-wide: one document is read at a time.
QString readerError;
QStringList readerWarnings;

const char *const supportedVersion = "5.11";

int versionNumber(const QString &version, int part)
{
    bool ok = false;
    const int value = version.section(QLatin1Char('.'), part, part).toUInt(&ok);
    return ok ? value : 0;
}

QString uniqueName(const QString &proposed, const QStringList &existing)
{
    const QString base = proposed.isEmpty() ? QStringLiteral("Recovered_") : proposed.left(11) + QLatin1Char('_');
    QString candidate = base + QLatin1Char('1');
    int counter = 2;
    QStringList seen;
    for (const QString &name : existing) {
        if (name == candidate) {
            QString test;
            qsizetype removed = 0;
            do {
                ++counter;
                test = base + QString::number(counter);
                removed = seen.removeAll(test);
            } while (removed > 0);
            candidate = test;
            ++counter;
        } else if (name.startsWith(base)) {
            seen.append(name);
        }
    }
    return candidate;
}

// The document as UTF-8. A stream over a device at its start is read as
// bytes, which spares decoding a large document to text and back; a UTF-16
// document goes through the stream's decoding.
QByteArray documentBytes(QTextStream &stream)
{
    QIODevice *device = stream.device();
    if (device && stream.pos() == 0) {
        const QByteArray head = device->peek(2);
        const bool utf16 = head.startsWith("\xff\xfe") || head.startsWith("\xfe\xff");
        if (!utf16) {
            QByteArray bytes = device->readAll();
            if (bytes.startsWith("\xef\xbb\xbf"))
                bytes.remove(0, 3);
            return bytes;
        }
    }
    return stream.readAll().toUtf8();
}

} // namespace

QString Study::lastSetupError()
{
    return readerError;
}

void Study::setSetupReaderError(const QString &text)
{
    readerError = text;
}

void Study::addSetupReaderWarning(const QString &text)
{
    readerWarnings.append(text);
}

QString Study::uniqueModuleName(const QString &proposed) const
{
    QStringList names;
    for (const Module *module : m_moduleRoots)
        names.append(module->getName(false));
    return uniqueName(proposed, names);
}

QString Study::uniqueStyleName(const QString &proposed) const
{
    return uniqueName(proposed, m_styles.keys());
}

void Study::renameStyle(const QString &oldName, const QString &newName)
{
    Field *style = m_styles.take(oldName);
    if (!style)
        return;
    style->setStyleName(newName);
    m_styles.insert(newName, style);
}

void Study::clearDefinitions()
{
    // Plate fields point at module fields and styles, so plates go first.
    while (!m_plates.isEmpty())
        delete m_plates.takeFirst();
    while (!m_moduleRoots.isEmpty())
        delete m_moduleRoots.takeFirst();
    const QList<Field *> styles = m_styles.values();
    m_styles.clear();
    qDeleteAll(styles);
}

bool Study::readSetupJson(QTextStream &stream, bool check)
{
    readerError.clear();
    readerWarnings.clear();
    m_setupError.clear();
    m_setupWarnings.clear();
    m_setupEmpty = false;
    m_setupVersionCompatible = false;
    m_setupNewerMajor = false;
    m_setupNewerMinor = false;
    m_createVersion.clear();
    m_modifyVersion.clear();
    m_setupVersion.clear();
    m_tagAliases.clear();
    m_tagNames.clear();

    if (stream.atEnd()) {
        m_setupEmpty = true;
        return false;
    }
    // The text goes as soon as it is parsed: freeing it later, among the many small
    // blocks that building the model frees, costs the allocator a sweep of them all.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(documentBytes(stream), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        m_setupError = tr("Error: at offset %1: %2.").arg(parseError.offset).arg(parseError.errorString());
        readerError = m_setupError;
        qDebug().noquote() << m_setupError;
        return false;
    }
    QJsonObject top = document.object();
    if (top.isEmpty() && document.isArray()) {
        qDebug("IS ARRAY %lld", qint64(document.array().size()));
        if (!document.array().isEmpty())
            top = document.array().first().toObject();
    }
    const QJsonValue studyValue = top.value(QLatin1String("study"));
    if (!studyValue.isObject()) {
        m_setupError = tr("Error: study object not found.");
        readerError = m_setupError;
        qDebug().noquote() << m_setupError;
        return false;
    }
    const QJsonObject study = studyValue.toObject();

    m_setupVersion = text(study, "setupVersion");
    m_setupBelow5_5 = isVersionBelow5_5(m_setupVersion);
    QString version = m_setupVersion;
    if (version.isEmpty()) {
        version = text(study, "version");
        if (version == QLatin1String("2014.0.0"))
            version = QLatin1String(supportedVersion);
    }
    const QString supported = QLatin1String(supportedVersion);
    const int major = versionNumber(version, 0);
    if (major != versionNumber(supported, 0)) {
        qDebug("(Current Version: %s) - File Version not compatible: %s", supportedVersion, qPrintable(version));
        m_setupNewerMajor = major > versionNumber(supported, 0);
        return false;
    }
    m_setupVersionCompatible = true;
    m_setupNewerMinor = versionNumber(version, 1) > versionNumber(supported, 1);
    clearDefinitions();

    readStudyKeys(study);
    readSetupArrays(study);
    if (!readDocumentObjects(study))
        return false;
    m_setupWarnings.append(readerWarnings);
    if (!check)
        return true;

    QString report;
    const bool passed = checkSetup(report);
    if (readerWarnings.isEmpty() && passed)
        return true;
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String("CRITICAL")))
            continue;
        QString cleaned = line;
        cleaned.remove(QLatin1String("CRITICAL Error:"));
        readerError += cleaned.simplified() + QLatin1Char('\n');
    }
    if (readerError.isEmpty())
        readerError = readerWarnings.join(QLatin1Char('\n'));
    return false;
}

void Study::readStudyKeys(const QJsonObject &study)
{
    m_creator = text(study, "creator");
    m_fileVersion = number(study, "fileVersion");
    m_createVersion = text(study, "createVersion");
    m_modifyVersion = text(study, "modifyVersion");
    if (m_studyName.isEmpty())
        m_studyName = text(study, "name", 256);
    auto studyNumber = [](int value) { return (value > 999 || value < 0) ? 0 : value; };
    m_developmentStudy = studyNumber(number(study, "developmentStudy"));
    m_productionStudy = studyNumber(number(study, "productionStudy"));
    m_startYear = number(study, "startYear");
    m_multipleQC = flag(study, "multipleQC");
    m_showAsterisk = flag(study, "showAsterisk");
    m_showNavBar = flag(study, "showNavBar");
    m_useZtpidInModule = flag(study, "useZtpidInModule", true);
    m_blankSubLabel = flag(study, "blankSubLabel");
    m_dateRounding = uint(keyword(text(study, "dateRounding"), {"Beginning", "Middle", "End"}, 1, 0));
    auto readColour = [&study](const char *key, QColor &target) {
        const QColor colour(text(study, key));
        if (colour.isValid())
            target = QColor(colour.red(), colour.green(), colour.blue());
    };
    readColour("foregroundColor", m_foregroundColor);
    readColour("variablesColor", m_variablesColor);
    const QColor fill(text(study, "fillColor"));
    if (fill.isValid())
        m_fillColor = fill;
    m_addPidEnabled = flag(study, "addPidEnabled");
    m_viewModeEc = flag(study, "viewModeEc");
    m_pidCount = number(study, "pidCount");
    m_snap = flag(study, "snap");
    m_yearCutoff = uint(number(study, "yearCutoff"));
    m_crfGuides = flag(study, "crfGuides");
    m_varGuides = flag(study, "varGuides");
    m_uniqueFieldNames = flag(study, "uniqueFieldNames");
    m_boxHeight = number(study, "boxHeight");
    m_autoHelp = flag(study, "autoHelp");
    m_nextFieldId = number(study, "nextFieldId");
    m_nextModuleId = quint32(qMax(0, number(study, "nextModuleId")));
    m_studyHelp = text(study, "studyHelp");
    m_descriptionLen40 = number(study, "descriptionLen") == 40;
    m_nameLen80 = !has(study, "nameLen") || number(study, "nameLen") == 80;
    const QString autoReason = text(study, "autoReason");
    if (autoReason == QLatin1String("always")) {
        m_autoReason = 2;
        m_reasonIfNonBlank = flag(study, "reasonIfNonBlank");
        m_level = number(study, "level");
    } else {
        m_autoReason = autoReason == QLatin1String("per field") ? 0 : 1;
    }
    if (has(study, "eproInclude")) {
        const QString include = text(study, "eproInclude");
        m_eproName = include.contains(QLatin1String("name"));
        m_eproEmail = include.contains(QLatin1String("email"));
        m_eproPhone = include.contains(QLatin1String("phone"));
        m_eproTimeZone = include.contains(QLatin1String("timeZone"));
        m_eproLanguage = include.contains(QLatin1String("eproLanguage"));
        m_verifyIdCheck = include.contains(QLatin1String("verifyIDChk"));
        m_verifyConsentCheck = include.contains(QLatin1String("verifyConsentChk"));
    }
    m_sendInvite = keyword(text(study, "sendInvite"), {"never", "on demand"}, 1, 0);
    m_eproAppUsage = keyword(text(study, "eproAppUsage"), {"mobile", "web"}, 1, 0);
}

void Study::readSetupArrays(const QJsonObject &study)
{
    const QJsonArray levels = array(study, "levels");
    for (int i = 0; i < levels.size() && i < 8; ++i) {
        const QJsonObject element = levels.at(i).toObject();
        if (element.isEmpty()) {
            qDebug("Error: array element %d for object %s not found.\n", i, "levels");
            continue;
        }
        const int level = number(element, "level");
        if (level < 0 || level > 7) {
            readerWarnings.append(tr("Definition for impossible validation level '%1' has been discarded.").arg(level));
            m_levelLabels.insert(level, QString());
            continue;
        }
        m_levelLabels.insert(level, text(element, "label", 20));
    }
    for (const QJsonValue &value : array(study, "userPropTags")) {
        const QJsonObject element = value.toObject();
        if (element.isEmpty())
            continue;
        const QString name = text(element, "name", 80);
        if (name.isEmpty())
            continue;
        const QString description = text(element, "description", 40);
        const QString alias = text(element, "alias", 80);
        if (!description.isEmpty())
            setTagDescription(name, description);
        if (!alias.isEmpty())
            addTagAlias(name, alias);
    }
    const QJsonArray properties = array(study, "userProperties");
    for (const QString &name : readUserProperties(properties, "ZTSTUDY_USER", 2, m_userPropertyValues))
        addUsedUserProperty(name);
}

bool Study::readDocumentObjects(const QJsonObject &study)
{
    if (!has(study, "styles"))
        qDebug("Error: study object %s not found\n", "styles");
    const QJsonArray styles = array(study, "styles");
    QStringList renamed;
    for (int i = 0; i < styles.size(); ++i) {
        const QJsonObject element = styles.at(i).toObject();
        if (element.isEmpty()) {
            qDebug("Error: style element %d not found\n", i);
            continue;
        }
        QString name = text(element, "styleName", 15);
        if (name.isEmpty() || m_styles.contains(name)) {
            const QString fresh = uniqueStyleName(name);
            if (!name.isEmpty() && renamed.contains(name)) {
                renameStyle(name, fresh);
                renamed.removeAll(name);
            } else {
                name = fresh;
            }
            renamed.append(fresh);
        }
        auto *style = new Field(this, name, false);
        style->setId(quint32(i + 1));
        style->readSetupJson(element, true);
    }
    for (const QString &name : std::as_const(renamed))
        readerWarnings.append(tr("Style: %1: Duplicate/Blank style name has been renamed.").arg(name));
    recoverDefaultStyles();

    if (has(study, "modules")) {
        const QJsonArray modules = array(study, "modules");
        for (int i = 0; i < modules.size(); ++i) {
            const QJsonObject element = modules.at(i).toObject();
            if (element.isEmpty()) {
                qDebug("Error: module element %d not found\n", i);
                continue;
            }
            if (number(element, "id") <= 0)
                continue;
            auto *module = new Module(this, false, true);
            if (!module->readSetupJson(element)) {
                delete module;
                return false;
            }
        }
        for (const Module *module : std::as_const(m_moduleRoots)) {
            if (module->recovered())
                readerWarnings.append(
                        tr("Module: %1: Duplicate/Blank module name has been renamed.").arg(module->getName(false)));
        }
    }
    if (has(study, "plates")) {
        const QJsonArray plates = array(study, "plates");
        for (int i = 0; i < plates.size(); ++i) {
            const QJsonObject element = plates.at(i).toObject();
            if (element.isEmpty()) {
                qDebug("Error: plate element %d not found\n", i);
                continue;
            }
            const int plateNumber = number(element, "number");
            if (plateNumber < 1 || plateNumber > 511) {
                qDebug("Error: Invalid plate number '%d'\n", plateNumber);
                return false;
            }
            auto *plate = new Plate(this);
            plate->setPosition(i + 1);
            if (!plate->readSetupJson(element)) {
                delete plate;
                return false;
            }
        }
    }
    return true;
}

bool Study::probeOldSetupHeader(const QByteArray &body)
{
    m_setupEmpty = false;
    m_setupVersionCompatible = false;
    m_setupNewerMajor = false;
    const QByteArray head = body.left(20);
    if (head.isEmpty()) {
        m_setupEmpty = true;
        return false;
    }
    const QByteArray prefix("<ZTdesign v");
    if (!head.startsWith(prefix))
        return false;
    const double version = head.mid(prefix.size(), 3).toDouble();
    m_oldBelow3_8 = version < 3.8;
    m_oldAtMost3_8 = version <= 3.8;
    m_oldBetween3_8And4_4 = version > 3.8 && version < 4.4;
    return true;
}

// ---- consistency check ------------------------------------------------------

bool Study::checkSetup(QString &report)
{
    bool critical = false;
    auto line = [&report](const QString &text) { report += text + QLatin1Char('\n'); };

    sortPlates();
    QList<Plate *> plates;
    for (Plate *plate : std::as_const(m_plates)) {
        if (!plate->isControlNumberPlate())
            plates.append(plate);
    }

    QStringList labels;
    bool duplicateLabel = false;
    for (const QString &label : std::as_const(m_levelLabels)) {
        if (label.isEmpty())
            continue;
        if (labels.contains(label))
            duplicateLabel = true;
        else
            labels.append(label);
    }
    if (duplicateLabel)
        line(tr("Workflow labels for Quorvane validation levels must be unique."));

    for (Field *style : std::as_const(m_styles)) {
        QStringList messages;
        bool styleCritical = false;
        if (style->validateStyle(messages, styleCritical))
            continue;
        const QString prefix = tr("Style: %1: ").arg(style->getStyleName());
        for (const QString &message : std::as_const(messages))
            line(prefix + message);
    }

    QStringList seen;
    QHash<QString, QString> firstModule;
    for (const Module *module : std::as_const(m_moduleRoots)) {
        if (!m_uniqueFieldNames)
            seen.clear();
        const QString moduleName = module->getName(false);
        for (const Field *field : module->fields()) {
            const QString name = field->getName(false);
            if (field->getAlias(false).isEmpty() || name.isEmpty())
                line(tr("Module: %1, Field: %2: CRITICAL Error: Field name and alias must be specified.")
                             .arg(moduleName, name));
            if (seen.contains(name)) {
                if (m_uniqueFieldNames)
                    line(tr("Module: %1, Field: %2: CRITICAL Error: non-unique field name. Field name also exists "
                            "in Module: %3")
                                 .arg(moduleName, name, firstModule.value(name)));
                else
                    line(tr("Module: %1, Field: %2: CRITICAL Error: duplicate field name. Field name already exists "
                            "in the module")
                                 .arg(moduleName, name));
                critical = true;
            } else {
                seen.append(name);
                if (m_uniqueFieldNames)
                    firstModule.insert(name, moduleName);
            }
            if (field->getAlias(false).isEmpty() || name.isEmpty())
                critical = true;
        }
    }

    int referencePlate = 0;
    QString referenceFormat;
    QString referenceLegal;
    uint referenceStore = 0;
    for (Plate *plate : std::as_const(plates)) {
        const QList<Field *> fields = plate->getFields(true);
        QMultiMap<QString, int> instances;
        for (const ModuleRef *instance : plate->moduleRefs()) {
            const QString name = instance->getModuleName(false);
            if (instances.contains(name, instance->instance()))
                report += tr("Plate: %1, ModuleRef: %2[%3]: duplicate instance number. Multiple module instances "
                             "on a plate must be unique\n")
                                  .arg(plate->number())
                                  .arg(name)
                                  .arg(instance->instance());
            else
                instances.insert(name, instance->instance());
        }
        QString message;
        bool plateCritical = false;
        if (!plate->validateKeyFields(message, &plateCritical)) {
            report += tr("Plate %1: ").arg(plate->number());
            if (plateCritical) {
                report += tr("CRITICAL Error: ");
                critical = true;
            }
            report += message + QLatin1Char('\n');
        }
        if (fields.isEmpty())
            continue;
        const int idIndex = plate->isSequenceCoded() ? 0 : 1;
        if (plate->number() != 501 && idIndex < fields.size()) {
            const Field *id = fields.at(idIndex);
            if (referencePlate == 0) {
                referencePlate = plate->number();
                referenceFormat = id->getFormat();
                referenceLegal = id->getLegal(false);
                referenceStore = id->getStore();
            } else {
                const int number = id->getNumber(true) + 1;
                if (id->getFormat() != referenceFormat)
                    report += tr("Plate %1 Field %2: Format is different on plate %3\n")
                                      .arg(plate->number()).arg(number).arg(referencePlate);
                if (id->getLegal(false) != referenceLegal)
                    report += tr("Plate %1 Field %2: Legal is different on plate %3\n")
                                      .arg(plate->number()).arg(number).arg(referencePlate);
                if (id->getStore() != referenceStore)
                    report += tr("Plate %1 Field %2: Store is different on plate %3\n")
                                      .arg(plate->number()).arg(number).arg(referencePlate);
            }
        }
        for (int i = 0; i < fields.size(); ++i) {
            Field *field = fields.at(i);
            const int number = field->getNumber(true) + 1;
            QStringList messages;
            bool fieldCritical = false;
            if (!field->validate(messages, fieldCritical)) {
                critical = critical || fieldCritical;
                const QString prefix = tr("Plate %1 Field %2: ").arg(plate->number()).arg(number);
                for (const QString &text : std::as_const(messages))
                    line(prefix + text);
            }
            // The limit covers the name a user sees in listings: the alias.
            if (!m_nameLen80 && field->getAlias(false).size() > 32)
                report += tr("Plate %1 Field %2: Field name exceeds the allowed length of %3 characters\n")
                                  .arg(plate->number()).arg(number).arg(32);
            const QString description = field->getDescription(false);
            if (!m_descriptionLen40 && description.size() > 25)
                report += tr("Plate %1 Field %2: Field description exceeds the allowed length of %3 characters\n")
                                  .arg(plate->number()).arg(number).arg(25);
            for (int j = 0; j < i; ++j) {
                if (fields.at(j)->getDescription(false) == description) {
                    report += tr("Plate %1 Field %2: Description does not uniquely identify this field on Query "
                                 "Reports\n")
                                      .arg(plate->number()).arg(number);
                    break;
                }
            }
        }
    }
    return !critical;
}
