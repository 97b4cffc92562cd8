#include "records/valuefitting.h"

#include <QStringList>

#include <cmath>

namespace {

const QChar kDot = QLatin1Char('.');
const QChar kZero = QLatin1Char('0');
const QChar kPlus = QLatin1Char('+');
const QChar kMinus = QLatin1Char('-');

bool isSign(QChar c)
{
    return c == kPlus || c == kMinus;
}

bool hasNonZero(const QString &digits)
{
    for (const QChar c : digits) {
        if (c != kZero)
            return true;
    }
    return false;
}

// The integer value of an integer-part text in decimal; leading zeros and "+"
// vanish, an empty or unreadable part counts as 0.
QString integerText(const QString &part)
{
    bool ok = false;
    const qlonglong number = part.toLongLong(&ok);
    return QString::number(ok ? number : 0);
}

// Whether the format's leading digits match the same positions of the text.
bool fixedDigitsMatch(const QString &format, const QString &text)
{
    for (qsizetype i = 0; i < format.size() && format.at(i).isDigit(); ++i) {
        if (i >= text.size() || text.at(i) != format.at(i))
            return false;
    }
    return true;
}

class NumberFitting
{
public:
    NumberFitting(const QString &value, const QString &format, int storeWidth, int absoluteNumber)
        : V(value), F(format), store(storeWidth), absolute(absoluteNumber)
    {
        sFormat = F.startsWith(QLatin1Char('s'));
        capitalS = F.startsWith(QLatin1Char('S'));
        result.format = F;
    }

    FittedValue fitSubjectId();
    FittedValue fitPlain();

private:
    bool refuse(FitWarning warning)
    {
        result.warning = warning;
        result.emptied = true;
        result.text.clear();
        return false;
    }
    bool signRule();
    bool fixedLeadingDigits();
    bool fitWithDecimalFormat();
    bool fitWholeFormat();
    bool fitNoDecimals();
    bool fitToStoreWidth();
    void applySCapitalRule(QString &integerPart, int width) const;
    void finalLayout();
    QString layoutInteger(const QString &part, const QString &format, bool dropLeadingZero) const;

