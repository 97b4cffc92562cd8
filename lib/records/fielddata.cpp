#include "records/fielddata.h"

#include "base/clock.h"
#include "base/dateconverter.h"
#include "base/legalvaluelists.h"
#include "model/codemaps.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/valuefitting.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace {

const QChar kDot(QLatin1Char('.'));
const QChar kZero(QLatin1Char('0'));
const QChar kPlus(QLatin1Char('+'));
const QChar kMinus(QLatin1Char('-'));

bool startsWith(const QString &text, QChar c)
{
    return !text.isEmpty() && text.at(0) == c;
}

bool isSign(QChar c)
{
    return c == kPlus || c == kMinus;
}

bool startsWithSign(const QString &text)
{
    return !text.isEmpty() && isSign(text.at(0));
}

// A number as typed: optional sign, digits with at most one point. Texts that
// QString::toDouble also reads ("nan", "inf", "1e3", " 5") are not numbers of
// a field.
bool isDecimalText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return pattern.match(text).hasMatch();
}

// The text before the first "." read as a whole number and written in decimal;
// false when it does not fit 64 bits.
bool intPartText(const QString &value, QString &out)
{
    const QString before = value.left(value.indexOf(kDot) < 0 ? value.size() : value.indexOf(kDot));
    if (before.isEmpty() || before == QLatin1String("+") || before == QLatin1String("-")) {
        out = QStringLiteral("0");
        return true;
    }
    bool ok = false;
    const qlonglong number = before.toLongLong(&ok);
    if (!ok)
        return false;
    out = QString::number(number);
    return true;
}

bool hasNonZeroDigit(const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit() && c != kZero)
            return true;
    }
    return false;
}

// Left-pads the part with "0" to the target after taking its sign or leading
// zero off as the format's first letter asks, then puts the sign back.
QString zeroFillPart(const QString &part, int length, QChar first)
{
    QString value = part;
    int target = length;
    QString sign;
    const bool negative = startsWith(value, kMinus);
    if (first == QLatin1Char('S')) {
        if (!value.isEmpty() && (isSign(value.at(0)) || value.at(0) == kZero))
            value.remove(0, 1);
        --target;
    } else if (first == QLatin1Char('s') && startsWithSign(value)) {
        sign = value.left(1);
        value.remove(0, 1);
        --target;
    }
    if (value.size() < target)
        value.prepend(QString(target - value.size(), kZero));
    if (first == QLatin1Char('S'))
        value.prepend(negative ? kMinus : kPlus);
    else
        value.prepend(sign);
    return value;
}

QString zeroFill(const QString &value, const QString &format)
{
    const QChar first = format.isEmpty() ? QChar() : format.at(0);
    const qsizetype formatDot = format.indexOf(kDot);
    if (formatDot < 0)
        return zeroFillPart(value, int(format.size()), first);
    const qsizetype dot = value.indexOf(kDot);
    const QString whole = dot < 0 ? value : value.left(dot);
    QString fraction;
    if (dot >= 0) {
        const qsizetype second = value.indexOf(kDot, dot + 1);
        fraction = value.mid(dot + 1, second < 0 ? -1 : second - dot - 1);
    }
    const int fractionLength = int(format.size() - formatDot - 1);
    if (fraction.size() < fractionLength)
        fraction.append(QString(fractionLength - fraction.size(), kZero));
    return zeroFillPart(whole, int(formatDot), first) + kDot + fraction;
}

bool finalCheck(const QString &value, const QString &format)
{
    if (value.isEmpty() || format.isEmpty())
        return true;
    qsizetype from = 0;
    const QChar first = format.at(0);
    if (first == QLatin1Char('S')) {
        if (!startsWithSign(value))
            return false;
        from = 1;
    } else if (first == QLatin1Char('s')) {
        if (!startsWithSign(value) && !value.at(0).isDigit())
            return false;
        from = 1;
    }
    const qsizetype end = qMin(value.size(), format.size());
    for (qsizetype i = from; i < end; ++i) {
        if (format.at(i) == QLatin1Char('n') ? !value.at(i).isDigit() : value.at(i) != format.at(i))
            return false;
    }
    return true;
}

