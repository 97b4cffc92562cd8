#include "records/fielddata.h"

#include "base/dateconverter.h"
#include "base/legalvaluelists.h"
#include "model/codemaps.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/modulerecord.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/recordcodetexts.h"
#include "records/rsn_record.h"

#include <QCoreApplication>

namespace {

bool containsDigit(const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// Value labels of the pseudo plates, by plate, field and code.
struct PseudoLabel
{
    int plate;
    int field;
    int code;
    const char *text;
};

const PseudoLabel pseudoLabels[] = {
    {511, 0, 0, QT_TRANSLATE_NOOP("FieldData", "pending")},
    {511, 0, 1, QT_TRANSLATE_NOOP("FieldData", "new, not in Query report")},
    {511, 0, 2, QT_TRANSLATE_NOOP("FieldData", "new, in report not sent")},
    {511, 0, 3, QT_TRANSLATE_NOOP("FieldData", "resolved NA")},
    {511, 0, 4, QT_TRANSLATE_NOOP("FieldData", "resolved irrelevant")},
    {511, 0, 5, QT_TRANSLATE_NOOP("FieldData", "resolved corrected")},
    {511, 0, 6, QT_TRANSLATE_NOOP("FieldData", "new, in report and sent")},
    {511, 15, 1, QT_TRANSLATE_NOOP("FieldData", "no")},
    {511, 15, 2, QT_TRANSLATE_NOOP("FieldData", "yes")},
    {511, 21, 1, QT_TRANSLATE_NOOP("FieldData", "external")},
    {511, 21, 2, QT_TRANSLATE_NOOP("FieldData", "internal")},
    {510, 0, 1, QT_TRANSLATE_NOOP("FieldData", "approved")},
    {510, 0, 2, QT_TRANSLATE_NOOP("FieldData", "rejected")},
    {510, 0, 3, QT_TRANSLATE_NOOP("FieldData", "pending")},
    {999, 0, 0, QT_TRANSLATE_NOOP("FieldData", "missed")},
    {0, 0, 0, QT_TRANSLATE_NOOP("FieldData", "new")},
};

const char *const recordStatusLabels[] = {
    QT_TRANSLATE_NOOP("FieldData", "missed"),    QT_TRANSLATE_NOOP("FieldData", "final"),
    QT_TRANSLATE_NOOP("FieldData", "incomplete"), QT_TRANSLATE_NOOP("FieldData", "pending"),
    QT_TRANSLATE_NOOP("FieldData", "secondary"), QT_TRANSLATE_NOOP("FieldData", "secondary"),
    QT_TRANSLATE_NOOP("FieldData", "secondary"),
};

} // namespace

bool FieldData::isMissingCode(const QString &text) const
{
    return studyHasMissingCode(text);
}

bool FieldData::isLegalValue(const Field *definition, const QString &text) const
{
    if (!definition || text.isEmpty())
        return false;
    const QString legalText = definition->getExpandedLegal();
    const QString fmt = definition->getFormat();
    const int absolute = definition->getNumber(true);
    const bool keyField = absolute >= 4 && absolute <= 6;

    if (definition->isConstant()) {
        const QString constant = definition->getConstantValue();
        const bool codeOnStrictField = studyHasMissingCode(constant) && (definition->isEssential() || keyField);
        if (!codeOnStrictField) {
            if (absolute == 5)
                return text.toInt() == constant.toInt();
            if (absolute == 6)
                return text.toLongLong() == constant.toLongLong();
            return text == constant;
        }
    }

    switch (definition->getType()) {
    case Field::Number: {
        Plate *owner = definition->plate();
        if (absolute == 8 && owner && owner->number() == 501 && owner->isControlNumberPlate())
            return text.size() == 6 && checkDateFormat(text, text, QStringLiteral("yymmdd"), 1990, 0);
        if (fmt.isEmpty() && !containsDigit(text))
            return false;
        bool ok = false;
        if (absolute == 6) {
            text.toLongLong(&ok);
            if (!ok)
                return false;
        }
        if (legalText.isEmpty())
            return true;
        if (fmt.contains(QLatin1Char('.')) || text.contains(QLatin1Char('.'))) {
            const double numberValue = text.toDouble(&ok);
            return ok && inNumberRangeList(legalText, numberValue);
        }
        const qint64 numberValue = text.toLongLong(&ok);
        if (!ok)
            return false;
        if (legalText == QLatin1String("$(ids)")) {
            const SiteList *sites = study ? study->siteList() : nullptr;
            const SiteRecord *site = sites ? sites->getSite(sites->getSiteForSubject(quint64(numberValue))) : nullptr;
            return site && !site->errorMonitor;
        }
        return inIntegerRangeList(legalText, numberValue);
    }
    case Field::String: {
        if (legalText.isEmpty())
            return true;
        QStringList items;
        return splitLegalValueList(legalText, items) && items.contains(text);
    }
    case Field::Date: {
        const QString dateFormat = fmt.isEmpty() ? QStringLiteral("YY/MM/DD") : fmt;
        const QString dateLegal = legalText.isEmpty() ? text : legalText;
        const int pivot = definition->getYearCutoff() == 0 ? 1940 : int(definition->getYearCutoff());
        uint rounding = definition->getDateRounding();
        if (rounding == 0 && definition->usesStudyDateRounding() && study)
            rounding = study->dateRounding();
        return text.size() == dateFormat.size()
            && checkDateFormat(text, dateLegal, dateFormat, pivot, int(rounding));
    }
    case Field::VAS: {
        if (legalText.isEmpty())
            return true;
        bool ok = false;
        if (definition->getPrecision() < 1) {
            const int whole = text.toInt(&ok);
            return ok && inNumberRangeList(legalText, whole);
        }
        const double numberValue = text.toDouble(&ok);
        return ok && inNumberRangeList(legalText, numberValue);
    }
    case Field::Time:
        return checkTimeFormat(text, legalText.isEmpty() ? text : legalText, fmt);
    case Field::Choice:
    case Field::Check: {
        if (legalText.isEmpty())
            return true;
        bool ok = false;
        const int code = text.toInt(&ok);
        return ok && inNumberRangeList(legalText, code);
    }
    default:
        return false;
    }
}

bool FieldData::isLegalOrExempt(const QString &text) const
{
    if (!field || text.isEmpty() || studyHasMissingCode(text))
        return true;
    return isLegalValue(field, text);
}

bool FieldData::isBlankValue(const QString &text) const
{
    if (text.isEmpty())
        return true;
    if (!field)
        return false;
    if (type < NumberType || type > TimeType)
        return true;
    bool ok = false;
    const int code = text.toInt(&ok);
    if (type == ChoiceType || type == SingleBoxChoiceType) {
        const int boxes = field->getCodings().count();
        for (int box = 1; ok && box < boxes; ++box) {
            if (quint16(field->getBoxCode(box)) == code)
                return false;
        }
        return true;
    }
    if (type == CheckType)
        return !(ok && quint16(field->getBoxCode(1)) == code);
    return false;
}

bool FieldData::hasMissingCode(const Record *rec) const
{
    return rec && isMissingCode(rec->field(number));
}

bool FieldData::hasMissingCodeForModuleRecord(const ModuleRecord *row) const
{
    if (!row)
        return false;
    return isMissingCode(row->value(int(row->sourcePositions.indexOf(number))));
}

bool FieldData::lacksRequiredValue(const Record *rec) const
{
    const QString text = rec ? rec->field(number) : QString();
    return field && isBlankValue(text) && (field->isEssential() || field->isRequired());
}

bool FieldData::lacksRequiredValueForModuleRecord(const ModuleRecord *row) const
{
    if (!row)
        return false;
    const QString text = row->value(int(row->sourcePositions.indexOf(number)));
    return field && isBlankValue(text) && (field->isEssential() || field->isRequired());
}

bool FieldData::hasProblemValue(const Record *rec) const
{
    const QString text = rec ? rec->field(number) : QString();
    if (isMissingCode(text))
        return field && field->isEssential();
    if (!field || isBlankValue(text))
        return false;
    return !isLegalValue(field, text);
}

bool FieldData::hasProblemValueForModuleRecord(const ModuleRecord *row) const
{
    if (!row)
        return false;
    const QString text = row->value(int(row->sourcePositions.indexOf(number)));
    if (isMissingCode(text))
        return field && field->isEssential();
    if (!field || isBlankValue(text))
        return false;
    return !isLegalValue(field, text);
}

int FieldData::stateOf(const QString &text, quint64 subject, uint visit, uint plateNo, int pending, int resolved,
                       int outstanding, const RSN_record *reason) const
{
    if (field && field->getBlinded() == 1) {
        const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
        if (!permissions || !permissions->canSeeBlinded(subject, int(visit), int(plateNo)))
            return 0;
    }
    if (pending > 0 || resolved > 0 || outstanding > 0 || reason) {
        if (outstanding > 0 || (reason && reason->status == 2))
            return 4;
        if (pending > 0 || (reason && (reason->status == 3 || reason->status == 0)))
            return 2;
        return 5;
    }
    if (isMissingCode(text))
        return field && field->isEssential() ? 3 : 5;
    if (isBlankValue(text)) {
        if (!field)
            return 0;
        return field->isEssential() || field->isRequired() ? 3 : 0;
    }
    if (!field)
        return 0;
    return isLegalValue(field, text) ? 0 : 3;
}

int FieldData::fieldState(const Record *rec, bool honour) const
{
    if ((honour && !(viewFlags & 0x100000)) || !study || !rec)
        return 0;
    if (rec->isMissed(false) && number > 6)
        return 0;
    const RSN_record *reason = rec->findReason(number, false);
    if (reason && reason->status == 4)
        reason = nullptr;
    return stateOf(rec->field(number), rec->subjectId(), rec->visitNumber(), rec->plateNumber(),
                   rec->countPendingQueries(number), rec->countResolvedQueries(number),
                   rec->countOutstandingQueries(number, true), reason);
}

int FieldData::fieldStateForModuleRecord(const ModuleRecord *row) const
{
    if (!study || !row)
        return 0;
    const int position = int(row->sourcePositions.indexOf(number));
    const RSN_record *reason = row->reasonAt(position);
    if (reason && reason->status == 4)
        reason = nullptr;
    return stateOf(row->value(position), row->recordListSubjectId(), row->recordListVisit(),
                   row->recordListPlate(), row->countPendingAt(position), row->countResolvedAt(position),
                   row->countOutstandingAt(position, true), reason);
}

int FieldData::maxMissingCodeLength()
{
    if (!study)
        return missingWidth;
    if (missingWidth < 0) {
        int longest = 0;
        const QMap<QString, QString> &codes = study->missingValueMap();
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            longest = qMax(longest, int(it.key().size()));
        missingWidth = longest;
    }
    return missingWidth;
}

bool FieldData::hasConstantValue() const
{
    return study && field && field->isConstant() && !field->getConstantValue().isEmpty() && !isKeyField();
}

bool FieldData::isESignatureField() const
{
    if (!study || !field)
        return false;
    const int fieldType = field->getType();
    const uint use = field->getUse();
    return (fieldType == Field::Date && use == Field::ESignatureDateUse)
        || (fieldType == Field::Time && use == Field::ESignatureTimeUse)
        || (fieldType == Field::String && use == Field::ESignatureNameUse)
        || ((fieldType == Field::String || fieldType == Field::Choice) && use == Field::ESignatureReasonUse);
}

bool FieldData::isKeyField() const
{
    if (!field)
        return false;
    const int absolute = field->getNumber(true);
    return absolute >= 4 && absolute <= 6;
}

bool FieldData::isMasked() const
{
    return field && field->getBlinded() == 2;
}

QString FieldData::valueLabel(const QString &text, bool preferSubLabel, bool translate) const
{
    bool ok = false;
    const int code = text.toInt(&ok, 10);
    if (text.isEmpty() || !ok)
        return text;

    if (field) {
        if (type != NumberType && type != ChoiceType && type != SingleBoxChoiceType && type != CheckType)
            return text;
        const int boxes = field->getCodings().count();
        for (int box = 0; box < boxes; ++box) {
            if (field->getBoxCode(box) == code)
                return field->getCodeText(box, preferSubLabel, translate);
        }
        return text;
    }

    if (number == 1 && type == ChoiceType && study)
        return study->levelLabel(code);
    if (!plate)
        return text;
    return pseudoLabel(code, text);
}

QString FieldData::pseudoLabel(int code, const QString &text) const
{
    const int plateNo = plate->number();
    if (plateNo == 511 && number == 14) {
        const QCProblemMap *categories = study ? study->qcProblemMap() : nullptr;
        const QString label = categories ? categories->getLabel(code) : QString();
        return label.isEmpty() ? tr("Query Category Code %1").arg(code) : label;
    }
    if (plateNo == 511 && number == 0 && code == 7)
        return RecordCodeTexts::pendingDelete();
    if (plateNo == 999 && number == 7) {
        const QString reason = code >= 1 ? RecordCodeTexts::missedReason(code) : QString();
        return reason.isEmpty() ? text : reason;
    }
    for (const PseudoLabel &entry : pseudoLabels) {
        if (entry.plate == plateNo && entry.field == number && entry.code == code)
            return tr(entry.text);
    }
    if (plateNo == 510 || plateNo == 511 || plateNo == 999 || plateNo == 0)
        return text;
    if (type == ChoiceType && code >= 0 && code <= 6)
        return tr(recordStatusLabels[code]);
    return text;
}