    QString V;
    QString F;
    int store = 0;
    int absolute = 0;
    bool sFormat = false;
    bool capitalS = false;
    FittedValue result;
};

FittedValue NumberFitting::fitSubjectId()
{
    int width = int(F.size());
    if (F.isEmpty()) {
        width = store;
        F = QString(store, QLatin1Char('n'));
        result.format = F;
    }
    bool ok = false;
    const qlonglong number = V.toLongLong(&ok, 10);
    if (!ok) {
        refuse(FitWarning::InvalidNumber);
    } else {
        const QString padded = QString::number(number).rightJustified(width, kZero);
        if (padded.size() != width)
            refuse(FitWarning::TooLarge);
        else if (!fixedDigitsMatch(F, padded))
            refuse(FitWarning::NumberFormat);
        else
            result.text = padded;
    }
    result.noReadBack = true;
    return result;
}

bool NumberFitting::signRule()
{
    if (F.isEmpty() || F.startsWith(QLatin1Char('s'), Qt::CaseInsensitive))
        return true;
    if (V.startsWith(kMinus))
        return refuse(FitWarning::NumberFormat);
    if (V.startsWith(kPlus))
        V.remove(0, 1);
    return true;
}

bool NumberFitting::fixedLeadingDigits()
{
    if (absolute <= 6 || F.isEmpty() || !F.at(0).isDigit())
        return true;
    const QString integerFormat = F.section(kDot, 0, 0);
    const double number = V.toDouble();
    const QString integerPart = QString::number(qlonglong(std::trunc(number)));
    if (integerPart.size() > integerFormat.size())
        return refuse(FitWarning::NumberFormat);
    if (!fixedDigitsMatch(F, integerPart.rightJustified(integerFormat.size(), kZero)))
        return refuse(FitWarning::NumberFormat);
    return true;
}

void NumberFitting::applySCapitalRule(QString &integerPart, int width) const
{
    if (!capitalS || integerPart.startsWith(kMinus) || integerPart.startsWith(kPlus))
        return;
    if (integerPart.size() == width && integerPart.startsWith(kZero))
        integerPart[0] = kPlus;
    else
        integerPart.prepend(kPlus);
}

bool NumberFitting::fitWithDecimalFormat()
{
    const QString integerFormat = F.section(kDot, 0, 0);
    const QString decimalFormat = F.section(kDot, 1);
    QString integerPart = integerText(V.section(kDot, 0, 0));
    const QString decimals = V.section(kDot, 1);
    if (integerPart == QLatin1String("0") && V.startsWith(kMinus))
        integerPart = QString(kMinus);
    if (integerPart.size() < integerFormat.size() && !integerPart.startsWith(kMinus) && sFormat
        && V.startsWith(kPlus))
        integerPart.prepend(kPlus);
    applySCapitalRule(integerPart, int(integerFormat.size()));
    if (integerPart.size() > integerFormat.size())
        return refuse(FitWarning::TooLarge);
    if (decimals.size() <= decimalFormat.size()) {
        V = integerPart + kDot + decimals;
        return true;
    }
    V = integerPart + kDot + decimals.left(decimalFormat.size());
    if (hasNonZero(decimals.mid(decimalFormat.size())))
        result.warning = FitWarning::DecimalsDropped;
    return true;
}

bool NumberFitting::fitWholeFormat()
{
    const bool nonZeroDecimals = hasNonZero(V.section(kDot, 1));
    QString integerPart = integerText(V.section(kDot, 0, 0));
    if (integerPart != QLatin1String("0") && integerPart.size() < F.size() && sFormat && V.startsWith(kPlus))
        integerPart.prepend(kPlus);
    applySCapitalRule(integerPart, int(F.size()));
    V = integerPart;
    if (V.size() > F.size())
        return refuse(FitWarning::TooLarge);
    if (nonZeroDecimals)
        result.warning = FitWarning::DecimalsDropped;
    return true;
}

bool NumberFitting::fitNoDecimals()
{
    const int width = int(F.section(kDot, 0, 0).size());
    if (V.size() == width && capitalS) {
        if (V.startsWith(kZero))
            V.remove(0, 1);
        else if (!isSign(V.at(0)))
            return refuse(FitWarning::TooLarge);
    }
    if (V.size() > width) {
        if (!isSign(V.at(0))) {
            while (V.size() > width && V.startsWith(kZero))
                V.remove(0, 1);
            if (V.size() == width && capitalS) {
                if (V.startsWith(kZero))
                    V[0] = kPlus;
                else
                    V.prepend(kPlus);
            }
        } else {
            const QChar sign = V.at(0);
            V.remove(0, 1);
            while (V.size() > width && V.startsWith(kZero))
                V.remove(0, 1);
            if (V.size() == width && V.startsWith(kZero))
                V[0] = sign;
            else
                V.prepend(sign);
        }
    }
    if (V.size() > width && V.startsWith(kPlus) && !capitalS)
        V.remove(0, 1);
    if (V.size() > width)
        return refuse(FitWarning::TooLarge);
    return true;
}

bool NumberFitting::fitToStoreWidth()
{
    const int width = store;
    if (width <= 0)
        return true;
    if (V.size() > width) {
        // Leading zeros make room; a sign stays in front.
        QChar sign;
        if (isSign(V.at(0))) {
            sign = V.at(0);
            V.remove(0, 1);
        }
        const int signWidth = sign.isNull() ? 0 : 1;
        while (V.size() + signWidth > width && V.startsWith(kZero))
            V.remove(0, 1);
        if (!sign.isNull())
            V.prepend(sign);
        if (V.size() > width && V.startsWith(kPlus))
            V.remove(0, 1);
    }
    if (V.size() <= width)
        return true;
    if (V.contains(kDot)) {
        if (integerText(V.section(kDot, 0, 0)).size() > width)
            return refuse(FitWarning::TooLarge);
        // The editor's length limit cuts what lies beyond the width.
        const QString examined = (V.startsWith(kDot) ? QString() : V.section(kDot, 0, 0)) + kDot
            + V.section(kDot, 1);
        for (qsizetype i = width; i < examined.size(); ++i) {
            if (examined.at(i).isDigit() && examined.at(i) != kZero) {
                result.warning = FitWarning::DecimalsDropped;
                break;
            }
        }
        return true;
    }
    if (integerText(V).size() > width)
        return refuse(FitWarning::TooLarge);
    return true;
}

QString NumberFitting::layoutInteger(const QString &part, const QString &format, bool dropLeadingZero) const
{
    QString digits = part;
    QChar sign;
    if (!digits.isEmpty() && isSign(digits.at(0)) && (capitalS || sFormat)) {
        sign = digits.at(0);
        digits.remove(0, 1);
    }
    if (dropLeadingZero && capitalS && digits.startsWith(kZero))
        digits.remove(0, 1);
    int width = int(format.size());
    if (capitalS || (sFormat && !sign.isNull()))
        --width;
    digits = digits.rightJustified(width, kZero);
    if (capitalS)
        return (sign == kMinus ? QString(kMinus) : QString(kPlus)) + digits;
    if (sFormat && !sign.isNull())
        return sign + digits;
    return digits;
}

void NumberFitting::finalLayout()
{
    if (!F.contains(kDot)) {
        V = layoutInteger(V, F, false);
    } else {
        const QString integerFormat = F.section(kDot, 0, 0);
        const QString decimalFormat = F.section(kDot, 1);
        const QString integerPart = layoutInteger(V.section(kDot, 0, 0), integerFormat, true);
        const QString decimals = V.section(kDot, 1, 1).leftJustified(decimalFormat.size(), kZero);
        V = integerPart + kDot + decimals;
    }
    for (qsizetype i = 0; i < V.size() && i < F.size(); ++i) {
        if (F.at(i).isDigit())
            V[i] = F.at(i);
    }
}

FittedValue NumberFitting::fitPlain()
{
    bool ok = false;
    V.toDouble(&ok);
    if (!ok) {
        refuse(FitWarning::InvalidNumber);
        return result;
    }
    if (!signRule() || !fixedLeadingDigits())
        return result;
    bool kept = true;
    if (!F.isEmpty()) {
        const int dots = int(V.count(kDot));
        if (dots == 1 && F.contains(kDot))
            kept = fitWithDecimalFormat();
        else if (dots == 1)
            kept = fitWholeFormat();
        else
            kept = fitNoDecimals();
    } else {
        kept = fitToStoreWidth();
    }
    if (!kept)
        return result;
    if (!F.isEmpty() && !V.isEmpty())
        finalLayout();
    result.text = V;
    return result;
}

// Pads a short part with "0": on the left for the first part and for parts
// that came from the value, on the right for the later parts of a value that
// had its own ":".
QString padPart(const QString &part, int width, bool right)
{
    return right ? part.leftJustified(width, kZero) : part.rightJustified(width, kZero);
}

} // namespace