// Strips a sign and leading zeros of a value longer than the limit, then puts
// the sign back in place of a leading zero or in front.
QString shortenSigned(const QString &value, qsizetype limit, bool plusForUnsigned)
{
    QString v = value;
    if (startsWithSign(v)) {
        const QChar sign = v.at(0);
        v.remove(0, 1);
        while (v.size() > limit && startsWith(v, kZero))
            v.remove(0, 1);
        if (v.size() == limit && startsWith(v, kZero))
            v[0] = sign;
        else
            v.prepend(sign);
    } else {
        while (v.size() > limit && startsWith(v, kZero))
            v.remove(0, 1);
        if (plusForUnsigned && v.size() == limit) {
            if (startsWith(v, kZero))
                v[0] = kPlus;
            else
                v.prepend(kPlus);
        }
    }
    return v;
}

QString fitToFormat(const QString &text, const QString &format, int &status)
{
    const QString original = text;
    QString value = text;
    const qsizetype formatDot = format.indexOf(kDot);
    const QString fmtInt = formatDot < 0 ? format : format.left(formatDot);
    const QString fmtFrac = formatDot < 0 ? QString() : format.mid(formatDot + 1);
    const bool bigS = startsWith(format, QLatin1Char('S'));
    const bool smallS = startsWith(format, QLatin1Char('s'));
    const qsizetype dots = value.count(kDot);

    if (dots == 1) {
        QString whole;
        if (!intPartText(value, whole)) {
            status = FieldData::DoesNotFit;
            return QString();
        }
        const QString fraction = value.mid(value.indexOf(kDot) + 1);
        if (formatDot < 0) {
            const bool dropped = hasNonZeroDigit(fraction);
            value = whole;
            if (value != QLatin1String("0") && value.size() < format.size() && smallS && startsWith(original, kPlus))
                value.prepend(kPlus);
            if (bigS && !startsWithSign(value)) {
                if (value.size() == format.size() && startsWith(value, kZero))
                    value[0] = kPlus;
                else
                    value.prepend(kPlus);
            }
            if (value.size() > format.size()) {
                status = FieldData::DoesNotFit;
                return QString();
            }
            if (dropped)
                status = FieldData::DigitsDropped;
            return value;
        }
        if (whole == QLatin1String("0") && startsWith(original, kMinus))
            whole = QStringLiteral("-");
        if (whole.size() < fmtInt.size() && !startsWith(whole, kMinus) && startsWith(fmtInt, QLatin1Char('s'))
            && startsWith(original, kPlus))
            whole.prepend(kPlus);
        if (bigS && !startsWithSign(whole)) {
            if (whole.size() == fmtInt.size() && startsWith(whole, kZero))
                whole[0] = kPlus;
            else
                whole.prepend(kPlus);
        }
        if (whole.size() > fmtInt.size()) {
            status = FieldData::DoesNotFit;
            return QString();
        }
        if (fmtFrac.size() >= fraction.size())
            return whole + kDot + fraction;
        if (hasNonZeroDigit(fraction.mid(fmtFrac.size())))
            status = FieldData::DigitsDropped;
        return whole + kDot + fraction.left(fmtFrac.size());
    }

    const qsizetype n = fmtInt.size();
    if (value.size() == n) {
        if (startsWith(fmtInt, QLatin1Char('S'))) {
            if (startsWith(value, kZero)) {
                value.remove(0, 1);
            } else if (!startsWithSign(value)) {
                status = FieldData::DoesNotFit;
                return QString();
            }
        }
    } else if (value.size() > n) {
        value = shortenSigned(value, n, startsWith(fmtInt, QLatin1Char('S')));
        if (value.size() > n && startsWith(value, kPlus) && !bigS)
            value.remove(0, 1);
        if (value.size() > n) {
            status = FieldData::DoesNotFit;
            return QString();
        }
    }
    return value;
}

