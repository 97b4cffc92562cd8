#include "model/plate.h"

#include "base/legalvaluelists.h"
#include "base/rangelist.h"
#include "base/textchecks.h"
#include "model/field.h"
#include "model/formboxfinder.h"
#include "model/moduleref.h"
#include "model/study.h"

#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

Plate::Plate(Study *study)
    : m_study(study)
{
    m_tables.setPlate(this);
    if (study)
        study->addPlate(this);
}

Plate::Plate(Study *study, int number)
    : m_number(number),
      m_study(study)
{
    m_tables.setPlate(this);
    if (number == 510)
        m_description = QStringLiteral("Data Change Reasons");
    else if (number == 511)
        m_description = QStringLiteral("Quality Control Notes");
}

Plate::~Plate()
{
    m_destroying = true;
    m_fieldCache.clear();
    m_screenBreaks.clear();
    while (!m_moduleRefs.isEmpty())
        delete m_moduleRefs.takeFirst();
    if (m_number != 510 && m_number != 511 && m_study)
        m_study->removePlate(this);
    m_tables.clear();
}

QString Plate::translate(const QString &text) const
{
    if (!m_study)
        return text;
    return m_study->translate(text, QStringLiteral("%1:%2").arg(QStringLiteral("PLATE")).arg(m_number), QString());
}

QString Plate::getDescription(bool tran) const
{
    return tran ? translate(m_description) : m_description;
}

QString Plate::getHelp(bool tran) const
{
    return tran ? translate(m_help) : m_help;
}

QMap<int, QString> Plate::getScreenBreaks(bool tran) const
{
    if (!tran)
        return m_screenBreaks;
    QMap<int, QString> translated;
    for (auto it = m_screenBreaks.constBegin(); it != m_screenBreaks.constEnd(); ++it)
        translated.insert(it.key(), translate(it.value()));
    return translated;
}

QString Plate::getPropertyText(int index) const
{
    if (index == 0)
        return QString::number(m_number);
    if (index == 1)
        return translate(m_description);
    const auto it = m_userProperties.constFind(index);
    return it == m_userProperties.constEnd() ? QString() : translate(it.value());
}

QColor Plate::getFillColor(bool useStudyDefault) const
{
    if (m_fillColor.isValid() || !useStudyDefault)
        return m_fillColor;
    if (m_study && m_study->fillColor().isValid())
        return m_study->fillColor();
    return QColor(Qt::white);
}

bool Plate::isControlNumberPlate() const
{
    if (m_number != 501)
        return false;
    const QList<Field *> fields = getAllFields();
    return fields.size() == 3 && fields.at(0)->getName(false) == QLatin1String("ZTControlNum")
        && fields.at(1)->getName(false) == QLatin1String("ZTSiteNum")
        && fields.at(2)->getName(false) == QLatin1String("ZTReportDate");
}

void Plate::addModuleRef(ModuleRef *reference)
{
    m_moduleRefs.append(reference);
}

void Plate::removeModuleRef(ModuleRef *reference)
{
    m_moduleRefs.removeOne(reference);
    if (!m_destroying)
        refreshFieldCache();
}

void Plate::sortModuleRefs()
{
    std::stable_sort(m_moduleRefs.begin(), m_moduleRefs.end(), ModuleRef::lessByNumber);
}

void Plate::markFieldListsStale()
{
    m_signatureListsStale = true;
    m_timestampListsStale = true;
    m_reasonFieldStale = true;
}

void Plate::rebuildFieldCache()
{
    m_fieldCache.clear();
    for (const ModuleRef *reference : std::as_const(m_moduleRefs))
        m_fieldCache.append(reference->getFields(true));
    std::stable_sort(m_fieldCache.begin(), m_fieldCache.end(), Field::lessByAbsoluteNumber);
    // The signature and timestamp lists hold field numbers taken from the cache.
    markFieldListsStale();
}

QList<Field *> Plate::getFields(bool refresh)
{
    if (refresh || m_fieldCache.isEmpty())
        rebuildFieldCache();
    return m_fieldCache;
}

QList<Field *> Plate::getAllFields() const
{
    QList<Field *> fields;
    for (const ModuleRef *reference : m_moduleRefs)
        fields.append(reference->fields());
    return fields;
}

Field *Plate::getField(int absoluteNumber)
{
    if (m_fieldCache.isEmpty())
        rebuildFieldCache();
    for (Field *field : std::as_const(m_fieldCache)) {
        if (field->getNumber(true) == absoluteNumber)
            return field;
    }
    return nullptr;
}

Field *Plate::findFieldByAlias(const QString &alias, bool placedOnly)
{
    const QList<Field *> fields = placedOnly ? getFields() : getAllFields();
    for (Field *field : fields) {
        if (field->getExpandedAlias(false) == alias)
            return field;
    }
    return nullptr;
}

QList<Field *> Plate::getGroupFields(int groupId) const
{
    QList<Field *> group;
    for (Field *field : m_fieldCache) {
        if (field->getGroupFieldId() == groupId)
            group.append(field);
    }
    return group;
}

