// The focus movement of the page canvas: which field widget the keyboard
// focus goes to when a field is left with a movement key, when the owner asks
// for a field, and when an edit check asks to move. The order is the field
// widget list, never the page's geometry.
#include "recordview/datawidget.h"

#include "fields/fieldfocus.h"
#include "fields/fieldtriggers.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/zttextwidget.h"
#include "model/field.h"
#include "widgets/mesgform.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>

bool DataWidget::isEligible(const FieldWidget *widget) const
{
    return widget && widget->isInputEnabled() && widget->displayMode != 2;
}

bool DataWidget::isProblemField(const FieldWidget *widget) const
{
    const int state = widget->colorState();
    return widget->illegalMark || widget->requiredMark || state == 3 || state == 4;
}

bool DataWidget::exitRequested() const
{
    return applyEditCheckExitRequest(false);
}

void DataWidget::clearEditorSelection()
{
    if (auto *line = qobject_cast<QLineEdit *>(currentEditor.data())) {
        line->deselect();
    } else if (auto *text = qobject_cast<QTextEdit *>(currentEditor.data())) {
        QTextCursor cursor = text->textCursor();
        cursor.clearSelection();
        text->setTextCursor(cursor);
    }
}

int DataWidget::nextIndexForward(int start) const
{
    for (int i = qMax(start, 0); i < m_fields.size(); ++i) {
        if (isEligible(m_fields.at(i)))
            return i;
    }
    return -1;
}

void DataWidget::slotMoveFocus(int direction)
{
    QWidget *focus = QApplication::focusWidget();
    const bool selectAfterwards = direction == 0 && !currentFieldWidget();
    if (exitRequested())
        return;
    if (focus && (focus->parentWidget() == this || webLayout) && !m_fields.isEmpty()) {
        for (int i = 0; i < m_fields.size(); ++i) {
            QWidget *editor = m_fields.at(i)->editorWidget();
            if (editor && editor->objectName() == focus->objectName()) {
                Q_EMIT FieldSelected(m_fields.at(i));
                currentIndex = i;
                currentEditor = editor;
                if (direction != 0 && ecFocusMoved()) {
                    setEcFocusMoved(false);
                    return;
                }
                break;
            }
        }
    }
    if (ecFocusMoved())
        return;

    switch (direction) {
    case 2:
    case -2: {
        const bool any = std::any_of(m_fields.cbegin(), m_fields.cend(),
                                     [this](const FieldWidget *w) { return isEligible(w) && isProblemField(w); });
        if (!any) {
            showInformation(this, tr("%1 - Problem Field").arg(QStringLiteral("ZTbrowse")),
                            QStringLiteral("<br>") + tr("No problem fields on this page."));
            return;
        }
        const int n = int(m_fields.size());
        const int step = direction > 0 ? 1 : -1;
        for (int k = 1; k <= n; ++k) {
            const int i = ((currentIndex + step * k) % n + n) % n;
            if (isEligible(m_fields.at(i)) && isProblemField(m_fields.at(i))) {
                currentIndex = i;
                break;
            }
        }
        break;
    }
    case 1: {
        int start = currentIndex + 1;
        FieldWidget *current = fieldWidgetAt(currentIndex);
        if (current && current->field && current->field->getSkipTo() > 0 && current->isSkipConditionMet()) {
            const int skip = current->field->getSkipTo();
            if (entryMode == 4) {
                for (int i = start; i < start + skip && i < m_fields.size(); ++i)
                    markSkipped(i, false);
            }
            start += skip;
        }
        const int found = nextIndexForward(start);
        if (found < 0) {
            Q_EMIT FocusOutLastField();
            repaint();
            return;
        }
        currentIndex = found;
        break;
    }
    case -1: {
        int found = -1;
        for (int i = qMin(currentIndex - 1, int(m_fields.size()) - 1); i >= 0; --i) {
            if (isEligible(m_fields.at(i))) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            Q_EMIT FocusOutFirstField();
            repaint();
            return;
        }
        currentIndex = found;
        break;
    }
    default:
        if (focus)
            currentEditor = focus;
        if (!selectAfterwards)
            return;
        if (currentIndex > 0)
            currentIndex = 0;
        break;
    }

    if (currentIndex < 0 || currentIndex >= m_fields.size())
        return;
    QWidget *editor = m_fields.at(currentIndex)->editorWidget();
    if (!editor && (direction == 1 || direction == -1)) {
        const int n = int(m_fields.size());
        int at = currentIndex;
        bool wrapped = false;
        while (!editor) {
            at += direction;
            if (at >= n || at < 0) {
                if (wrapped)
                    break;
                wrapped = true;
                at = at >= n ? 0 : n - 1;
            }
            editor = m_fields.at(at)->editorWidget();
            if (editor)
                currentIndex = at;
        }
    }
    FieldWidget *target = m_fields.at(currentIndex);
    if (!changeCurrentField(target, 0, false))
        return;
    if (editor) {
        editor->setFocus(Qt::OtherFocusReason);
        currentEditor = editor;
        Q_EMIT FocusWidgetChanged(target);
    }
    if (selectAfterwards)
        Q_EMIT FieldSelected(target);
    if (!runEnterEditChecks(target, true))
        return;
    if (ecFocusMoved())
        setEcFocusMoved(false);
}

