// Leaving a field: the double-entry comparison, the reason for a data change
// and the fitting of the value, and the change tests of the edit-check host.
#include "fields/fieldexit.h"

#include "fields/doubleentrydialog.h"
#include "fields/fieldpagecanvas.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/metapanelgate.h"
#include "fields/reasondialog.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "model/codemaps.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/fielddata.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QApplication>

namespace {

bool isCoded(const FieldWidget *widget)
{
    return widget->widgetType == FieldWidget::ChoiceBoxes || widget->widgetType == FieldWidget::CheckBox
        || widget->widgetType == FieldWidget::ComboBox;
}

QString missingLabel(const Study *study, const QString &code)
{
    return study->missingValueMap().value(code, code);
}

bool sameNumber(const QString &a, const QString &b)
{
    bool aIsNumber = false;
    bool bIsNumber = false;
    const double x = a.toDouble(&aIsNumber);
    const double y = b.toDouble(&bIsNumber);
    return aIsNumber && bIsNumber && x == y;
}

void giveFocusBack(FieldWidget *widget)
{
    if (QWidget *editor = widget->editorWidget())
        editor->setFocus(Qt::OtherFocusReason);
}

// The second pass of double data entry: the typed value against the first
// entry. False when the user cancels the comparison.
bool compareDoubleEntry(FieldWidget *widget, Record *record, const Study *study, bool *keptNewValue)
{
    DoubleEntryDialog *dialog = doubleEntryDialog();
    bool firstMissing = false;
    QString first = widget->storedValueLabel(firstMissing);
    if (firstMissing)
        first = missingLabel(study, first);
    bool secondMissing = false;
    QString second = widget->valueLabel(secondMissing);
    if (secondMissing) {
        second = missingLabel(study, second);
    } else if (widget->field && !second.isEmpty() && !isCoded(widget)) {
        FieldData stored(widget->widgetType, widget->field->getNumber(true), 0);
        stored.study = const_cast<Study *>(study);
        stored.plate = widget->field->plate();
        stored.field = widget->field;
        stored.record = record;
        int status = 0;
        const QString decoded = stored.checkValue(second, status);
        if (!decoded.isEmpty())
            second = decoded;
    }
    if (!firstMissing
        && (widget->widgetType == FieldWidget::NumberLine || widget->widgetType == FieldWidget::Scale)
        && sameNumber(first, second)) {
        // 1.50 typed over 1.5: the same number, the first entry stays.
        widget->revertToStored();
        second = first;
    }
    if (first == second) {
        widget->ddeOutcome = 1;
    } else {
        QApplication::beep();
        const QString description = widget->field ? widget->field->getExpandedDescription() : QString();
        switch (dialog->compareEntries(description, first, second)) {
        case 1:
            widget->revertToStored();
            widget->ddeOutcome = 2;
            dialog->announceOldValueKept(widget, record);
            break;
        case 2:
            widget->ddeOutcome = 3;
            widget->changedSinceEntry = true;
            *keptNewValue = true;
            break;
        default:
            giveFocusBack(widget);
            return false;
        }
    }
    if (FieldPageCanvas *canvas = currentDataWidget())
        canvas->markDoubleEntryDone(widget);
    return true;
}

bool applyMetaPanel()
{
    FieldPageCanvas *canvas = currentDataWidget();
    if (!canvas)
        return true;
    MetaPanelGate *gate = nullptr;
    if (canvas->pageMode() == 0)
        gate = recordNavigator();
    else if (canvas->pageMode() == 1)
        gate = imageNavigator();
    return !gate || gate->applyMetaPanelEdits();
}

// The value is brought into its format: a Time, a Number, or a Number
// written with ":".
void normalizeValue(FieldWidget *widget)
{
    if (widget->isMarkedMissing() || !widget->field)
        return;
    const QString format = widget->field->getFormat();
    const bool timeLike = widget->widgetType == FieldWidget::NumberLine
        || widget->widgetType == FieldWidget::TimeLine
        || (widget->field->getType() == Field::Number && format.contains(QLatin1Char(':')));
    if (!timeLike)
        return;
    const QString value = widget->value();
    const bool lengthDiffers = !format.isEmpty() && !value.isEmpty() && format.size() != value.size();
    const bool signWanted = !value.isEmpty() && value.at(0).isDigit() && format.startsWith(QLatin1Char('S'));
    if (lengthDiffers || signWanted) {
        widget->assignValue(value);
        widget->advanceEntryValue();
    }
}

void cleanUp(FieldWidget *widget)
{
    widget->changedSinceEntry = false;
    if (widget->lineEditor)
        widget->lineEditor->deselect();
    if (widget->textEditor) {
        QTextCursor cursor = widget->textEditor->textCursor();
        cursor.clearSelection();
        cursor.setPosition(0);
        widget->textEditor->setTextCursor(cursor);
    }
    normalizeValue(widget);
    if (widget->pendingChange) {
        widget->pendingChange = false;
        widget->ecPendingChange = false;
        widget->modified = true;
        Q_EMIT widget->ValueChanged(widget);
    }
}

} // namespace