QString fitToWidth(const QString &text, int width, int &status)
{
    QString value = text;
    if (value.size() > width) {
        value = shortenSigned(value, width, false);
        if (value.size() > width && startsWith(value, kPlus))
            value.remove(0, 1);
    }
    if (value.size() > width) {
        const qsizetype dot = value.indexOf(kDot);
        if (dot >= 0) {
            QString whole;
            if (!intPartText(value, whole) || whole.size() > width) {
                status = FieldData::DoesNotFit;
                return QString();
            }
            const QString rebuilt = (dot == 0 ? QString() : whole) + kDot + value.mid(dot + 1);
            const QString cut = rebuilt.left(width);
            if (hasNonZeroDigit(rebuilt.mid(width)))
                status = FieldData::DigitsDropped;
            if (status == FieldData::Accepted && cut.toDouble() != text.toDouble())
                status = FieldData::DigitsDropped;
            value = cut;
            if (value.endsWith(kDot))
                value.chop(1);
        } else {
            bool ok = false;
            const qlonglong number = value.toLongLong(&ok);
            if (!ok || QString::number(number).size() > width) {
                status = FieldData::DoesNotFit;
                return QString();
            }
        }
    }
    if (value.size() < text.size() && value.size() < width) {
        for (qsizetype i = 0; i < text.size() && value.size() < width; ++i) {
            const QChar c = text.at(i);
            if (c == kZero)
                value.insert(qMin(i, value.size()), kZero);
            else if (isSign(c) && (value.isEmpty() || value.at(0) != c))
                value.prepend(c);
            else
                break;
        }
    }
    if (value == QLatin1String("+") || value == QLatin1String("-") || value == QLatin1String("."))
        value = QStringLiteral("0");
    return value;
}

QString plainNumber(const QString &input, const QString &format, int width, int &status)
{
    bool ok = false;
    const double number = input.toDouble(&ok);
    if (!ok || !std::isfinite(number) || !isDecimalText(input)) {
        status = FieldData::NotANumber;
        return QString();
    }
    QString text = input;
    if (!format.isEmpty() && format.at(0) != QLatin1Char('s') && format.at(0) != QLatin1Char('S')) {
        if (startsWith(text, kMinus)) {
            status = FieldData::FormatMismatch;
            return QString();
        }
        if (startsWith(text, kPlus))
            text.remove(0, 1);
    }
    if (!format.isEmpty() && format.at(0).isDigit()) {
        const qsizetype dot = format.indexOf(kDot);
        const QString fmtInt = dot < 0 ? format : format.left(dot);
        if (std::fabs(number) >= 2147483648.0) {
            status = FieldData::FormatMismatch;
            return QString();
        }
        const QString whole = QString::number(int(number));
        bool matches = whole.size() == fmtInt.size();
        for (qsizetype i = 0; matches && i < fmtInt.size() && fmtInt.at(i).isDigit(); ++i)
            matches = whole.at(i) == fmtInt.at(i);
        if (!matches) {
            status = FieldData::FormatMismatch;
            return QString();
        }
    }
    if (format.isEmpty())
        return fitToWidth(text, width, status);

    QString value = fitToFormat(text, format, status);
    if (value.isEmpty())
        return value;
    value = zeroFill(value, format);
    if (!finalCheck(value, format)) {
        status = FieldData::FormatMismatch;
        return QString();
    }
    return value;
}

