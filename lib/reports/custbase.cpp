// The definition of a custom listing: its join, columns, titles and types.
#include "reports/custbase.h"

#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/fielddata.h"
#include "records/pltfield.h"
#include "records/pltfieldmap.h"
#include "records/substitutionnames.h"

namespace {

constexpr int kSubjectPosition = 6;
constexpr int kVisitPosition = 5;
constexpr int kPlatePosition = 4;

// Site, study and subject properties need no plate record.
bool isPlatelessTag(const QString &tag)
{
    return tag.contains(QLatin1String("ZTSITE_")) || tag.contains(QLatin1String("ZTSTUDY_"))
        || tag.contains(QLatin1String("ZTSUBJECT_"));
}

} // namespace

CustBase::CustBase(QObject *parent)
    : QObject(parent)
{
}

CustBase::~CustBase()
{
    clearRows();
}

void CustBase::clearRows()
{
    qDeleteAll(rows);
    rows.clear();
}

void CustBase::reset()
{
    joinAny = true;
    decodeCodes = labelsOnly = julianDates = fourDigitYears = dateImputation = false;
    useNames = numberPrefix = extraOption = opensTask = false;
    useAliases = platePrefix = true;
    siteMissing = subjectMissing = visitMissing = plateMissing = true;
    siteColumn.clear();
    subjectColumn.clear();
    aliasColumn.clear();
    visitColumn.clear();
    plateColumn.clear();
    subjectColumnCopy.clear();
    name.clear();
    title.clear();
    dateFormats.clear();
    specs.clear();
    plates.clear();
    fields.clear();
    displayOrder.clear();
    sortedPlatesCache.clear();
    sortKeys1.clear();
    sortKeys2.clear();
    descending = false;
    sortKind1 = sortKind2 = 0;
    clearRows();
}

bool CustBase::parseSpec(const QString &text)
{
    const QString join = text.section(QLatin1Char('='), 0, 0).trimmed();
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    const QString columnList = equals < 0 ? QString() : text.mid(equals + 1).trimmed();
    if (!study || !plateColumnMap) {
        errorText = tr("Study or plates not initialized.");
        return false;
    }
    joinPid = join.startsWith(QLatin1String("joinPID"));
    joinPidAny = joinPid && join.startsWith(QLatin1String("joinPIDANY"));
    joinAny = !joinPid && !join.startsWith(QLatin1String("joinALL"));

    // Columns of an earlier parse stay until the next reset; only the new ones are checked.
    const int firstNew = int(specs.size());
    QList<int> positions;
    for (const QString &item : columnList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int plate = item.section(QLatin1Char(':'), 0, 0).trimmed().toInt();
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        QString spec = colon < 0 ? QString() : item.mid(colon + 1).trimmed();
        int position = -1;
        const qsizetype dot = spec.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            bool ok = false;
            const int number = spec.toInt(&ok);
            position = ok ? number - 1 : -1;
        } else {
            bool ok = false;
            const int number = spec.left(dot).toInt(&ok);
            // Field 1 is the record's status: it carries no field properties.
            if (!ok || number < 2) {
                errorText = tr("Invalid spec %1.").arg(item);
                return false;
            }
            position = number - 1;
            spec = QStringLiteral("%1.%2").arg(number - 1).arg(spec.mid(dot + 1));
        }
        plates.append(plate);
        specs.append(spec);
        positions.append(position);
    }

    for (int t = firstNew; t < specs.size(); ++t) {
        const int plate = plates.at(t);
        const int position = positions.at(t - firstNew);
        if (plate < 1) {
            fields.append(nullptr);
            dateFormats.append(QString());
        } else {
            if (!study->getPlate(plate)) {
                errorText = tr("Invalid plate %1").arg(plate);
                return false;
            }
            PltField *columnSet = plateColumnMap->fieldOrAdd(plate);
            FieldData *entry = columnSet ? columnSet->column(position) : nullptr;
            const bool property = specs.at(t).contains(QLatin1Char('.'));
            if ((!entry || !entry->field) && property) {
                errorText = tr("Invalid field %1").arg(position + 1);
                return false;
            }
            fields.append(entry);
            if (position >= 0 && !property)
                specs[t].clear();
            QString format;
            if (entry && entry->field && !julianDates && entry->type == FieldData::DateType) {
                format = entry->field->getFormat().toLower();
                if (fourDigitYears && format.count(QLatin1String("yy")) == 1)
                    format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
            }
            dateFormats.append(format);
            if (entry)
                noteKeyField(t, entry);
        }
        if (!specs.at(t).isEmpty() && !checkProperty(t)) {
            errorText = tr("Invalid property %1").arg(specs.at(t));
            return false;
        }
    }
    return true;
}

void CustBase::noteKeyField(int column, const FieldData *entry)
{
    const QString text = QString::number(column);
    switch (entry->number) {
    case kSubjectPosition:
        if (study && study->usesSubjectAlias()) {
            if (aliasColumn.isEmpty())
                aliasColumn = text;
        } else {
            if (subjectColumn.isEmpty()) {
                subjectColumn = text;
                subjectColumnCopy = subjectColumn;
            }
            subjectMissing = false;
        }
        break;
    case kVisitPosition:
        if (visitColumn.isEmpty()) {
            visitColumn = text;
            visitMissing = false;
        }
        break;
    case kPlatePosition:
        if (plateColumn.isEmpty()) {
            plateColumn = text;
            plateMissing = false;
        }
        break;
    default:
        break;
    }
}

