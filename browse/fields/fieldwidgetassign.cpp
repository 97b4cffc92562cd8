// Writing a value into a field from outside the keyboard: the value is fitted
// to the field's definition, put into the editor, and what the editor kept is
// compared with what was given. The warning says what changed.
#include "fields/fieldwidget.h"

#include "fields/choicegroup.h"
#include "fields/ztcheckwidget.h"
#include "fields/ztcombowidget.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/field.h"
#include "model/plate.h"
#include "records/valuefitting.h"

namespace {

QString warningText(FitWarning warning, const QString &format)
{
    switch (warning) {
    case FitWarning::None:
        return QString();
    case FitWarning::InvalidNumber:
        return FieldWidget::tr("invalid Number value");
    case FitWarning::NumberFormat:
        return FieldWidget::tr("Number value does not match format %1").arg(format);
    case FitWarning::TooLarge:
        return FieldWidget::tr("value is too large to fit in the field");
    case FitWarning::Truncated:
        return FieldWidget::tr("value is too large and has been truncated");
    case FitWarning::DecimalsDropped:
        return FieldWidget::tr("decimal places have been dropped");
    case FitWarning::CharactersRemoved:
        return FieldWidget::tr("illegal/unexpected characters have been removed");
    case FitWarning::ModifiedToFit:
        return FieldWidget::tr("value has been modified to fit field format");
    case FitWarning::TimeFormat:
        return FieldWidget::tr("value does not match field format %1").arg(format);
    case FitWarning::InvalidVas:
        return FieldWidget::tr("invalid VAS number");
    case FitWarning::InvalidCheck:
        return FieldWidget::tr("invalid Check code");
    case FitWarning::InvalidChoice:
        return FieldWidget::tr("invalid Choice code");
    }
    return QString();
}

// What an editor kept of a text compared with the text.
FitWarning readBackWarning(const QString &given, const QString &kept)
{
    if (kept.isEmpty())
        return FitWarning::TooLarge;
    if (kept.size() < given.size())
        return FitWarning::Truncated;
    if (kept == given)
        return FitWarning::None;
    return FitWarning::CharactersRemoved;
}

bool isNonNegativeInteger(const QString &text, int *number)
{
    bool ok = false;
    *number = text.toInt(&ok);
    return ok && *number >= 0;
}

} // namespace

QString FieldWidget::lineReadBack() const
{
    if (!lineEditor)
        return QString();
    QString text = lineEditor->text();
    text.remove(QChar(0x00A0));
    return text == blankText ? QString() : text;
}

QString FieldWidget::assignValue(const QString &given)
{
    if (hasConstantValue())
        return given == field->getConstantValue() ? QString() : tr("cannot assign value to constant field");
    if (given.contains(QLatin1Char('|'))) {
        // The record's field separator: refused as the record writer refuses it.
        const QString name = field ? field->getExpandedDescription() : objectName();
        return tr("%1 may not contain \"|\".").arg(name.isEmpty() ? objectName() : name);
    }
    QString value = given;
    const bool displayBlanks = value.contains(QChar(0x00A0));
    value.remove(QChar(0x00A0));
    QString warning;
    switch (widgetType) {
    case NumberLine:
        warning = assignNumber(value);
        break;
    case DateLine:
        warning = assignDate(value);
        break;
    case Scale:
        warning = assignScale(value);
        break;
    case ChoiceBoxes:
        warning = assignChoice(value);
        break;
    case CheckBox:
        warning = assignCheck(value);
        break;
    case TextBox:
        warning = assignText(value);
        break;
    case ComboBox:
        warning = assignCombo(value);
        break;
    default:
        warning = assignLine(value);
        break;
    }
    if (warning.isEmpty() && displayBlanks)
        warning = warningText(FitWarning::CharactersRemoved, QString());
    return warning;
}

QString FieldWidget::assignNumber(const QString &value)
{
    if (!lineEditor || !field)
        return QString();
    const FittedValue fit = fitNumberValue(value, field->getFormat(), int(field->getStore()),
                                           field->getNumber(true), hasPlainNumberFormat());
    if (value.isEmpty()) {
        lineEditor->clear();
        lineEditor->setCursorPosition(0);
        return QString();
    }
    lineEditor->setText(fit.text);
    if (fit.noReadBack || fit.warning != FitWarning::None)
        return warningText(fit.warning, fit.format);
    const QString kept = lineReadBack();
    if (fit.unprocessed) {
        // A format that is not plain: the mask decided what was kept.
        FitWarning warning = readBackWarning(value, kept);
        if (warning == FitWarning::CharactersRemoved)
            warning = FitWarning::ModifiedToFit;
        return warningText(warning, fit.format);
    }
    bool givenIsNumber = false;
    bool keptIsNumber = false;
    const double givenNumber = value.toDouble(&givenIsNumber);
    const double keptNumber = kept.toDouble(&keptIsNumber);
    if (givenIsNumber && keptIsNumber && givenNumber == keptNumber)
        return QString();
    return warningText(FitWarning::CharactersRemoved, fit.format);
}