bool finishFieldEdit(bool check, bool clearFlag, bool allowDde)
{
    FieldWidget *widget = currentFieldWidget();
    Record *record = currentRecord();
    const Study *study = currentStudy();
    if (check && widget && record && study) {
        if (!applyMetaPanel())
            return false;
        bool keptNewValue = false;
        if (entryMode() == 4 && allowDde && doubleEntryDialog() && !widget->isKeyField()
            && !compareDoubleEntry(widget, record, study, &keptNewValue))
            return false;
        ReasonDialog *dialog = reasonDialog();
        if (dialog && widget->isReasonRequired()) {
            const int result = dialog->askReason(widget, record, entryMode(), reasonMode());
            if (result != 1 && result != 2) {
                giveFocusBack(widget);
                return false;
            }
        }
        if (keptNewValue)
            widget->advanceEntryValue();
    }
    if (widget)
        cleanUp(widget);
    if (widget)
        FieldWidget::updateQcMarker(widget, record);
    if (clearFlag)
        setFieldSelectionHeld(false);
    setEditCheckFieldHelp(QString());
    if (!widget)
        return true;
    widget->updateDateButton(false);
    if (widget->textEditor && widget->textEditor->expandHeight > 0 && !widget->textEditor->hasFocus())
        Q_EMIT widget->textEditor->ResizeHeight(0);
    return true;
}

// ---- the reason rule and the change tests ----------------------------------------------

bool FieldWidget::isReasonRequired() const
{
    if (isKeyField() || !field)
        return false;
    if (!changedSinceEntry || value() == entryValue)
        return false;
    const Study *study = currentStudy();
    const Record *record = currentRecord();
    if (!study || !record || record->fieldCount() == 0)
        return false;
    const RecordKey key {record->subjectId(), int(record->visitNumber()), int(record->plateNumber())};
    const int level = record->validationLevel();
    const int checkLevel = entryMode() == 1 ? level : reasonMode();
    if (key.plate == 501) {
        const Plate *plate = study->getPlate(501);
        if (!plate || plate->isControlNumberPlate())
            return false;
    }
    const int number = field->getNumber(true);
    const RSN_record *merged = record->findReason(number, false);
    const RSN_record *own = record->findReason(number, true);
    const EdcUserPerm *permissions = study->permissions();
    if (merged && merged->status != 4) {
        return !own || own->status == 4
            || (permissions && permissions->canModifyReason(key.subject, key.visit, key.plate, level, checkLevel));
    }
    if (reasonsOff || record->isNew || isReasonSuppressed())
        return false;
    if (!permissions || !permissions->canCreateReason(key.subject, key.visit, key.plate, checkLevel))
        return false;
    const bool blankWhenShown = blankAtLoad && storedMissing.isEmpty();
    switch (study->autoReason()) {
    case 1:
        return false;
    case 2:
        return !(blankWhenShown && study->reasonIfNonBlank()) && level >= study->reasonLevel();
    case 0:
        return field->getReasonLevel() > 0 && level >= field->getReasonLevel()
            && !(blankWhenShown && field->getReasonIfNonBlank());
    default:
        return true;
    }
}

bool FieldWidget::differsFromSaved() const
{
    bool savedIsMissing = false;
    bool currentIsMissing = false;
    const QString saved = savedValueLabel(savedIsMissing);
    const QString current = valueLabel(currentIsMissing);
    if (savedIsMissing != currentIsMissing)
        return true;
    if (saved == current)
        return false;
    if (!savedIsMissing && !saved.isEmpty() && !current.isEmpty() && field && field->getType() == Field::Number
        && hasPlainNumberFormat())
        return !sameNumber(saved, current);
    return true;
}

bool FieldWidget::differsFrom(const QString &text) const
{
    const Study *study = currentStudy();
    if (!study)
        return false;
    const QString current = value();
    if (current == text)
        return false;
    if (current.isEmpty() || text.isEmpty())
        return true;
    const QMap<QString, QString> &codes = study->missingValueMap();
    if (isMissingValueCode(codes, current) || isMissingValueCode(codes, text))
        return true;
    if (field && field->getType() == Field::Number && hasPlainNumberFormat())
        return !sameNumber(current, text);
    return true;
}
