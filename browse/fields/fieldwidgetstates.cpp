// Resetting a field widget to its initial value, the setters of its
// remembered values, its state tests and its query and reason marker.
#include "fields/fieldwidget.h"

#include "fields/choicegroup.h"
#include "fields/fieldwidgetstate.h"
#include "fields/ztcheckwidget.h"
#include "fields/ztcombowidget.h"
#include "fields/ztframewidget.h"
#include "fields/ztlineview.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/codemaps.h"
#include "model/field.h"
#include "model/study.h"
#include "records/displaycolors.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QToolButton>

namespace {

template <typename Editor>
void setEditorState(Editor *editor, int state, bool repaint)
{
    if (editor)
        editor->setColorState(state, repaint);
}

} // namespace

// ---- reset --------------------------------------------------------------------------------

void FieldWidget::resetValue(bool repaint, bool updateVisibility)
{
    constantText = hasConstantValue() ? field->getConstantValue() : QString();
    presetMissingCode.clear();
    int state = 0;
    const Study *study = field ? field->study() : nullptr;
    if (study && !constantText.isEmpty() && isMissingValueCode(study->missingValueMap(), constantText)) {
        const QString code = constantText;
        constantText.clear();
        if (!isKeyField() && !field->isEssential()) {
            presetMissingCode = code;
            state = 2;
        }
    }
    // Putting the initial value back is no edit: the editors stay quiet.
    switch (widgetType) {
    case Scale:
        if (vasEditor) {
            const QSignalBlocker quiet(vasEditor);
            vasEditor->setValueText(constantText);
        }
        setEditorState(vasEditor, state, repaint);
        break;
    case ChoiceBoxes: {
        if (!choiceGroup)
            break;
        const int code = constantText.isEmpty() ? -1 : constantText.toInt();
        selectedChoice = 0;
        for (ZTcheckWidget *box : std::as_const(choiceGroup->boxes)) {
            const QSignalBlocker quiet(box);
            const bool chosen = field && int(quint16(field->getBoxCode(box->boxIndex + 1))) == code;
            box->setChecked(chosen);
            if (chosen)
                selectedChoice = box->boxIndex;
            box->setColorState(state, repaint);
        }
        break;
    }
    case CheckBox:
        if (checkEditor) {
            const QSignalBlocker quiet(checkEditor);
            checkEditor->setChecked(!constantText.isEmpty() && field
                                    && constantText.toInt() == int(quint16(field->getBoxCode(1))));
        }
        setEditorState(checkEditor, state, repaint);
        break;
    case TextBox:
        if (textEditor) {
            const QSignalBlocker quiet(textEditor);
            textEditor->setPlainText(constantText.isEmpty() ? blankText : constantText);
        }
        setEditorState(textEditor, state, repaint);
        break;
    case ComboBox:
        if (comboEditor && comboEditor->count() > 0) {
            const QSignalBlocker quiet(comboEditor);
            const int match = constantText.isEmpty() || !field ? 0 : qMax(0, codeIndexOf(constantText));
            comboEditor->setCurrentIndex(match < comboEditor->count() ? match : 0);
        }
        setEditorState(comboEditor, state, repaint);
        break;
    default:
        if (lineEditor) {
            const QSignalBlocker quiet(lineEditor);
            if (constantText.isEmpty())
                lineEditor->clear();
            else
                lineEditor->setText(constantText);
            if (reapplyMask && !inputMask.isEmpty()) {
                lineEditor->setInputMask(inputMask);
                blankText = maskEmptyText;
            }
            if (lineEditor->formatOverlay)
                lineEditor->formatOverlay->update();
        }
        setEditorState(lineEditor, state, repaint);
        break;
    }

    const QColor background = displayColors().schemeBackground();
    if (palette().color(QPalette::Window) != background) {
        QPalette shade = palette();
        shade.setColor(QPalette::Window, background);
        shade.setColor(QPalette::Base, background);
        setPalette(shade);
        Q_EMIT ChangeBackgroundColor(background, repaint);
    }

    if (updateVisibility) {
        displayMode = 1;
        accessLevel = 0;
        showEditors(false);
        if (webLayout)
            Q_EMIT VisibleChanged(isInputEnabled());
    }

    changedSinceEntry = false;
    pendingChange = false;
    ecPendingChange = false;
    illegalMark = false;
    requiredMark = false;
    flagged = false;
    ecReasonText.clear();
    ecReasonGiven = false;
    ecReasonChanges = false;
    ecSettingValue = false;
    reasonAsked = false;
    storedValue = constantText;
    savedValue = constantText;
    entryValue = constantText;
    storedMissing = presetMissingCode;
    savedMissing = presetMissingCode;
    missingCode = presetMissingCode;
    entryText = missingCode.isEmpty() ? entryValue : missingCode;
    ddeOutcome = 0;
}