bool isPlainNumberFormat(const QString &format)
{
    if (format.isEmpty())
        return true;
    qsizetype from = 0;
    if (format.at(0) == QLatin1Char('s') || format.at(0) == QLatin1Char('S'))
        from = 1;
    int dots = 0;
    for (qsizetype i = from; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == kDot) {
            if (++dots > 1)
                return false;
        } else if (!c.isDigit() && c != QLatin1Char('n')) {
            return false;
        }
    }
    return true;
}

QString timeFormatAsNumber(const QString &format)
{
    QString result = format;
    result.replace(QLatin1String("hh"), QLatin1String("nn"));
    result.replace(QLatin1String("mm"), QLatin1String("nn"));
    result.replace(QLatin1String("ss"), QLatin1String("nn"));
    return result;
}

FittedValue fitNumberValue(const QString &value, const QString &format, int storeWidth, int absoluteNumber,
                           bool plainFormat)
{
    QString usedFormat = format;
    if (absoluteNumber == 6)
        usedFormat.remove(kMinus);
    NumberFitting fitting(value, usedFormat, storeWidth, absoluteNumber);
    if (absoluteNumber == 6 && !value.isEmpty())
        return fitting.fitSubjectId();
    FittedValue result;
    result.format = usedFormat;
    if (value.isEmpty())
        return result;
    if (!plainFormat) {
        result.text = value;
        result.unprocessed = true;
        return result;
    }
    return fitting.fitPlain();
}

