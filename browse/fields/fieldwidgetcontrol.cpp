// Passing the page's decisions on to a field widget's editor: access,
// editability, blinding, display mode, visibility, tooltip, edit menu,
// colour state, the calendar button and the rectangle on the web-style page.
#include "fields/fieldwidget.h"

#include "fields/choicegroup.h"
#include "fields/fieldeditcheckhost.h"
#include "fields/fieldwidgetstate.h"
#include "fields/ztcheckwidget.h"
#include "fields/ztcombowidget.h"
#include "fields/ztframewidget.h"
#include "fields/ztlineview.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/field.h"
#include "model/plate.h"
#include "widgets/zteditmenu.h"

#include <QFontMetrics>
#include <QToolButton>

namespace {

bool isShownByRule(const FieldWidget *widget, const FieldEditorMarks &marks)
{
    return widget->displayMode != 2 && !marks.isBlindedHidden();
}

} // namespace

void FieldWidget::showEditors(bool hide)
{
    const auto place = [this, hide](QWidget *editor, const FieldEditorMarks &marks) {
        editor->setVisible(!hide && isShownByRule(this, marks));
    };
    if (lineEditor)
        place(lineEditor, *lineEditor);
    if (textEditor)
        place(textEditor, *textEditor);
    if (checkEditor)
        place(checkEditor, *checkEditor);
    if (comboEditor)
        place(comboEditor, *comboEditor);
    if (vasEditor)
        place(vasEditor, *vasEditor);
    if (choiceGroup) {
        for (ZTcheckWidget *box : std::as_const(choiceGroup->boxes)) {
            place(box, *box);
            if (box->frame)
                box->frame->setVisible(!box->isHidden());
        }
    }
    if (dateButton && lineEditor && lineEditor->isHidden())
        dateButton->hide();
}

void FieldWidget::setAccessLevel(int level)
{
    accessLevel = hasFixedVisit() ? 0 : level;
    const bool mayEdit = !hasSystemFilledUse() && !hasConstantValue() && !isMaskedBlinded() && accessLevel >= 2
        && (displayMode == 1 || displayMode >= 5);
    if (mayEdit) {
        setEditable(true);
    } else {
        setEditable(false);
        updateDateButton(false);
    }
}

void FieldWidget::setLocked(bool locked)
{
    setAccessLevel(locked ? 0 : 2);
}

void FieldWidget::setEditable(bool on)
{
    const bool editable = on && !hasSystemFilledUse() && !isSignatureField() && !hasConstantValue();
    if (isKeyField() && editable) {
        const FieldEditCheckHost *host = interactiveEcHost();
        if (!host || !host->mayEditKeyFields())
            return;
        const Plate *plate = field->plate();
        if (field->getNumber(true) == 6 && plate && plate->isControlNumberPlate())
            return;
    }
    if (vasEditor)
        vasEditor->editable = editable;
    if (choiceGroup) {
        for (ZTcheckWidget *box : std::as_const(choiceGroup->boxes))
            box->editable = editable;
    }
    if (checkEditor)
        checkEditor->editable = editable;
    if (comboEditor)
        comboEditor->editable = editable;
    if (lineEditor)
        lineEditor->setReadOnly(!editable);
    if (textEditor)
        textEditor->setReadOnly(!editable);
}

void FieldWidget::setBlinded(bool on)
{
    for (QWidget *editor : editors())
        dynamic_cast<FieldEditorMarks *>(editor)->blinded = on;
    showEditors(false);
}

void FieldWidget::setUnblinded(bool on)
{
    unmasked = on;
    for (QWidget *editor : editors()) {
        auto *marks = dynamic_cast<FieldEditorMarks *>(editor);
        marks->unblinded = on;
        editor->setEnabled(!(marks->blinded && !on));
    }
    showEditors(false);
    if (webLayout)
        Q_EMIT VisibleChanged(isInputEnabled() && displayMode != 2);
}