void FieldWidget::setStoredValue(const QString &value, const QString &missing)
{
    storedValue = value;
    storedMissing = missing;
    savedValue = value;
    savedMissing = missing;
    blankAtLoad = true;
    illegalAtLoad = true;
    reasonAsked = false;
    if (value.isEmpty())
        setValueText(missing);
}

void FieldWidget::setSavedValue(const QString &value, const QString &missing)
{
    savedValue = value;
    savedMissing = missing;
}

void FieldWidget::setEntryValue(const QString &value)
{
    entryValue = value;
    entryText = value;
}

// ---- state tests --------------------------------------------------------------------------

int FieldWidget::colorState() const
{
    switch (widgetType) {
    case Scale:
        return vasEditor ? vasEditor->colorState : 0;
    case ChoiceBoxes:
        return choiceGroup && choiceGroup->box(0) ? choiceGroup->box(0)->colorState : 0;
    case CheckBox:
        return checkEditor ? checkEditor->colorState : 0;
    case TextBox:
        return textEditor ? textEditor->colorState : 0;
    case ComboBox:
        return comboEditor ? comboEditor->colorState : 0;
    case NumberLine:
    case StringLine:
    case DateLine:
    case TimeLine:
        return lineEditor ? lineEditor->colorState : 0;
    default:
        return 0;
    }
}

namespace {

const FieldEditorMarks *marksOf(const FieldWidget *widget)
{
    switch (widget->widgetType) {
    case FieldWidget::Scale:
        return widget->vasEditor;
    case FieldWidget::ChoiceBoxes:
        return widget->choiceGroup ? widget->choiceGroup->box(0) : nullptr;
    case FieldWidget::CheckBox:
        return widget->checkEditor;
    case FieldWidget::TextBox:
        return widget->textEditor;
    case FieldWidget::ComboBox:
        return widget->comboEditor;
    case FieldWidget::NumberLine:
    case FieldWidget::StringLine:
    case FieldWidget::DateLine:
    case FieldWidget::TimeLine:
        return widget->lineEditor;
    default:
        return nullptr;
    }
}

} // namespace

bool FieldWidget::isInputEnabled() const
{
    const FieldEditorMarks *marks = marksOf(this);
    return !marks || !marks->isBlindedHidden();
}

bool FieldWidget::editorState() const
{
    const FieldEditorMarks *marks = marksOf(this);
    return marks && marks->blinded;
}

bool FieldWidget::isKeyField() const
{
    if (!field)
        return false;
    const int absolute = field->getNumber(true);
    return absolute >= 4 && absolute <= 6;
}

bool FieldWidget::hasConstantValue() const
{
    return field && field->study() && field->isConstant() && !field->getConstantValue().isEmpty()
        && !isKeyField();
}

bool FieldWidget::isDoubleEntryDone() const
{
    return ddeOutcome != 0 || isKeyField();
}

bool FieldWidget::isSignatureField() const
{
    return field && field->study()
        && (field->isESignatureDateField() || field->isESignatureTimeField() || field->isESignatureNameField()
            || field->isESignatureReasonField());
}

bool FieldWidget::hasSystemFilledUse() const
{
    return isSignatureField()
        || (field && field->study()
            && (field->isCreationTimestampField() || field->isModificationTimestampField()
                || field->isSignatureTimestampField() || field->isLanguageField()));
}

bool FieldWidget::isViewOnlyField() const
{
    return isMaskedBlinded();
}

bool FieldWidget::isMaskedBlinded() const
{
    return field && field->getBlinded() == 2 && !unmasked;
}

bool FieldWidget::isHiddenDrawing() const
{
    return !isInputEnabled() || displayMode == 2;
}