QString patternedValue(const QString &input, const QString &format, int &status)
{
    if (format.isEmpty())
        return input;
    QString text = input;
    if (text.size() > format.size()) {
        text.truncate(format.size());
        status = FieldData::CutToLength;
    }
    if (format.contains(QLatin1Char(':'))) {
        const QStringList formatParts = format.split(QLatin1Char(':'));
        QStringList parts = text.split(QLatin1Char(':'));
        const bool textHasColon = text.contains(QLatin1Char(':'));
        if (parts.size() > formatParts.size()) {
            parts = parts.mid(0, formatParts.size());
            status = FieldData::CutToLength;
        }
        bool putInFront = false;
        if (parts.size() < formatParts.size()) {
            const qsizetype missing = formatParts.size() - parts.size();
            if (!textHasColon) {
                parts = formatParts.mid(0, missing) + parts;
                putInFront = true;
            } else {
                parts += formatParts.mid(parts.size());
            }
            status = FieldData::Changed;
        }
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QString &part = parts[i];
            const QString &formatPart = formatParts.at(i);
            if (part.size() > formatPart.size()) {
                if (i != parts.size() - 1) {
                    status = FieldData::FormatMismatch;
                    return QString();
                }
                part.truncate(formatPart.size());
                status = FieldData::Changed;
            } else if (part.size() < formatPart.size()) {
                const QString zeros(formatPart.size() - part.size(), kZero);
                if (putInFront || i == 0)
                    part.prepend(zeros);
                else
                    part.append(zeros);
                if (status == FieldData::Accepted)
                    status = FieldData::Changed;
            }
        }
        text = parts.join(QLatin1Char(':'));
        text.replace(QLatin1Char('n'), kZero);
        for (qsizetype i = 0; i < text.size() && i < format.size(); ++i) {
            if (format.at(i) != QLatin1Char('n') && text.at(i) != format.at(i)) {
                status = FieldData::FormatMismatch;
                return QString();
            }
        }
    }
    if (!finalCheck(text, format)) {
        status = FieldData::FormatMismatch;
        return QString();
    }
    return text;
}

} // namespace

FieldData::FieldData(int valueType, int fieldNumber, int flag)
    : type(valueType), listFlag(quint8(flag)), number(fieldNumber), createdNumber(fieldNumber)
{
}

int FieldData::absoluteNumber() const
{
    return field ? field->getNumber(true) : number;
}

int FieldData::plateNumber() const
{
    return plate ? plate->number() : -1;
}

bool FieldData::studyHasMissingCode(const QString &text) const
{
    return study && !text.isEmpty() && isMissingValueCode(study->missingValueMap(), text);
}

qint64 FieldData::julianDay(const QString &value, const QString &format, int pivotYear)
{
    if (value.isEmpty() || format.isEmpty() || value.size() != format.size())
        return -1;
    QString normal = format;
    normal.replace(QLatin1Char('D'), QLatin1Char('d'));
    normal.replace(QLatin1Char('m'), QLatin1Char('M'));
    normal.replace(QLatin1Char('Y'), QLatin1Char('y'));
    const qint64 day = parseImputedDate(value, normal, pivotYear, 0);
    return day > 0 ? day - 1 : -1;
}

bool FieldData::isDateInFormat(const QString &value, const QString &dateFormat, int pivotYear) const
{
    int pivot = pivotYear;
    if (pivot <= 0)
        pivot = study ? study->getStartYear() : Clock::today().year();
    return julianDay(value, dateFormat, pivot) > 0;
}

bool FieldData::isTimeInFormat(const QString &value, const QString &timeFormat)
{
    const qsizetype length = value.size();
    if (length != timeFormat.size() || (length != 5 && length != 8))
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const bool separator = i == 2 || i == 5;
        if (separator ? value.at(i) != QLatin1Char(':') : !value.at(i).isDigit())
            return false;
    }
    if (value.left(2).toInt() >= 24 || value.mid(3, 2).toInt() >= 60)
        return false;
    return length == 5 || value.mid(6, 2).toInt() < 60;
}

bool FieldData::hasPlainNumberFormat() const
{
    if (type != NumberType)
        return false;
    return isPlainNumberFormat(field ? field->getFormat() : format);
}

int FieldData::recordFieldCount() const
{
    if (!study || !plate)
        return 0;
    switch (plate->number()) {
    case 510:
        return 12;
    case 511:
        return 22;
    case 999:
        return 11;
    default:
        return int(plate->getFields().size()) + 8 + (plate->isSequenceCoded() ? 1 : 0);
    }
}