// Makes the widget at the index current and gives its editor the focus; the
// answer is what the field-entry checks say.
bool DataWidget::placeFocus(int index, bool emitSelectedWhenUnfocused)
{
    FieldWidget *widget = fieldWidgetAt(index);
    if (!widget)
        return false;
    if (!changeCurrentField(widget, 0, false))
        return false;
    currentIndex = index;
    currentEditor = widget->editorWidget();
    if (currentEditor) {
        currentEditor->setFocus(Qt::OtherFocusReason);
        if (emitSelectedWhenUnfocused && !currentEditor->hasFocus())
            Q_EMIT FieldSelected(widget);
    }
    Q_EMIT FocusWidgetChanged(widget);
    return runEnterEditChecks(widget, true);
}

bool DataWidget::focusFirstField(int fieldNumber)
{
    int index = -1;
    FieldWidget *widget = fieldNumber >= 0 ? fieldWidgetForNumber(fieldNumber, &index) : nullptr;
    if (!widget || !isEligible(widget))
        index = 0;
    if (exitRequested())
        return false;
    if (pendingFocusIndex >= 0)
        index = pendingFocusIndex;
    pendingFocusIndex = -1;
    if (index >= m_fields.size())
        return false;
    return placeFocus(index, false);
}

bool DataWidget::focusIndex(int index)
{
    if (exitRequested())
        return false;
    if (pendingFocusIndex >= 0)
        index = pendingFocusIndex;
    pendingFocusIndex = -1;
    if (index < 0 || index >= m_fields.size())
        return false;
    return placeFocus(index, false);
}

bool DataWidget::focusFieldNumber(int fieldNumber)
{
    if (exitRequested())
        return false;
    clearEditorSelection();
    int index = -1;
    FieldWidget *widget = fieldWidgetForNumber(fieldNumber, &index);
    if (!widget)
        return false;
    if (widget->displayMode == 2 && index > 0) {
        for (int i = index - 1; i >= 0; --i) {
            if (isEligible(m_fields.at(i))) {
                index = i;
                break;
            }
        }
    }
    return placeFocus(index, true);
}

int DataWidget::moveToField(int fieldNumber, int direction)
{
    if (exitRequested() || !m_study || !m_plate)
        return 0;
    setEcFocusMoved(true);
    clearEditorSelection();
    int index = -1;
    FieldWidget *widget = fieldWidgetForNumber(fieldNumber, &index);
    if (widget && !isEligible(widget)) {
        const int step = direction > 0 ? 1 : -1;
        int found = -1;
        for (int i = index + step; i >= 0 && i < m_fields.size(); i += step) {
            if (isEligible(m_fields.at(i))) {
                found = i;
                break;
            }
        }
        index = found;
        widget = fieldWidgetAt(found);
    }
    if (!widget) {
        if (entryMode == 4) {
            for (int i = currentIndex + 1; i < m_fields.size(); ++i)
                markSkipped(i, true);
        }
        Q_EMIT FocusOutLastField();
        repaint();
        return fieldNumber;
    }
    if (!changeCurrentField(widget, 0, false))
        return 0;
    pendingFocusIndex = direction == 0 ? index : -1;
    if (entryMode == 4 && direction != 0) {
        for (int i = qMin(currentIndex, index) + 1; i < qMax(currentIndex, index); ++i)
            markSkipped(i, true);
    }
    currentIndex = index;
    currentEditor = widget->editorWidget();
    if (currentEditor) {
        currentEditor->setFocus(Qt::OtherFocusReason);
        if (!currentEditor->hasFocus())
            Q_EMIT FieldSelected(widget);
    }
    Q_EMIT FocusWidgetChanged(widget);
    if (!runEnterEditChecks(widget, true))
        return 0;
    setEcFocusMoved(true);
    return widget->field ? widget->field->getNumber(true) : 0;
}
