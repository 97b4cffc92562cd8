#include "model/field.h"

#include "base/clock.h"
#include "base/dateconverter.h"
#include "base/legalvaluelists.h"
#include "base/rangelist.h"
#include "base/textchecks.h"
#include "model/plate.h"
#include "model/study.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

const quint64 maximumSubjectId = Q_UINT64_C(281474976710655);

// Collects findings: a critical one ends the check.
struct Findings
{
    QStringList &messages;
    bool &critical;
    bool failed = false;

    void add(const QString &text)
    {
        messages.append(text);
        failed = true;
        critical = false;
    }
    bool addCritical(const QString &text)
    {
        messages.append(Field::tr("CRITICAL Error: ") + text);
        failed = true;
        critical = true;
        return false;
    }
};

bool subjectIdRangesValid(const QString &legal)
{
    IdRangeList ranges;
    if (!ranges.parse(legal))
        return false;
    for (int i = 0; i < ranges.count(); ++i) {
        if (ranges.low(i) > maximumSubjectId || ranges.high(i) > maximumSubjectId)
            return false;
    }
    return true;
}

QChar firstLower(const QString &text)
{
    return text.isEmpty() ? QChar() : text.at(0).toLower();
}

} // namespace

int Field::boxesOnPage() const
{
    if (m_plate && m_plate->isECRF())
        return 1;
    return int(m_rects.size());
}