void FieldWidget::setDisplayMode(int mode)
{
    const bool shown = isInputEnabled() && mode != 2;
    displayMode = mode;
    const bool mayEdit = !hasSystemFilledUse() && !hasConstantValue() && !isMaskedBlinded() && accessLevel >= 2
        && (displayMode == 1 || displayMode >= 5);
    setEditable(mayEdit);
    setEditorsHidden(mode == 2);
    updateFormatOverlay();
    if (webLayout)
        Q_EMIT VisibleChanged(shown);
}

void FieldWidget::setEditorsHidden(bool hide)
{
    showEditors(hide);
}

void FieldWidget::setEnabled(bool on)
{
    QWidget::setEnabled(on);
    for (QWidget *editor : editors())
        editor->setEnabled(on);
}

void FieldWidget::setEditorToolTip(const QString &tip)
{
    for (QWidget *editor : editors())
        editor->setToolTip(tip);
}

void FieldWidget::setEditMenu(ZTeditMenu *menu)
{
    if (lineEditor) {
        lineEditor->menu = menu;
        if (menu)
            menu->setEditor(lineEditor);
    } else if (textEditor) {
        textEditor->menu = menu;
        if (menu)
            menu->setEditor(textEditor);
    }
}

void FieldWidget::setColorState(int state, bool force)
{
    if (state == colorState() && !force)
        return;
    if (choiceGroup) {
        for (ZTcheckWidget *box : std::as_const(choiceGroup->boxes))
            box->setColorState(state, false);
    }
    if (checkEditor)
        checkEditor->setColorState(state, false);
    if (textEditor)
        textEditor->setColorState(state, false);
    if (comboEditor)
        comboEditor->setColorState(state, false);
    if (vasEditor)
        vasEditor->setColorState(state, false);
    if (lineEditor)
        lineEditor->setColorState(state, false);
}

void FieldWidget::updateDateButton(bool show)
{
    if (widgetType != DateLine || !dateButton)
        return;
    const bool wanted = show && dateButtonsShown();
    if (wanted && (hasConstantValue() || !isEditable() || isMarkedMissing())) {
        dateButton->hide();
        return;
    }
    dateButton->setVisible(wanted);
    if (wanted && dateButtonShift >= 0) {
        int x = dateButtonShift + dateButton->x() - 32;
        if (dateButtonShift == 0)
            x -= 6;
        if (x > 15)
            dateButton->move(x, dateButton->y());
        dateButtonShift = -1;
    }
}

void FieldWidget::updateFormatOverlay()
{
    if (!lineEditor || !lineEditor->formatOverlay)
        return;
    ZTlineView *overlay = lineEditor->formatOverlay;
    if (field && field->getNumber(true) == 6) {
        overlay->show();
        overlay->repaint();
        return;
    }
    const bool shown = formatOverlaysShown() && displayMode != 2 && displayMode != 3 && !isMaskedBlinded()
        && !lineEditor->isBlindedHidden() && this != currentFieldWidget();
    overlay->setVisible(shown);
    lineEditor->update();
}

void FieldWidget::setWebGeometry(const QRect &rect)
{
    if (rect.isValid())
        fieldRect = rect;
    const Plate *plate = field ? field->plate() : nullptr;
    if (webLayout && field && field->getNumber(true) == 6 && plate && plate->isECRF()) {
        if (!fieldRect.isValid())
            fieldRect = geometry();
        const QFontMetrics metrics(font());
        fieldRect.setWidth(metrics.horizontalAdvance(QString(int(field->getStore()), QLatin1Char('9'))) + 24);
    }
}

QWidget *FieldWidget::editorWidget() const
{
    switch (widgetType) {
    case NumberLine:
    case StringLine:
    case DateLine:
    case TimeLine:
        return lineEditor;
    case Scale:
        return vasEditor;
    case ChoiceBoxes:
        return choiceGroup ? choiceGroup->box(selectedChoice) : nullptr;
    case CheckBox:
        return checkEditor;
    case TextBox:
        return textEditor;
    case ComboBox:
        return comboEditor;
    default:
        return nullptr;
    }
}
