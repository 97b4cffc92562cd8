// Reading a field widget's value, its labels and its tests of blankness,
// legality and the skip condition.
#include "fields/fieldwidget.h"

#include "fields/choicegroup.h"
#include "fields/fieldvaluerules.h"
#include "fields/fieldwidgetstate.h"
#include "fields/ztcheckwidget.h"
#include "fields/ztcombowidget.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "base/dateconverter.h"
#include "base/legalvaluelists.h"
#include "model/codemaps.h"
#include "model/field.h"
#include "model/study.h"
#include "records/valuefitting.h"

namespace {

const QString kBlankToken = QStringLiteral("$(blank)");

// The blank that an input mask only displays never belongs to a value.
QString withoutDisplayBlanks(QString text)
{
    text.remove(QChar(0x00A0));
    return text;
}

} // namespace

QString FieldWidget::boxCodeText(int index) const
{
    return field ? QString::number(quint16(field->getBoxCode(index))) : QString();
}

int FieldWidget::codeIndexOf(const QString &text) const
{
    if (!field)
        return -1;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        return -1;
    const int count = field->getCodings().count();
    for (int i = 0; i < count; ++i) {
        if (int(quint16(field->getBoxCode(i))) == number)
            return i;
    }
    return -1;
}

QString FieldWidget::labelOfCode(const QString &text) const
{
    int index = codeIndexOf(text);
    if (widgetType == CheckBox)
        index = !text.isEmpty() && text.toInt() == int(quint16(field->getBoxCode(1))) ? 1 : 0;
    // A code the field does not know is shown as it is.
    if (index < 0)
        return text;
    const QString label = field->getCodeLabel(index, false);
    return label.isEmpty() ? boxCodeText(index) : label;
}

QString FieldWidget::editorText() const
{
    switch (widgetType) {
    case NumberLine: {
        if (isBlank())
            return QString();
        QString text = withoutDisplayBlanks(lineEditor->text());
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }
    case Scale:
        return isBlank() ? QString() : vasEditor->valueText;
    case ChoiceBoxes:
        return boxCodeText(isBlank() ? 0 : selectedChoice + 1);
    case CheckBox:
        return boxCodeText(checkEditor && checkEditor->isChecked() ? 1 : 0);
    case TextBox:
        // Line breaks of a long text are kept: the record writer carries them.
        return isBlank() ? QString() : textEditor->toPlainText();
    case ComboBox:
        return boxCodeText(comboEditor && !isBlank() ? comboEditor->currentIndex() : 0);
    case StringLine:
    case DateLine:
    case TimeLine: {
        if (isBlank())
            return QString();
        QString text = withoutDisplayBlanks(lineEditor->text());
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const bool timeLike = field && (field->getType() == Field::Number || widgetType == TimeLine);
        if (!text.isEmpty() && timeLike && field->getFormat().contains(QLatin1Char(':'))
            && !text.contains(QLatin1Char(':')))
            text += QLatin1Char(':');
        return text;
    }
    default:
        return QString();
    }
}

QString FieldWidget::value() const
{
    if (!presetMissingCode.isEmpty())
        return presetMissingCode;
    if (!missingCode.isEmpty())
        return missingCode;
    return editorText();
}

QString FieldWidget::checkLabel() const
{
    if (widgetType != CheckBox || !checkEditor || !field)
        return QString();
    const int index = checkEditor->isChecked() ? 1 : 0;
    const QString label = field->getCodeLabel(index, false);
    return label.isEmpty() ? boxCodeText(index) : label;
}

QString FieldWidget::choiceLabel() const
{
    if (widgetType != ChoiceBoxes || !choiceGroup || !field || selectedChoice >= choiceGroup->boxes.size())
        return QString();
    const ZTcheckWidget *box = choiceGroup->box(selectedChoice);
    const int index = box && box->isChecked() ? selectedChoice + 1 : selectedChoice;
    const QString label = field->getCodeLabel(index, false);
    return label.isEmpty() ? boxCodeText(index) : label;
}

QString FieldWidget::comboLabel() const
{
    if (widgetType != ComboBox || !comboEditor || comboEditor->count() < 1)
        return QString();
    const QString label = comboEditor->currentText();
    if (label.isEmpty() && field)
        return boxCodeText(comboEditor->currentIndex());
    return label;
}

bool FieldWidget::isBlank() const
{
    switch (widgetType) {
    case NumberLine:
    case StringLine:
    case DateLine:
    case TimeLine: {
        if (!lineEditor)
            return true;
        const QString text = lineEditor->text();
        return text.isEmpty() || text == blankText;
    }
    case Scale:
        return !vasEditor || vasEditor->valueText.isEmpty();
    case ChoiceBoxes: {
        const ZTcheckWidget *box = choiceGroup ? choiceGroup->box(selectedChoice) : nullptr;
        return !box || !box->isChecked();
    }
    case CheckBox:
        return !checkEditor || !checkEditor->isChecked();
    case TextBox: {
        if (!textEditor)
            return true;
        const QString text = textEditor->toPlainText();
        return text.isEmpty() || text == blankText;
    }
    case ComboBox:
        return !comboEditor || comboEditor->count() == 0 || comboEditor->currentIndex() == 0;
    default:
        return true;
    }
}

bool FieldWidget::isMarkedMissing() const
{
    return !presetMissingCode.isEmpty() || !missingCode.isEmpty();
}

QString FieldWidget::missingValue() const
{
    return presetMissingCode.isEmpty() ? missingCode : presetMissingCode;
}