QList<int> Plate::getGroupIds() const
{
    QList<int> ids;
    for (const Field *field : m_fieldCache) {
        const int id = field->getGroupFieldId();
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

void Plate::refreshFieldCache()
{
    rebuildFieldCache();
    if (m_fieldCache.isEmpty()) {
        m_screenBreaks.clear();
        return;
    }
    for (int i = 0; i < m_fieldCache.size(); ++i) {
        Field *field = m_fieldCache.at(i);
        const int old = field->getNumber(true);
        field->setNumber(i + 1);
        const int now = field->getNumber(true);
        if (now < old && m_screenBreaks.contains(old + 1))
            m_screenBreaks.insert(now + 1, m_screenBreaks.take(old + 1));
    }
}

void Plate::buildSignatureLists()
{
    m_esigName.clear();
    m_esigDate.clear();
    m_esigTime.clear();
    m_esigReasonText.clear();
    m_esigReasonChoice.clear();
    m_esigReasonChoiceCodes.clear();
    m_localSignatureTimestamp.clear();
    const QList<Field *> fields = getFields();
    for (const Field *field : fields) {
        const int absolute = field->getNumber(true);
        if (field->isESignatureNameField()) {
            m_esigName.append(absolute);
        } else if (field->isESignatureDateField()) {
            m_esigDate.append(absolute);
        } else if (field->isESignatureTimeField()) {
            m_esigTime.append(absolute);
        } else if (field->isStringReasonField()) {
            m_esigReasonText.append(absolute);
        } else if (field->isChoiceReasonField()) {
            m_esigReasonChoice.append(absolute);
            const FieldCodings codings = field->getCodings();
            m_esigReasonChoiceCodes.append(codings.isEmpty() ? 0 : field->getBoxCode(0));
        } else if (field->isSignatureTimestampField()) {
            m_localSignatureTimestamp.append(absolute);
        }
    }
    m_signatureListsStale = false;
}

bool Plate::hasSignatureFields(bool includeLocalTimestamp)
{
    if (m_fieldCache.isEmpty())
        rebuildFieldCache();
    if (m_signatureListsStale)
        buildSignatureLists();
    return !m_esigName.isEmpty() || !m_esigDate.isEmpty() || !m_esigTime.isEmpty() || !m_esigReasonText.isEmpty()
        || !m_esigReasonChoice.isEmpty() || (includeLocalTimestamp && !m_localSignatureTimestamp.isEmpty());
}

void Plate::getSignatureFields(QList<int> &names, QList<int> &dates, QList<int> &times, QList<int> &reasonTexts,
                               QList<int> &reasonChoices, QList<int> &reasonChoiceCodes)
{
    hasSignatureFields(false);
    names = m_esigName;
    dates = m_esigDate;
    times = m_esigTime;
    reasonTexts = m_esigReasonText;
    reasonChoices = m_esigReasonChoice;
    reasonChoiceCodes = m_esigReasonChoiceCodes;
}

void Plate::getSignatureFields(QList<int> &names, QList<int> &dates, QList<int> &times, QList<int> &reasonTexts,
                               QList<int> &reasonChoices, QList<int> &reasonChoiceCodes,
                               QList<int> &localSignatureTimestamps)
{
    getSignatureFields(names, dates, times, reasonTexts, reasonChoices, reasonChoiceCodes);
    localSignatureTimestamps = m_localSignatureTimestamp;
}

bool Plate::hasESignatureReasonField()
{
    if (m_fieldCache.isEmpty())
        rebuildFieldCache();
    if (m_reasonFieldStale) {
        m_reasonFieldStale = false;
        m_hasReasonField = false;
        for (const Field *field : std::as_const(m_fieldCache)) {
            if (field->isESignatureReasonField()) {
                m_hasReasonField = true;
                break;
            }
        }
    }
    return m_hasReasonField;
}

void Plate::buildTimestampLists()
{
    m_localCreationTimestamp.clear();
    m_localModificationTimestamp.clear();
    m_language.clear();
    const QList<Field *> fields = getFields();
    for (const Field *field : fields) {
        const int absolute = field->getNumber(true);
        if (field->isCreationTimestampField())
            m_localCreationTimestamp.append(absolute);
        else if (field->isModificationTimestampField())
            m_localModificationTimestamp.append(absolute);
        else if (field->isLanguageField())
            m_language.append(absolute);
    }
    m_timestampListsStale = false;
}

void Plate::getTimestampFields(QList<int> &creation, QList<int> &modification, QList<int> &language)
{
    if (m_fieldCache.isEmpty())
        rebuildFieldCache();
    if (m_timestampListsStale)
        buildTimestampLists();
    creation = m_localCreationTimestamp;
    modification = m_localModificationTimestamp;
    language = m_language;
}

void Plate::getTimestampFields(QList<int> &creation, QList<int> &modification)
{
    QList<int> language;
    getTimestampFields(creation, modification, language);
}

bool Plate::validateKeyFields(QString &message, bool *critical)
{
    message.clear();
    if (critical)
        *critical = false;
    const QList<Field *> fields = getFields();
    const int needed = m_sequenceCoded ? 1 : 2;
    if (fields.size() < needed) {
        if (fields.isEmpty()) {
            message = m_sequenceCoded ? tr("ID field is not defined.") : tr("Sequence and ID fields are not defined.");
            return false;
        }
        if (critical)
            *critical = true;
        message = tr("ID field is not defined.");
        return false;
    }
    for (int i = 0; i < needed; ++i) {
        const int type = fields.at(i)->getType();
        if (type == Field::Unknown || type == Field::String || type == Field::Date) {
            if (critical)
                *critical = true;
            message = tr("Key field with non-numeric type.");
            return false;
        }
    }
    const QString idRange = QStringLiteral("0~281474976710655");
    const quint64 idMaximum = Q_UINT64_C(281474976710655);
    if (m_sequenceCoded)
        return validateKeyField(fields.at(0), 0, idMaximum, 15, idRange, tr("ID"), message, critical);
    if (!validateKeyField(fields.at(0), 0, 65535, 5, QStringLiteral("0~65535"), tr("Sequence"), message, critical))
        return false;
    return validateKeyField(fields.at(1), 0, idMaximum, 15, idRange, tr("ID"), message, critical);
}

bool Plate::validateKeyField(const Field *field, quint64 minimum, quint64 maximum, uint maxStore,
                             const QString &range, const QString &label, QString &message, bool *critical)
{
    auto fail = [&](const QString &text) {
        if (critical)
            *critical = true;
        message = text;
        return false;
    };
    if (!field)
        return false;
    const int type = field->getType();
    if (type == Field::Number && field->getStore() > maxStore)
        return fail(tr("%1 field has invalid store length (Max: %2).").arg(label).arg(maxStore));
    if (type == Field::VAS && field->getPrecision() > 0)
        return fail(tr("%1 field with precision greater than zero (Decimals not allowed).").arg(label));
    static const QRegularExpression notPositiveInteger(QStringLiteral("[^n0-9]"));
    const QString format = field->getFormat();
    if (!format.isEmpty() && format.contains(notPositiveInteger))
        return fail(tr("%1 field with invalid format (Only positive integers allowed).").arg(label));

    const QString legal = field->getLegal(false);
    if (legal.isEmpty() || legal.startsWith(QLatin1Char('$')))
        return true;
    if (field->getNumber(true) == 6) {
        IdRangeList ranges;
        bool valid = ranges.parse(legal);
        for (int i = 0; valid && i < ranges.count(); ++i)
            valid = ranges.high(i) <= Q_UINT64_C(281474976710655) && ranges.low(i) <= Q_UINT64_C(281474976710655);
        if (!valid)
            return fail(tr("%1 field has invalid legal range (Subject ID Range limits: %2).").arg(label, range));
        return true;
    }
    QString compact = legal;
    compact.remove(QLatin1Char(' '));
    double lowest = 0;
    double highest = 0;
    const bool valid = numbersWithinRange(compact, qint64(minimum), qint64(maximum), int(maxStore))
        && numberRangeListBounds(legal, lowest, highest) && lowest >= double(minimum) && highest <= double(maximum);
    if (!valid)
        return fail(tr("%1 field has invalid legal range (Range limits: %2).").arg(label, range));
    return true;
}

bool Plate::lessByNumber(const Plate *a, const Plate *b)
{
    // A missing item sorts first, so that the order stays a strict weak order.
    if (!a || !b)
        return !a && b;
    return a->m_number < b->m_number;
}

void Plate::updateCrfRects(QImage img, bool *rectsChanged)
{
    if (rectsChanged)
        *rectsChanged = false;
    if (img.isNull())
        return;
    const FormBoxFinder page(img);
    for (Field *field : getAllFields()) {
        if (field->rects().isEmpty())
            continue;
        const QRect first = field->rects().first();
        const QRect probed =
            field->getType() == Field::VAS ? page.fitFieldLine(first) : page.fitFieldBox(first);
        // Nothing found: keep the field's position rather than move it to the corner.
        if (!probed.isValid())
            continue;
        const QRect current = field->crfRect();
        if (qAbs(probed.left() - current.left()) > 5 || qAbs(probed.top() - current.top()) > 5) {
            field->setCrfRect(probed);
            if (rectsChanged)
                *rectsChanged = true;
        }
    }
}

void Plate::readTips(QTextStream &stream)
{
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.startsWith(QLatin1String("PAGE")))
            return;
        if (!line.startsWith(QLatin1String("FIELD")))
            continue;
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        const QString name = (hash >= 0 ? line.mid(hash + 1) : line).trimmed();
        Field *found = nullptr;
        for (Field *field : getFields()) {
            if (field->getName(false) == name) {
                found = field;
                break;
            }
        }
        if (!found || stream.atEnd())
            continue;
        const QString type = stream.readLine();
        if (type.startsWith(QLatin1String("TYPE")) && !type.endsWith(QLatin1String("skip")) && !found->rects().isEmpty())
            found->setTip(found->rects().first());
    }
}

#include "moc_plate.cpp"
