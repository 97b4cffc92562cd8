#include "model/study.h"

#include "model/field.h"
#include "model/module.h"
#include "model/plate.h"

#include <algorithm>

#include "model/codemaps.h"
#include "model/conditionmap.h"
#include "model/lutmap.h"
#include "model/pagemap.h"
#include "model/qcproblemmap.h"
#include "model/sitelist.h"
#include "model/visitmap.h"
#include "records/edcuserperm.h"
#include "model/reqlist.h"
#include "model/translation.h"
#include "net/db.h"
#include "net/ztidmap.h"
#include "records/watermarklist.h"

#include <QIODevice>
#include <QTextStream>

Study::Study(DB *db, QObject *parent)
    : QObject(parent), m_db(db)
{
    initMaps();
    seedPropertyTags();
    for (int level = 0; level <= 7; ++level)
        m_levelLabels.insert(level, tr("Level %1").arg(level));
    m_reqList = new ReqList(db, this);
    m_waitLoop = new QEventLoop(this);
    if (db)
        m_serverClock.setServerOffset(db->getServerTimeOffset());
    connect(this, &Study::RequestProcessed, this, &Study::slotQuit);
    if (db)
        connect(db, &DB::disconnected, this, &Study::slotLostConnection);
}

ZTidmap *Study::idMap()
{
    prepareIdMap();
    return m_idMap.data();
}

Study::~Study()
{
    m_destroying = true;
    // Replies still on their way must not reach a study that is gone.
    if (DB *db = m_db.data())
        db->cancelRequestsFor(this);
    delete m_idMap.data();
    delete m_translation.data();
    clearDefinitions();
}

void Study::setStudy(int number, const QString &name)
{
    m_studyNumber = number;
    m_studyName = name;
    DB *db = m_db.data();
    setPermissions(new EdcUserPerm(this, db ? db->getUserName() : QString()));
}

QString Study::getName(bool translated) const
{
    return translated ? translate(m_studyName, QString()) : m_studyName;
}