bool CustBase::checkProperty(int column)
{
    const QString spec = specs.at(column);
    const QString tag = study->getPropTagName(spec, true);
    const QString text = QString::number(column);
    if (tag.startsWith(QLatin1String("ZTSTUDY_")))
        return studyPropertyIndex(tag) >= 0;
    if (tag.startsWith(QLatin1String("ZTSUBJECT_"))) {
        if (subjectPropertyIndex(tag) < 0)
            return false;
        if (tag == QLatin1String("ZTSUBJECT_ID")) {
            subjectColumn = text;
            subjectMissing = false;
            subjectColumnCopy = subjectColumn;
        } else if (tag == QLatin1String("ZTSUBJECT_ALIAS") && aliasColumn.isEmpty()) {
            aliasColumn = text;
        }
        return true;
    }
    if (tag.startsWith(QLatin1String("ZTSITE_"))) {
        if (sitePropertyIndex(tag) < 0)
            return false;
        if (tag == QLatin1String("ZTSITE_ID") && siteColumn.isEmpty()) {
            siteColumn = text;
            siteMissing = false;
        }
        return true;
    }
    if (tag.startsWith(QLatin1String("ZTIMAGE_")))
        return imagePropertyIndex(tag) >= 0;
    if (tag.startsWith(QLatin1String("ZTVISIT_")))
        return visitPropertyIndex(tag) >= 0;
    if (tag.startsWith(QLatin1String("ZTPAGE_")))
        return pagePropertyIndex(tag) >= 0;
    if (tag.startsWith(QLatin1String("ZTPLATE_")))
        return platePropertyIndex(tag) >= 0;
    if (tag.startsWith(QLatin1String("ZTMODULE_")))
        return modulePropertyIndex(tag) >= 0;
    // A field property: "position.tag".
    if (!tag.contains(QLatin1Char('.')))
        return false;
    const QString property = study->getPropTagName(tag.section(QLatin1Char('.'), 1, 1).trimmed(), true);
    return variablePropertyIndex(property) >= 0 || modulePropertyIndex(property) >= 0;
}

bool CustBase::isPropertyWithoutPlate(int column) const
{
    if (fields.value(column) || !study)
        return false;
    return isPlatelessTag(study->getPropTagName(specs.value(column), true));
}

QList<int> CustBase::dataPlates() const
{
    QList<int> result;
    for (int t = 0; t < plates.size(); ++t) {
        const int plate = plates.at(t);
        if (plate >= 1 && !isPropertyWithoutPlate(t) && !result.contains(plate))
            result.append(plate);
    }
    return result;
}

QList<int> CustBase::sortedPlates()
{
    if (sortedPlatesCache.isEmpty())
        sortedPlatesCache = view ? viewPlates : dataPlates();
    std::sort(sortedPlatesCache.begin(), sortedPlatesCache.end());
    return sortedPlatesCache;
}

QString CustBase::columnTitle(int column) const
{
    if (column < 0 || column >= columnCount() || !study)
        return {};
    QString text = platePrefix ? QStringLiteral("%1:").arg(plates.at(column)) : QString();
    const FieldData *entry = fields.at(column);
    const QString spec = specs.at(column);
    if (entry && entry->field) {
        if (!spec.contains(QLatin1Char('.')))
            return text + entry->field->getExpandedDescription(true);
        const QString fieldName = useAliases ? entry->field->getExpandedAlias() : entry->field->getExpandedName();
        return text + fieldName + QLatin1Char('.') + study->getPropTagDescription(spec.section(QLatin1Char('.'), 1));
    }
    if (entry)
        return text + entry->description;
    const QString description = study->getPropTagDescription(spec);
    return isPlatelessTag(study->getPropTagName(spec, true)) ? description : text + description;
}

QString CustBase::columnName(int column, bool useAlias, bool withFieldNumber) const
{
    if (column < 0 || column >= columnCount())
        return {};
    QString text = platePrefix ? QStringLiteral("%1:").arg(plates.at(column)) : QString();
    const FieldData *entry = fields.at(column);
    const QString spec = specs.at(column);
    if (withFieldNumber && entry)
        text += QStringLiteral("%1:").arg(entry->number + 1);
    if (entry && entry->field) {
        text += useAlias ? entry->field->getExpandedAlias() : entry->field->getExpandedName();
        if (spec.contains(QLatin1Char('.')))
            text += QLatin1Char('.') + spec.section(QLatin1Char('.'), 1);
        return text;
    }
    if (entry)
        return text + (useAlias ? entry->alias : entry->name);
    if (study && isPlatelessTag(study->getPropTagName(spec, true)))
        return spec;
    return text + spec;
}

int CustBase::columnType(int column, bool includeSpecColumns) const
{
    if (column < 0 || column >= columnCount())
        return FieldData::StringType;
    const FieldData *entry = fields.at(column);
    if ((!specs.at(column).isEmpty() && !includeSpecColumns) || !entry)
        return FieldData::StringType;
    if (entry->type == FieldData::DateType && julianDates)
        return FieldData::NumberType;
    if (decodeCodes && (entry->type == FieldData::ChoiceType || entry->type == FieldData::CheckType
                        || entry->type == FieldData::SingleBoxChoiceType))
        return FieldData::StringType;
    return entry->type;
}

QString CustBase::columnDateFormat(int column) const
{
    return julianDates ? QString() : dateFormats.value(column);
}

FieldData *CustBase::columnField(int column, bool includeSpecColumns) const
{
    if (column < 0 || column >= columnCount())
        return nullptr;
    return specs.at(column).isEmpty() || includeSpecColumns ? fields.at(column) : nullptr;
}

int CustBase::subjectIdColumn() const
{
    for (int t = 0; t < columnCount(); ++t) {
        const FieldData *entry = fields.at(t);
        if (specs.at(t).isEmpty() && entry && entry->field && entry->field->getNumber(true) == kSubjectPosition)
            return t;
    }
    return 0;
}

#include "moc_custbase.cpp"