FittedValue fitTimeValue(const QString &value, const QString &format)
{
    FittedValue result;
    result.format = format;
    result.text = value;
    if (format.isEmpty() || value.isEmpty() || !format.contains(QLatin1Char(':')))
        return result;
    const QStringList formatParts = format.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    QStringList parts = value.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    const bool hadColon = value.contains(QLatin1Char(':'));
    int firstValuePart = 0;
    if (parts.size() > formatParts.size()) {
        parts = parts.mid(0, formatParts.size());
        result.warning = FitWarning::Truncated;
    } else if (parts.size() < formatParts.size()) {
        const int missing = int(formatParts.size() - parts.size());
        if (!hadColon) {
            parts = formatParts.mid(0, missing) + parts;
            firstValuePart = missing;
        } else {
            parts += formatParts.mid(parts.size());
        }
        result.warning = FitWarning::ModifiedToFit;
    }
    for (int i = 0; i < parts.size(); ++i) {
        const int width = int(formatParts.at(i).size());
        if (parts.at(i).size() > width) {
            if (i != parts.size() - 1) {
                result.warning = FitWarning::TimeFormat;
                result.text.clear();
                result.emptied = true;
                return result;
            }
            parts[i] = parts.at(i).left(width);
            result.warning = FitWarning::Truncated;
        } else if (parts.at(i).size() < width) {
            const bool right = i > 0 && (hadColon || i < firstValuePart);
            parts[i] = padPart(parts.at(i), width, right);
            result.warning = FitWarning::ModifiedToFit;
        }
    }
    QString joined = parts.join(QLatin1Char(':'));
    joined.replace(QLatin1Char('n'), kZero);
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != QLatin1Char('n') && (i >= joined.size() || joined.at(i) != format.at(i))) {
            result.warning = FitWarning::TimeFormat;
            result.text.clear();
            result.emptied = true;
            return result;
        }
    }
    result.text = joined;
    return result;
}

FittedValue fitVasValue(const QString &value, int precision)
{
    FittedValue result;
    result.text = value;
    if (value.isEmpty())
        return result;
    bool ok = false;
    value.toDouble(&ok);
    if (!ok) {
        result.warning = FitWarning::InvalidVas;
        result.text.clear();
        result.emptied = true;
        return result;
    }
    if (value.count(kDot) != 1)
        return result;
    const QString integerPart = value.section(kDot, 0, 0);
    const QString decimals = value.section(kDot, 1);
    if (precision <= 0) {
        result.text = integerPart.isEmpty() ? QStringLiteral("0") : integerPart;
        if (hasNonZero(decimals))
            result.warning = FitWarning::DecimalsDropped;
    } else if (decimals.size() > precision) {
        result.text = integerPart + kDot + decimals.left(precision);
        if (hasNonZero(decimals.mid(precision)))
            result.warning = FitWarning::DecimalsDropped;
    }
    return result;
}

QString mapCase(const QString &text, uint mapping)
{
    if (mapping == 1)
        return text.toUpper();
    if (mapping == 2)
        return text.toLower();
    return text;
}
