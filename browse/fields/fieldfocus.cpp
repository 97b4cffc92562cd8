#include "fields/fieldfocus.h"

#include "fields/fieldexit.h"
#include "fields/fieldhistorywindow.h"
#include "fields/fieldpagecanvas.h"
#include "fields/fieldtriggers.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/zttextwidget.h"
#include "model/field.h"
#include "model/plate.h"
#include "records/keytexts.h"

#include <QApplication>
#include <QScrollBar>

namespace {

void collapseTextEditor(ZTtextWidget *editor)
{
    QTextCursor cursor = editor->textCursor();
    cursor.clearSelection();
    cursor.setPosition(0);
    editor->setTextCursor(cursor);
    editor->setExpanded(false);
}

// On the control-number plate the control number follows the site and the
// date: it is filled in when its own field is entered and cleared when it no
// longer matches.
void fillControlNumber(FieldWidget *next, FieldPageCanvas *canvas)
{
    const Plate *plate = next->field ? next->field->plate() : nullptr;
    if (!plate || plate->number() != 501 || !canvas || canvas->fieldWidgetCount() != 3
        || !plate->isControlNumberPlate())
        return;
    FieldWidget *control = canvas->fieldWidgetAt(0);
    FieldWidget *site = canvas->fieldWidgetAt(1);
    FieldWidget *date = canvas->fieldWidgetAt(2);
    if (!control || !site || !date || !control->field)
        return;
    const QString controlText = control->value();
    const QString siteText = site->illegalMark ? QString() : site->value();
    const QString dateText = date->illegalMark ? QString() : date->value();
    const auto announce = [control] {
        control->modified = true;
        Q_EMIT control->ValueChanged(control);
    };
    if (siteText.isEmpty() || dateText.isEmpty()) {
        if (!controlText.isEmpty()) {
            control->assignValue(QString());
            announce();
        }
        return;
    }
    QString number = makeControlNumber(siteText, dateText);
    const int store = int(control->field->getStore());
    if (store > 0 && number.size() > store)
        number = number.right(store);
    if (number.toLongLong() == controlText.toLongLong())
        return;
    control->assignValue(next == control ? number : QString());
    announce();
}

void followTextEditorHeight(FieldWidget *widget)
{
    ZTtextWidget *editor = widget->textEditor;
    if (!editor || editor->expandHeight <= 0)
        return;
    if (editor->verticalScrollBar()->isVisible() || widget->keepExpanded)
        Q_EMIT editor->ResizeHeight(editor->expandHeight);
    else if (!editor->hasFocus())
        Q_EMIT editor->ResizeHeight(0);
}

void refreshHistoryWindow()
{
    FieldHistoryWindow *history = auditForm();
    if (!history || !history->isShown())
        return;
    if (history->autoLoadActive(true))
        history->toggleHistory();
    else if (!history->autoLoadActive(false) && history->historyToggleChecked())
        history->resetFieldHistory();
}

} // namespace

bool changeCurrentField(FieldWidget *next, int exitMode, bool runExitChecks)
{
    FieldWidget *old = currentFieldWidget();
    if (old && next && old->objectName() == next->objectName()) {
        // Another box of the same choice group, or the same field.
        setFieldEnterArmed(false);
        old->updateDateButton(true);
        return true;
    }
    if (!finishFieldEdit(exitMode != 0, false, fieldWidgetsPendingState() == 0))
        return false;
    if (!fieldSelectionHeld()) {
        setWidgetStateFlagA(true);
        setFieldEnterArmed(true);
    }
    if (runExitChecks && !runExitEditChecks(nullptr, true))
        return false;
    FieldPageCanvas *canvas = currentDataWidget();
    if (old && canvas && old->pendingChange && !old->ecPendingChange) {
        old->pendingChange = false;
        old->ecPendingChange = false;
        canvas->takePendingChange(old, true, false);
    }
    setCurrentFieldWidget(next);
    if (next) {
        setCurrentFieldNumber(next->field ? next->field->getNumber(true) : 0);
        const bool checkChange = next->ecPendingChange;
        next->pendingChange = false;
        next->ecPendingChange = false;
        if (checkChange) {
            next->modified = true;
            Q_EMIT next->ValueChanged(next);
        }
        fillControlNumber(next, canvas);
    }
    if (old && old->widgetType == FieldWidget::TextBox && old->textEditor)
        collapseTextEditor(old->textEditor);
    else if (old)
        old->update();
    setHighlightedFieldWidget(next);
    if (next && next->widgetType == FieldWidget::TextBox && next->textEditor)
        next->textEditor->setExpanded(true);
    else if (next)
        next->update();
    if (canvas && canvas->canvasWidget())
        canvas->canvasWidget()->update();
    if (next) {
        next->updateDateButton(true);
        followTextEditorHeight(next);
    }
    refreshHistoryWindow();
    return true;
}

void setFocusHighlight(FieldWidget *widget, bool on)
{
    FieldWidget *target = widget ? widget : currentFieldWidget();
    setHighlightedFieldWidget(on ? target : nullptr);
    if (!target)
        return;
    if (target->widgetType == FieldWidget::TextBox && target->textEditor) {
        if (!on)
            collapseTextEditor(target->textEditor);
        target->textEditor->setExpanded(on);
        return;
    }
    target->repaint();
}

bool isOtherNamedWindowActive()
{
    const QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() && active->isWindow() && !active->objectName().isEmpty()
        && active->objectName() != QLatin1String("iNimbrelMainWindow");
}