QString FieldData::normalizeValue(const QString &text, int &status) const
{
    status = Accepted;
    if (text.isEmpty())
        return text;

    QString fmt;
    int width = 0;
    int effectiveType = type;
    if (field) {
        fmt = field->getFormat();
        if (type == TimeType) {
            fmt.replace(QLatin1String("hh"), QLatin1String("nn"));
            fmt.replace(QLatin1String("mm"), QLatin1String("nn"));
            fmt.replace(QLatin1String("ss"), QLatin1String("nn"));
        }
        if (fmt.contains(QLatin1Char(':')) && field->getType() == Field::Number && type == StringType)
            effectiveType = NumberType;
        width = fmt.isEmpty() ? int(field->getStore()) : int(fmt.size());
        if (field->getNumber(true) == 6) {
            if (fmt.isEmpty())
                fmt = QString(width, QLatin1Char('n'));
            // Subject ids are unsigned: a negative number is no subject id.
            bool ok = false;
            const quint64 id = text.toULongLong(&ok);
            QString padded = QString::number(id);
            if (padded.size() < fmt.size())
                padded.prepend(QString(fmt.size() - padded.size(), kZero));
            bool fits = ok && padded.size() <= fmt.size();
            for (qsizetype i = 0; fits && i < fmt.size() && fmt.at(i).isDigit(); ++i)
                fits = padded.at(i) == fmt.at(i);
            if (!fits) {
                status = NotANumber;
                return text;
            }
            return padded;
        }
    } else {
        fmt = format;
        width = qMax(storeWidth, int(fmt.size()));
    }

    switch (effectiveType) {
    case NumberType:
        if (isPlainNumberFormat(fmt))
            return plainNumber(text, fmt, width, status);
        return patternedValue(text, fmt, status);
    case TimeType:
        return patternedValue(text, fmt, status);
    case VasType: {
        const int precision = field ? field->getPrecision() : 0;
        const int minimum = field ? field->getScaleMinimum() : 0;
        const int maximum = field ? field->getScaleMaximum() : 100;
        bool ok = false;
        double numberValue = text.toDouble(&ok);
        if (!ok || !std::isfinite(numberValue) || !isDecimalText(text)) {
            status = NotANumber;
            return QString();
        }
        QString result = text;
        if (text.count(kDot) == 1) {
            const qsizetype dot = text.indexOf(kDot);
            const QString fraction = text.mid(dot + 1);
            if (precision <= 0) {
                result = text.left(dot);
                if (result.isEmpty())
                    result = QStringLiteral("0");
            } else if (precision < text.size()) {
                result = text.left(dot) + kDot + fraction.left(precision);
            }
            if (hasNonZeroDigit(fraction.mid(qMax(precision, 0)))) {
                status = DigitsDropped;
                numberValue = result.toDouble();
            }
        } else {
            if (std::fabs(numberValue) >= 2147483648.0) {
                status = DoesNotFit;
                return QString();
            }
            const int whole = int(numberValue);
            if (whole != numberValue)
                status = DigitsDropped;
            numberValue = whole;
            result = QString::number(whole);
        }
        if (numberValue < minimum || numberValue > maximum) {
            status = DoesNotFit;
            return QString();
        }
        return result;
    }
    case StringType:
    case LongStringType:
        return normalizeString(text, fmt, width, status);
    case DateType: {
        if (fmt.isEmpty())
            return text;
        if (text.size() > fmt.size()) {
            status = FormatMismatch;
            return QString();
        }
        const bool monthNames = fmt.contains(QLatin1String("mmm"), Qt::CaseInsensitive);
        QString result = text;
        for (qsizetype i = 0; i < result.size(); ++i) {
            const QChar f = fmt.at(i);
            const QChar c = result.at(i);
            const QChar lower = f.toLower();
            if (lower == QLatin1Char('d') || lower == QLatin1Char('y')) {
                if (!c.isDigit()) {
                    status = FormatMismatch;
                    return QString();
                }
            } else if (lower == QLatin1Char('m')) {
                if (!c.isDigit() && !(monthNames && c.isLetter())) {
                    status = FormatMismatch;
                    return QString();
                }
            } else if (c != f) {
                result[i] = f;
            }
        }
        result = mapCase(result, field ? field->getMapping() : 0);
        if (result != text)
            status = Changed;
        return result;
    }
    case ChoiceType:
    case SingleBoxChoiceType:
    case CheckType: {
        bool ok = false;
        const double numberValue = text.toDouble(&ok);
        const bool whole = ok && isDecimalText(text) && numberValue >= 0 && numberValue <= 65535
            && std::floor(numberValue) == numberValue;
        const int code = whole ? int(numberValue) : -1;
        bool accepted = false;
        if (whole && field) {
            const int boxes = effectiveType == CheckType ? 2 : field->getCodings().count();
            for (int box = 0; box < boxes && !accepted; ++box)
                accepted = quint16(field->getBoxCode(box)) == code;
        } else if (whole) {
            accepted = legal.isEmpty() || inNumberRangeList(legal, double(code));
        }
        if (accepted)
            return QString::number(code);
        status = NotACode;
        return field ? QString::number(quint16(field->getBoxCode(0))) : QString();
    }
    default:
        return text;
    }
}