bool FieldWidget::isMaskedDrawing() const
{
    return displayMode == 3 || isMaskedBlinded();
}

bool FieldWidget::mayBeChangedByUser() const
{
    return !hasSystemFilledUse() && !hasConstantValue() && accessLevel != 0;
}

bool FieldWidget::isEditorEnabled() const
{
    const QWidget *editor = editorWidget();
    return !editor || editor->isEnabled();
}

bool FieldWidget::hasFixedVisit() const
{
    return field && field->isFixedVisitField();
}

int FieldWidget::fixedVisitNumber() const
{
    return hasFixedVisit() ? field->getFixedVisitNumber() : 0;
}

bool FieldWidget::isEditable() const
{
    switch (widgetType) {
    case Scale:
        return !vasEditor || vasEditor->mayBeEdited();
    case ChoiceBoxes:
        return !choiceGroup || !choiceGroup->box(0) || choiceGroup->box(0)->mayBeEdited();
    case CheckBox:
        return !checkEditor || checkEditor->mayBeEdited();
    case TextBox:
        return !textEditor || textEditor->mayBeEdited();
    case ComboBox:
        return !comboEditor || comboEditor->mayBeEdited();
    case NumberLine:
    case StringLine:
    case DateLine:
    case TimeLine:
        return !lineEditor || lineEditor->mayBeEdited();
    default:
        return true;
    }
}

bool FieldWidget::isReadOnly(bool flag) const
{
    if (hasSystemFilledUse() || hasConstantValue())
        return true;
    if (!flag)
        return accessLevel == 0;
    if (isViewOnlyField())
        return true;
    const bool mayChange = accessLevel != 0 && accessLevel != 1;
    const bool editableMode = displayMode != 0 && displayMode != 2 && displayMode != 3 && displayMode != 4;
    return !(mayChange && editableMode);
}

QRect FieldWidget::textEditorRect(bool expanded) const
{
    if (widgetType == TextBox && textEditor && !webLayout)
        return expanded ? textEditor->expandedRect : textEditor->boxRect;
    return fieldRect;
}

// ---- the query and reason marker ---------------------------------------------------------

void FieldWidget::updateQcMarker(FieldWidget *widget, Record *record)
{
    if (!widget || !record || record->fieldCount() == 0 || !widget->field)
        return;
    const int number = widget->field->getNumber(true);
    const RSN_record *reason = record->findReason(number, entryMode() == 0);
    const int fresh = record->countPendingQueries(number);
    const int outstanding = record->countOutstandingQueries(number, true);
    const int resolved = record->countResolvedQueries(number);
    widget->illegalMark = false;
    widget->requiredMark = false;
    const bool judgedByValue = entryMode() == 4 && !widget->isKeyField() && !widget->isDoubleEntryDone();
    if (!judgedByValue) {
        if (reason && reason->status == 4)
            reason = nullptr;
        if (fresh + outstanding + resolved > 0 || reason) {
            int state = 5;
            if (outstanding > 0 || (reason && reason->status == 2))
                state = 4;
            else if (fresh > 0 || (reason && (reason->status == 3 || reason->status == 0)))
                state = 2;
            widget->flagged = state == 4;
            widget->setColorState(state, false);
            return;
        }
    }
    const bool pending = widget->pendingChange || widget->ecPendingChange;
    const bool essential = widget->field->isEssential();
    int state = 0;
    if (!widget->missingValue().isEmpty()) {
        if (essential) {
            widget->illegalMark = true;
            state = 3;
        } else {
            state = 5;
        }
    } else if (widget->isBlank()) {
        const bool coded = widget->widgetType == ChoiceBoxes || widget->widgetType == CheckBox
            || widget->widgetType == ComboBox;
        if (essential) {
            widget->illegalMark = true;
            state = 3;
        } else if (widget->field->isRequired()) {
            widget->requiredMark = true;
            state = 3;
        } else if (coded && !widget->isLegalValue(widget->editorText())) {
            widget->illegalMark = true;
            state = 3;
        }
        if (pending)
            state = 3;
    } else {
        if (!widget->isLegalValue(widget->editorText())) {
            widget->illegalMark = true;
            state = 3;
        }
        if (pending)
            state = 3;
    }
    widget->flagged = state == 3 || state == 4;
    widget->setColorState(state, false);
}