bool Field::validate(QStringList &messages, bool &critical)
{
    critical = false;
    Findings found{messages, critical};

    if (!m_parent)
        return found.addCritical(tr("Importing conflict - source field not found."));

    const QString alias = getAlias(false);
    const QString name = getName(false);
    if (alias.isEmpty() || name.isEmpty())
        return found.addCritical(tr("Field name and alias must be specified."));

    if (m_groupFieldId != 0 && quint32(m_groupFieldId) == m_id && getPrompt(false).isEmpty())
        found.add(tr("Prompt is a required property for the first field in a group."));

    const int type = getType();
    const uint store = getStore();
    const QString format = getFormat();
    const QString legal = getLegal(false);
    const int absolute = getNumber(true);

    if (type == Number || type == String || type == Date) {
        if (store == 0)
            return found.addCritical(tr("Store must be greater than zero."));
        if (m_display > store)
            found.add(tr("Display must not exceed Store."));
        if (m_display == 0)
            found.add(tr("Display must be greater than zero."));
    }

    if (type == Date) {
        if (format.isEmpty())
            return found.addCritical(tr("Format must be specified for date fields."));
        if (!legal.isEmpty()) {
            DateConverter dates;
            dates.setPivotYear(int(getYearCutoff()));
            const QString trimmedLegal = legal.trimmed();
            const QString trimmedFormat = format.trimmed();
            if (!dates.checkDateList(trimmedLegal, trimmedFormat)) {
                bool onlyToday = false;
                if (trimmedLegal.contains(QLatin1String("today"))) {
                    QString qtFormat = trimmedFormat;
                    qtFormat.replace(QLatin1Char('D'), QLatin1Char('d'));
                    qtFormat.replace(QLatin1Char('m'), QLatin1Char('M'));
                    qtFormat.replace(QLatin1Char('Y'), QLatin1Char('y'));
                    const QDate today = Clock::today();
                    const QDate moved = today.addYears(int(getYearCutoff()) + 99 - today.year());
                    QString replaced = trimmedLegal;
                    replaced.replace(QLatin1String("today"),
                                     QLatin1Char('"') + moved.toString(qtFormat) + QLatin1Char('"'));
                    onlyToday = dates.checkDateList(replaced, trimmedFormat);
                }
                if (onlyToday)
                    found.add(tr("Legal range %1 evaluates to be invalid.").arg(legal));
                else
                    return found.addCritical(tr("Legal, Format and Year specifications are incompatible."));
            }
        }
    }

    if (type == Time && format != QLatin1String("hh:mm:ss") && format != QLatin1String("hh:mm"))
        found.add(tr("A value for the Format property of Time fields/styles must be specified."));

    const FieldCodings codings = getCodings();
    const int codes = codings.count();
    const int n = boxesOnPage();
    if (type == Choice || type == Check) {
        if (codes == 0)
            found.add(tr("At least one choice code must be specified."));
        if (n > 1 && codes <= n)
            found.add(tr("Field boxes are not assigned valid codes"));
        if (type == Choice && n == 1) {
            for (const int box : codings.boxes()) {
                if (box == 0 || !codings.labels.value(box).trimmed().isEmpty())
                    continue;
                if (m_plate && m_plate->isECRF())
                    found.add(tr("eCRF choice fields cannot have blank labels."));
                else
                    found.add(tr("Drop-down choice fields cannot have blank labels."));
                break;
            }
        }
        if (codings.hasUniqueCodes()) {
            if (type == Check && n > 1)
                found.add(tr("Check fields should be assigned one box only."));
            if (!codings.hasUniqueLabels(!canOverride(CodesAttr)))
                found.add(tr("Choices must be assigned unique labels."));
        } else {
            return found.addCritical(tr("Choices must be assigned a unique code."));
        }
    }

    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    int maximumDigits = 10;
    if (type == Number) {
        if (!codings.hasUniqueCodes())
            found.add(tr("Duplicate codes defined."));
        if (!codings.hasUniqueLabels(true))
            found.add(tr("Duplicate coding label defined."));
        static const QRegularExpression numberFormat(
            QStringLiteral("(s|S){0,1}\\d*(n*)(\\.)?(?:(\\d+|n+))\\d*(n*)"));
        if (!format.isEmpty() && !numberFormat.match(format).hasMatch())
            found.add(tr("Format contains invalid characters for numeric field."));
        if (!format.isEmpty() && uint(format.size()) != store)
            found.add(tr("Store value does not match length of Format specification."));

        if (store > 9) {
            if (absolute == 6) {
                if (store > 14)
                    found.add(tr("Maximum allowable value is %1.").arg(maximumSubjectId));
            } else {
                const bool upperSigned = format.startsWith(QLatin1Char('S'));
                if (upperSigned)
                    maximumDigits = 11;
                if ((dot == -1 && store > uint(maximumDigits)) || dot > maximumDigits) {
                    if (dot > maximumDigits)
                        found.add(tr("The integer part of the format must not exceed %1 digits.").arg(10));
                    else
                        found.add(tr("Invalid store length for numeric field (Max: %1).").arg(10));
                } else if ((dot == -1 && store == uint(maximumDigits)) || dot == maximumDigits) {
                    if (upperSigned)
                        found.add(tr("Allowable range of possible values is %1-%2")
                                      .arg(QStringLiteral("-2147483648"), QStringLiteral("2147483647")));
                    else
                        found.add(tr("Maximum allowable value is %1.").arg(QStringLiteral("2147483647")));
                }
            }
        }

        const QString trimmedLegal = legal.trimmed();
        if (!trimmedLegal.isEmpty() && !trimmedLegal.startsWith(QLatin1Char('$'))) {
            const bool subjectIdField = absolute == 6 || !m_moduleRef;
            const bool subjectIdMode =
                (store >= 11 || (format.size() > 10 && firstLower(format) != QLatin1Char('s'))) && subjectIdField;
            if (subjectIdMode) {
                if (!subjectIdRangesValid(trimmedLegal))
                    return found.addCritical(
                        tr("Subject ID Legal range '%1' evaluates to be invalid.").arg(trimmedLegal));
            } else {
                double lowest = 0;
                double highest = 0;
                if (!numberRangeListBounds(legal, lowest, highest)) {
                    if ((dot == -1 && format.size() > maximumDigits) || dot > maximumDigits) {
                        found.add(tr("Invalid legal range specified. Legal ranges exceeding ten (10) digits are "
                                     "only supported for Subject ID fields."));
                    } else if (highest > 2147483647.0 && (store == 10 || format.size() == 10)) {
                        if (!subjectIdRangesValid(trimmedLegal))
                            found.add(tr("Invalid Subject ID legal range specified. Please enter a valid legal "
                                         "range."));
                    } else {
                        found.add(tr("Invalid legal range specified. Please enter a valid legal range."));
                    }
                } else if (lowest < 0) {
                    if (absolute == 6 && m_moduleRef)
                        return found.addCritical(tr("Negative values must not be allowed in the key fields."));
                    if (!format.isEmpty() && firstLower(format) != QLatin1Char('s'))
                        found.add(tr("The legal range and format are incompatible."));
                }
            }
        }
    }

    const QString constant = getConstantValue();
    if (isConstant() && !constant.isEmpty()) {
        bool ok = false;
        switch (type) {
        case Number: {
            if (!format.isEmpty() && !matchesFieldFormat(constant, format))
                found.add(tr("Constant value does not match the format specification."));
            if (format.contains(QLatin1Char('.')) || constant.contains(QLatin1Char('.'))) {
                const double value = constant.toDouble(&ok);
                if (!ok)
                    found.add(tr("Constant value must be a valid number."));
                else if (!legal.isEmpty() && !inNumberRangeList(legal, value))
                    found.add(tr("Constant value is not compatible with Legal specification."));
            } else {
                const qint64 value = constant.toLongLong(&ok);
                if (!ok && absolute == 6)
                    found.add(tr("Constant value contains invalid Subject ID."));
                else if (!ok)
                    found.add(tr("Constant value must be a valid number."));
                else if (!legal.isEmpty() && !inIntegerRangeList(legal, value))
                    found.add(tr("Constant value is not compatible with Legal specification."));
            }
            break;
        }
        case Time:
            if (!legal.isEmpty() && !checkTimeFormat(constant, legal, format))
                found.add(tr("Constant value is not compatible with Legal and Format specifications."));
            if (!QTime::fromString(constant, format).isValid())
                found.add(tr("Constant value is not compatible with Format or is an invalid time."));
            break;
        case VAS: {
            double value = 0;
            if (getPrecision() < 1) {
                value = constant.toInt(&ok);
                if (!ok) {
                    found.add(tr("Constant value must be a valid number."));
                    break;
                }
            } else {
                value = constant.toDouble(&ok);
                if (!ok) {
                    found.add(tr("Constant value must be a valid decimal number."));
                    break;
                }
            }
            if (value < getScaleMinimum() || value > getScaleMaximum())
                found.add(tr("Constant value must be within left and right values."));
            break;
        }
        case Choice:
        case Check: {
            const int value = constant.toInt(&ok);
            if (!ok)
                found.add(tr("Constant value must be a valid number."));
            else if (!legal.isEmpty() && !legal.startsWith(QLatin1String("$(")) && !inNumberRangeList(legal, value))
                found.add(tr("Constant value is not compatible with Legal specification."));
            if (codes > 0) {
                bool coded = false;
                for (const int box : codings.boxes()) {
                    if (codings.code(box) == value) {
                        coded = true;
                        break;
                    }
                }
                if (!coded)
                    found.add(tr("Constant value does not exist in codings table."));
            }
            break;
        }
        case Date: {
            uint rounding = getDateRounding();
            if (rounding == 0 && m_usesStudyDateRounding && m_study)
                rounding = m_study->dateRounding();
            if (!checkDateFormat(constant, legal, format.trimmed(), int(getYearCutoff()), int(rounding)))
                found.add(tr("Constant value is not compatible with Legal, Format and Year specifications."));
            break;
        }
        default:
            break;
        }
    }

    if (type == VAS && getLeftValue() == getRightValue())
        found.add(tr("Left and Right values for VAS field cannot be the same."));

    const uint use = getUse();
    bool useFits = true;
    if (use == VisitDateUse || use == ESignatureDateUse)
        useFits = type == Date;
    else if (use == ESignatureTimeUse)
        useFits = type == Time;
    else if (use == ESignatureNameUse || use == ESignatureReasonUse)
        useFits = type == String || type == Choice;
    if (!useFits)
        return found.addCritical(tr("Field Use is not compatible with field Type."));

    if (use == ESignatureReasonUse && type == String && store < 30) {
        found.add(tr("Store value for eSignature Reason fields must be at least 30."));
        return false;
    }
    return !found.failed;
}

bool Field::validateStyle(QStringList &messages, bool &critical)
{
    critical = false;
    bool failed = false;
    if (getName(false).contains(QLatin1String("$("))) {
        messages.append(tr("Meta-words cannot be used in the definition of Name."));
        failed = true;
    }
    const int type = getType();
    if ((type == Check || type == Choice || type == Number) && !getCodings().hasUniqueCodes()) {
        messages.append(tr("Duplicate codes defined."));
        return false;
    }
    return !failed;
}