// A stamp as the lines carry it: "today", or a date in "yy/mm/dd" and a time in
// "hh:mm:ss"; with authorFirst a user name comes first.
bool FieldData::isStampText(const QString &text, bool authorFirst) const
{
    QString rest = text;
    if (authorFirst) {
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        if (space < 0 || rest.left(space) == QLatin1String("today"))
            return false;
        rest = rest.mid(space + 1);
    }
    if (rest == QLatin1String("today"))
        return true;
    const qsizetype space = rest.indexOf(QLatin1Char(' '));
    if (space < 0)
        return false;
    return isDateInFormat(rest.left(space), QStringLiteral("yy/mm/dd"), 0)
        && isTimeInFormat(rest.mid(space + 1), QStringLiteral("hh:mm:ss"));
}

QString FieldData::normalizeString(const QString &text, const QString &fmt, int width, int &status) const
{
    const int plateNo = plateNumber();
    const int count = recordFieldCount();
    bool special = true;
    bool accepted = false;
    if (plateNo == 511 && number == 9) {
        QString padded = text;
        if (padded.size() < 6)
            padded.prepend(QString(6 - padded.size(), kZero));
        const int pivot = study ? study->getStartYear() : Clock::today().year();
        accepted = text == QLatin1String("0") || padded == QLatin1String("000000")
            || julianDay(padded, QStringLiteral("yymmdd"), pivot) > 0;
    } else if (plateNo == 511 && number == 11) {
        if (text.at(0).isDigit()) {
            bool ok = false;
            text.toLongLong(&ok);
            accepted = ok;
        } else {
            const QStringList words = text.split(QLatin1Char(' '));
            accepted = words.size() >= 2 && words.at(0) != QLatin1String("today")
                && (words.at(1) == QLatin1String("today")
                    || (words.size() >= 3 && isDateInFormat(words.at(1), QStringLiteral("yy/mm/dd"), 0)
                        && isTimeInFormat(words.at(2), QStringLiteral("hh:mm:ss"))));
        }
    } else if ((plateNo == 511 && number >= 18 && number <= 20) || (plateNo == 510 && (number == 10 || number == 11))) {
        accepted = isStampText(text, true);
    } else if (count > 0 && (number == count - 2 || number == count - 1)) {
        accepted = isStampText(text, false);
    } else {
        special = false;
    }
    if (special) {
        if (accepted)
            return text;
        status = FormatMismatch;
        return QString();
    }

    int allowed = int(fmt.size());
    if (fmt.isEmpty())
        allowed = width;
    else if (fmt.endsWith(QLatin1Char('^')))
        allowed = qMax(int(fmt.size()), width);
    QString result = text;
    if (result.size() > allowed) {
        result.truncate(allowed);
        status = CutToLength;
    }
    const QString mapped = mapCase(result, field ? field->getMapping() : 0);
    if (mapped != result) {
        result = mapped;
        status = Changed;
    }
    for (qsizetype i = 0; i < fmt.size() && i < result.size(); ++i) {
        if (fmt.at(i) != QLatin1Char('^') && fmt.at(i) != result.at(i)) {
            status = FormatMismatch;
            return QString();
        }
    }
    return result;
}