bool FieldWidget::isLegalValue(const QString &text) const
{
    return isLegalFieldValue(field, text.isEmpty() ? editorText() : text);
}

bool FieldWidget::hasPlainNumberFormat() const
{
    return widgetType == NumberLine && field && isPlainNumberFormat(field->getFormat());
}

// ---- labels ---------------------------------------------------------------------------

QString FieldWidget::labelOfPair(const QString &text, const QString &missing, bool &isMissing) const
{
    isMissing = false;
    if (!missing.isEmpty()) {
        isMissing = true;
        return missing;
    }
    if (field && (widgetType == ChoiceBoxes || widgetType == ComboBox || widgetType == CheckBox))
        return labelOfCode(text);
    return text;
}

QString FieldWidget::valueLabel(bool &isMissing) const
{
    isMissing = isMarkedMissing();
    if (isMissing)
        return missingValue();
    switch (widgetType) {
    case ChoiceBoxes:
        return choiceLabel();
    case CheckBox:
        return checkLabel();
    case ComboBox:
        return comboLabel();
    case NumberLine:
    case StringLine:
    case DateLine:
    case Scale:
    case TextBox:
    case TimeLine:
        return editorText();
    default:
        return QString();
    }
}

QString FieldWidget::storedValueLabel(bool &isMissing) const
{
    return labelOfPair(storedValue, storedMissing, isMissing);
}

QString FieldWidget::savedValueLabel(bool &isMissing) const
{
    return labelOfPair(savedValue, savedMissing, isMissing);
}

QString FieldWidget::entryValueLabel(bool &isMissing) const
{
    const Study *study = field ? field->study() : nullptr;
    if (study && isMissingValueCode(study->missingValueMap(), entryText)) {
        isMissing = true;
        return entryText;
    }
    return labelOfPair(entryText, QString(), isMissing);
}

QString FieldWidget::codeLabel(const QString &text) const
{
    bool ok = false;
    text.toInt(&ok);
    if (text.isEmpty() || !ok || !field)
        return text;
    if (widgetType != ChoiceBoxes && widgetType != ComboBox && widgetType != CheckBox)
        return text;
    return labelOfCode(text);
}

// ---- skip conditions -------------------------------------------------------------------

bool FieldWidget::isSkipConditionMet() const
{
    if (!field || !field->hasSkip())
        return false;
    QString condition = field->getSkipCondition();
    const QString editor = editorText();
    const bool marked = isMarkedMissing();
    const bool blank = isBlank();
    const bool partOfList = condition != kBlankToken && condition.contains(kBlankToken);
    if (condition.contains(QLatin1String("!$(blank)")))
        return marked || !blank;
    if (condition.contains(kBlankToken)) {
        if (condition == kBlankToken)
            return !marked && blank;
        if (!marked && blank)
            return true;
    }
    const QString legal = field->getExpandedLegal();
    if (condition.contains(QLatin1String("!$(legal)")))
        return !legal.isEmpty() && !marked && !isLegalValue(editor);
    if (condition == QLatin1String("$(legal)")) {
        if (legal.isEmpty())
            return true;
        condition = legal;
    }
    return legalForSkip(condition, editor, marked, partOfList);
}

bool FieldWidget::legalForSkip(const QString &condition, const QString &editor, bool marked, bool partOfList) const
{
    QString list = condition;
    if (partOfList && field->getType() != Field::Choice && field->getType() != Field::Check)
        list.remove(kBlankToken);
    const QString format = field->getFormat();
    bool ok = false;
    switch (field->getType()) {
    case Field::Number:
        if (format.contains(QLatin1Char('.'))) {
            const double number = editor.toDouble(&ok);
            return ok && inNumberRangeList(list, number);
        } else {
            const qlonglong number = editor.toLongLong(&ok);
            return ok && inIntegerRangeList(list, number);
        }
    case Field::String: {
        QStringList items;
        return splitLegalValueList(list, items) && items.contains(editor);
    }
    case Field::Date: {
        const QString dateFormat = format.isEmpty() ? QStringLiteral("YY/MM/DD") : format;
        if (editor.size() != dateFormat.size())
            return false;
        uint rounding = field->getDateRounding();
        if (rounding == 0 && field->usesStudyDateRounding() && currentStudy())
            rounding = currentStudy()->dateRounding();
        const int pivot = field->getYearCutoff() == 0 ? 1940 : int(field->getYearCutoff());
        return checkDateFormat(editor, list, dateFormat, pivot, int(rounding));
    }
    case Field::VAS:
        if (field->getPrecision() < 1) {
            const int number = editor.toInt(&ok);
            return ok && inNumberRangeList(list, number);
        } else {
            const double number = editor.toDouble(&ok);
            return ok && inNumberRangeList(list, number);
        }
    case Field::Choice:
    case Field::Check: {
        if (marked)
            return false;
        if (partOfList)
            list.replace(kBlankToken, boxCodeText(0));
        const int code = editor.toInt(&ok);
        if (ok && inNumberRangeList(list, code))
            return true;
        QString labels = condition;
        if (partOfList) {
            labels = field->getSkipCondition();
            labels.replace(kBlankToken, field->getCodeLabel(0, false));
        }
        const QString label = widgetType == ComboBox ? comboLabel()
            : (widgetType == CheckBox ? checkLabel() : choiceLabel());
        return label == labels || labels.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(label);
    }
    case Field::Time:
        return editor.size() == format.size() && editor == list;
    default:
        return false;
    }
}