QString Study::translate(const QString &text, const QString &context, const QString &extra) const
{
    const Translation *translation = m_translation.data();
    if (!translation)
        return text;
    if (!extra.isEmpty())
        return translation->translate(text, context, extra);
    return translation->translateAt(text, context, m_languageIndex);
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

void Study::initMaps()
{
    m_lutMap = std::make_unique<LutMap>();
    m_pageMap = std::make_unique<PageMap>();
    m_pageMap->setStudy(this);
    m_visitMap = std::make_unique<VisitMap>();
    for (auto &map : m_conditionMaps)
        map = std::make_unique<ConditionMap>();
    m_qcProblemMap = std::make_unique<QCProblemMap>();
    m_siteList = std::make_unique<SiteList>();
}

ConditionMap *Study::conditionMap(int kind) const
{
    return kind >= 0 && kind < 4 ? m_conditionMaps[kind].get() : nullptr;
}

void Study::setPermissions(EdcUserPerm *permissions)
{
    if (m_permissions.get() == permissions)
        return;
    m_permissions.reset(permissions);
    m_visitMap->setPermissions(permissions);
    m_siteList->setUserPermissions(permissions);
}

void Study::readVisitMap(const QByteArray &bytes)
{
    QTextStream stream(bytes, QIODevice::ReadOnly);
    m_visitMap->clear();
    m_visitMap->read(stream);
}

void Study::readPageMap(const QByteArray &bytes)
{
    QTextStream stream(bytes, QIODevice::ReadOnly);
    m_pageMap->clear();
    m_pageMap->read(stream);
}

void Study::readMissingValueMap(const QByteArray &bytes)
{
    QTextStream stream(bytes, QIODevice::ReadOnly);
    m_missingValueMap.clear();
    ::readMissingValueMap(m_missingValueMap, stream);
}

void Study::readCrfTypeMap(const QByteArray &bytes)
{
    QTextStream stream(bytes, QIODevice::ReadOnly);
    ::readCrfTypeMap(m_crfTypeMap, stream);
}

void Study::readConditionMap(int kind, const QByteArray &bytes)
{
    ConditionMap *map = conditionMap(kind);
    if (!map)
        return;
    QTextStream stream(bytes, QIODevice::ReadOnly);
    map->clear();
    map->read(kind, stream);
    map->loaded = true;
}

void Study::loadQCProblemMap(const QByteArray &bytes)
{
    QTextStream stream(bytes, QIODevice::ReadOnly);
    m_qcProblemMap->resetToDefaults();
    m_qcProblemMap->read(stream);
}

void Study::loadSites(const QByteArray &bytes)
{
    QTextStream stream(bytes, QIODevice::ReadOnly);
    m_siteList->clear();
    m_siteList->read(stream);
}

void Study::loadLookupTables(const QHash<QString, QByteArray> &files)
{
    for (const char *name : {"QC", "QCNOTE", "QCREPLY", "REASON"}) {
        const QString table = QString::fromLatin1(name);
        m_lutMap->loadLut(table, files.value(table));
    }
}

Plate *Study::getPlate(int number) const
{
    for (Plate *plate : m_plates) {
        if (plate->number() == number)
            return plate;
    }
    return nullptr;
}

QList<Plate *> Study::plates(bool filtered) const
{
    if (!filtered)
        return m_plates;
    QList<Plate *> list;
    for (Plate *plate : m_plates) {
        if (!plate->isControlNumberPlate())
            list.append(plate);
    }
    return list;
}

void Study::sortPlates()
{
    std::stable_sort(m_plates.begin(), m_plates.end(), Plate::lessByNumber);
}

Module *Study::getModule(quint32 id) const
{
    for (Module *module : m_moduleRoots) {
        if (module->getID() == id)
            return module;
    }
    return nullptr;
}

Module *Study::getModuleByName(const QString &name) const
{
    for (Module *module : m_moduleRoots) {
        if (module->getName(false) == name)
            return module;
    }
    return nullptr;
}

void Study::recoverDefaultStyles()
{
    struct DefaultStyle
    {
        const char *name;
        int type;
    };
    static const DefaultStyle defaults[] = {
        {"SimpleCheck", Field::Check},   {"SimpleChoice", Field::Choice}, {"SimpleDate", Field::Date},
        {"SimpleDateYYYY", Field::Date}, {"SimpleNumber", Field::Number}, {"SimpleString", Field::String},
        {"SimpleTime", Field::Time},     {"SimpleVAS", Field::VAS},
    };
    for (const DefaultStyle &entry : defaults) {
        const QString name = QLatin1String(entry.name);
        if (m_styles.contains(name))
            continue;
        auto *style = new Field(this, name, true);
        style->setType(entry.type);
        style->lockDefinedAttributes();
        if (name == QLatin1String("SimpleCheck")) {
            style->setBoxCode(0, 0);
            style->setCodeLabel(0, tr("Unchecked"));
            style->setBoxCode(1, 1);
            style->setCodeLabel(1, tr("Checked"));
        } else if (name == QLatin1String("SimpleDate")) {
            style->setStore(8);
            style->setDisplay(8);
            style->setFormat(QStringLiteral("yy/mm/dd"));
        } else if (name == QLatin1String("SimpleDateYYYY")) {
            style->setStore(10);
            style->setDisplay(10);
            style->setFormat(QStringLiteral("yyyy/mm/dd"));
        } else if (name == QLatin1String("SimpleTime")) {
            style->setFormat(QStringLiteral("hh:mm:ss"));
        }
        if (!m_setupEmpty)
            m_setupWarnings.append(
                tr("Style: %1: This default style was not found in the study setup and has been recovered.").arg(name));
    }
}

void Study::completeSetup()
{
    // Sorted, so that the same setup always gives its styles the same ids.
    QStringList names = m_styles.keys();
    names.sort();
    for (int i = 0; i < names.size(); ++i)
        m_styles.value(names.at(i))->setId(quint32(i + 1));

    for (Plate *plate : std::as_const(m_plates)) {
        if (plate->isSequenceCoded())
            continue;
        const Field *visit = plate->getField(5);
        if (!visit || visit->getType() != Field::Number)
            continue;
        const QString format = visit->getFormat();
        const bool digitsOnly =
            !format.isEmpty() && std::all_of(format.cbegin(), format.cend(), [](QChar c) { return c.isNumber(); });
        bool ok = false;
        const int number = format.toInt(&ok);
        if (digitsOnly && ok)
            plate->setFixedVisit(number);
    }
}

bool Study::validateDefinitions(QStringList &messages, bool &critical)
{
    critical = false;
    bool valid = true;
    QStringList names = m_styles.keys();
    names.sort();
    for (const QString &name : std::as_const(names)) {
        QStringList found;
        bool styleCritical = false;
        if (!m_styles.value(name)->validateStyle(found, styleCritical)) {
            valid = false;
            for (const QString &text : std::as_const(found))
                messages.append(tr("Style: %1: ").arg(name) + text);
        }
    }
    for (Plate *plate : std::as_const(m_plates)) {
        for (Field *field : plate->getAllFields()) {
            QStringList found;
            bool fieldCritical = false;
            if (field->validate(found, fieldCritical))
                continue;
            valid = false;
            critical = critical || fieldCritical;
            const QString prefix = tr("Plate %1 Field %2: ").arg(plate->number()).arg(field->getNumber(true) + 1);
            for (const QString &text : std::as_const(found))
                messages.append(prefix + text);
        }
        QString message;
        bool keyCritical = false;
        if (!plate->validateKeyFields(message, &keyCritical)) {
            valid = false;
            critical = critical || keyCritical;
            messages.append(tr("Plate %1: ").arg(plate->number())
                            + (keyCritical ? tr("CRITICAL Error: ") : QString()) + message);
        }
    }
    return valid;
}

#include "moc_study.cpp"