QString FieldData::missingValueRule(const QString &text, int &status, bool &decided) const
{
    status = Accepted;
    decided = false;
    if (!studyHasMissingCode(text))
        return QString();
    if (number >= 7 && field && !field->isEssential()) {
        decided = true;
        return text;
    }
    const int plateNo = plateNumber();
    if (!field && (plateNo == 510 || plateNo == 511))
        return QString();
    decided = true;
    status = MissingCodeNotAllowed;
    return QString();
}

QString FieldData::checkValue(const QString &text, int &status) const
{
    bool decided = false;
    const QString result = missingValueRule(text, status, decided);
    return decided ? result : normalizeValue(text, status);
}

QString FieldData::importValue(const QString &text, const QString &sourceFormat, int &status) const
{
    bool decided = false;
    const QString result = missingValueRule(text, status, decided);
    if (decided)
        return result;
    if (field && type == DateType && !sourceFormat.isEmpty() && !text.isEmpty()) {
        const qint64 day = julianDay(text, sourceFormat, int(field->getYearCutoff()));
        const QDate date = day > 0 ? QDate::fromJulianDay(day + 1) : QDate();
        QString target = field->getFormat();
        if (!date.isValid() || target.isEmpty()) {
            status = FormatMismatch;
            return QString();
        }
        target.replace(QLatin1Char('D'), QLatin1Char('d'));
        target.replace(QLatin1Char('m'), QLatin1Char('M'));
        target.replace(QLatin1Char('Y'), QLatin1Char('y'));
        return normalizeValue(date.toString(target), status);
    }
    return normalizeValue(text, status);
}

QString FieldData::valueOrBlankCode(const QString &text) const
{
    if (studyHasMissingCode(text))
        return text;
    if (text.isEmpty() && field && (type == ChoiceType || type == CheckType || type == SingleBoxChoiceType))
        return QString::number(quint16(field->getBoxCode(0)));
    int status = Accepted;
    return normalizeValue(text, status);
}

QString FieldData::displayText() const
{
    return currentMissingCode.isEmpty() ? currentText : currentMissingCode;
}

void FieldData::setValuePair(const QString &newValue, const QString &code)
{
    value = newValue;
    missingCode = code;
    stateBytes[3] = 1;
    loaded = 1;
    savedValue = newValue;
    savedMissingCode = code;
}

void FieldData::resetValue()
{
    record = nullptr;
    viewByte1 = 0;
    viewInt1 = 0;
    viewByte2 = 0;
    stateBytes[0] = 0;
    stateBytes[1] = 0;
    stateBytes[2] = 0;
    stateBytes[3] = 1;
    loaded = 1;
    value.clear();
    missingCode.clear();
    savedValue.clear();
    savedMissingCode.clear();
    currentText.clear();
    currentMissingCode.clear();
    viewBytes[0] = 1;
    viewBytes[1] = 1;
    viewInt2 = 0;
    viewByte3 = 0;
}

int FieldData::compareStamps(const QString &first, const QString &second) const
{
    const QString today = QStringLiteral("today");
    if (first == today && second == today)
        return 0;
    const int pivot = study ? study->getStartYear() : Clock::today().year();
    const QString now = study ? study->serverTimestamp()
                              : Clock::now().toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
    qint64 days[2] = {0, 0};
    QString times[2];
    const QString stamps[2] = {first == today ? now : first, second == today ? now : second};
    for (int i = 0; i < 2; ++i) {
        const qsizetype space = stamps[i].indexOf(QLatin1Char(' '));
        const QString date = space < 0 ? stamps[i] : stamps[i].left(space);
        times[i] = space < 0 ? QString() : stamps[i].mid(space + 1);
        days[i] = julianDay(date, QStringLiteral("yy/mm/dd"), pivot);
        if (!isTimeInFormat(times[i], QStringLiteral("hh:mm:ss")) || days[i] <= 0)
            return 0;
    }
    if (days[0] == days[1])
        return QString::compare(times[0], times[1]);
    return int(days[0] - days[1]);
}

bool FieldData::isAfterNow(const QString &stamp) const
{
    return compareStamps(stamp, QStringLiteral("today")) > 0;
}

#include "moc_fielddata.cpp"