QString FieldWidget::assignDate(const QString &value)
{
    if (!lineEditor || !field)
        return QString();
    if (value.isEmpty()) {
        lineEditor->clear();
        lineEditor->setCursorPosition(0);
        return QString();
    }
    QString pattern = field->getFormat();
    const Plate *plate = field->plate();
    if (field->getNumber(true) == 8 && plate && plate->number() == 501 && plate->isControlNumberPlate())
        pattern = QStringLiteral("yymmdd");
    if (pattern.size() < value.size()) {
        lineEditor->clear();
        return warningText(FitWarning::TooLarge, pattern);
    }
    lineEditor->setText(value);
    const QString kept = lineReadBack();
    if (kept.isEmpty())
        return warningText(FitWarning::TooLarge, pattern);
    return kept.size() == value.size() ? QString() : warningText(FitWarning::CharactersRemoved, pattern);
}

QString FieldWidget::assignScale(const QString &value)
{
    if (!vasEditor || !field)
        return QString();
    const FittedValue fit = fitVasValue(value, field->getPrecision());
    if (value.isEmpty() || fit.emptied) {
        vasEditor->setValueText(QString());
        return warningText(fit.warning, QString());
    }
    vasEditor->setValueText(fit.text);
    if (vasEditor->valueText.isEmpty())
        return warningText(FitWarning::TooLarge, QString());
    return warningText(fit.warning, QString());
}

QString FieldWidget::assignChoice(const QString &value)
{
    if (!choiceGroup || !field)
        return QString();
    FitWarning warning = FitWarning::None;
    int number = -1;
    const bool code = !value.isEmpty() && isNonNegativeInteger(value, &number);
    if (!value.isEmpty() && !code)
        warning = FitWarning::InvalidChoice;
    selectedChoice = 0;
    const int match = code ? codeIndexOf(value) : -1;
    const int chosen = match > 0 && match - 1 < choiceGroup->boxes.size() ? match - 1 : -1;
    for (ZTcheckWidget *box : std::as_const(choiceGroup->boxes)) {
        const QSignalBlocker quiet(box);
        box->setChecked(box->boxIndex == chosen);
        box->update();
    }
    if (chosen >= 0)
        selectedChoice = chosen;
    if (code && match < 0)
        warning = FitWarning::InvalidChoice;
    markChanged();
    return warningText(warning, QString());
}

QString FieldWidget::assignCheck(const QString &value)
{
    if (!checkEditor || !field)
        return QString();
    if (value.isEmpty()) {
        checkEditor->setChecked(false);
        return QString();
    }
    int number = -1;
    if (!isNonNegativeInteger(value, &number)) {
        checkEditor->setChecked(false);
        return warningText(FitWarning::InvalidCheck, QString());
    }
    const int checkedCode = int(quint16(field->getBoxCode(1)));
    const int uncheckedCode = int(quint16(field->getBoxCode(0)));
    checkEditor->setChecked(number == checkedCode);
    return number == checkedCode || number == uncheckedCode ? QString()
                                                            : warningText(FitWarning::InvalidCheck, QString());
}

QString FieldWidget::assignText(const QString &value)
{
    if (!textEditor)
        return QString();
    const QString text = value.isEmpty() ? blankText : value;
    {
        const QSignalBlocker quiet(textEditor);
        textEditor->clear();
    }
    textEditor->insertPlainText(text);
    if (value.isEmpty())
        return QString();
    return warningText(readBackWarning(value, textEditor->toPlainText()), QString());
}

QString FieldWidget::assignCombo(const QString &value)
{
    if (!comboEditor || comboEditor->count() == 0)
        return QString();
    if (value.isEmpty()) {
        comboEditor->setCurrentIndex(0);
        return QString();
    }
    int number = -1;
    if (!isNonNegativeInteger(value, &number)) {
        comboEditor->setCurrentIndex(0);
        return warningText(FitWarning::InvalidChoice, QString());
    }
    const int match = codeIndexOf(value);
    if (match < 0 || match >= comboEditor->count()) {
        comboEditor->setCurrentIndex(0);
        return warningText(FitWarning::InvalidChoice, QString());
    }
    comboEditor->setCurrentIndex(match);
    return QString();
}

QString FieldWidget::assignLine(const QString &value)
{
    if (!lineEditor || !field)
        return QString();
    QString format = field->getFormat();
    const int type = field->getType();
    if (type == Field::Time)
        format = timeFormatAsNumber(format);
    FittedValue fit;
    fit.text = value;
    if ((type == Field::Time || type == Field::Number) && !format.isEmpty() && !value.isEmpty()
        && format.contains(QLatin1Char(':')))
        fit = fitTimeValue(value, format);
    lineEditor->setText(fit.text);
    if (fit.text.isEmpty()) {
        if (value.isEmpty())
            lineEditor->setCursorPosition(0);
        return warningText(fit.warning, format);
    }
    if (fit.warning != FitWarning::None)
        return warningText(fit.warning, format);
    return warningText(readBackWarning(fit.text, lineReadBack()), format);
}
