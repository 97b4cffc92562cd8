// Record values on the page canvas, and the progress of a double data entry.
#include "recordview/datawidget.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/webfield.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "model/codemaps.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "recordview/pagerights.h"
#include "records/record.h"

#include <QSignalBlocker>

namespace {

// Changing an editor's rights restyles it: done only when they change.
void setAccess(FieldWidget *widget, int level)
{
    if (widget->accessLevel != level)
        widget->setAccessLevel(level);
}

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

int DataWidget::keyWidth(const Field *field)
{
    QString format = field->getFormat();
    if (field->getNumber(true) == 6 && field->plate() && field->plate()->number() == 501)
        format.remove(QLatin1Char('-'));
    return format.isEmpty() ? int(field->getStore()) : int(format.size());
}

QString DataWidget::padKey(const QString &value, int width)
{
    if (width <= 0)
        return value;
    QString padded = value.rightJustified(width, QLatin1Char('0'));
    while (padded.size() > width && padded.startsWith(QLatin1Char('0')))
        padded.remove(0, 1);
    return padded;
}

int DataWidget::permissionState(bool readOnly) const
{
    if (readOnly || !m_study)
        return 0;
    bool write = false;
    bool modify = false;
    PageRights::dataRights(m_study->permissions(), m_record.data(), entryMode, entryLevel, &write, &modify);
    return write ? 2 : (modify ? 1 : 0);
}

void DataWidget::setRecord(Record *record, bool readOnly, bool ownsFocus)
{
    Q_UNUSED(ownsFocus);
    m_changeReport.clear();
    m_record = record;
    setCurrentFieldOwner(record, this, 1);
    setReasonMode(entryLevel);
    setEntryMode(entryMode);
    if (!m_plate || !record || record->fieldCount() == 0 || int(record->plateNumber()) != m_plate->number())
        return;
    const int permission = permissionState(readOnly);
    FieldWidget *firstReported = nullptr;
    {
        // Putting the stored values in is no edit: the page hears of no change.
        const QSignalBlocker blocker(this);
        for (FieldWidget *widget : std::as_const(m_fields))
            loadFieldValue(widget, readOnly ? -1 : permission, &firstReported);
    }
    if (firstReported)
        Q_EMIT ValueChanged(firstReported);
}

void DataWidget::loadFieldValue(FieldWidget *widget, int permission, FieldWidget **firstReported)
{
    const Field *field = widget->field;
    if (!field)
        return;
    const int number = field->getNumber(true);
    QString value = number == 5 && m_plate->hasFixedVisit() ? QString::number(m_plate->fixedVisit())
                                                            : m_record->field(number);
    widget->storedValue.clear();
    widget->storedMissing.clear();
    widget->missingCode.clear();
    widget->setEntryValue(QString());
    const bool doubleEntry = entryMode == 4 && !widget->isKeyField() && widget->isInputEnabled()
        && widget->displayMode != 2;
    const QMap<QString, QString> &missingMap = m_study->missingValueMap();
    const bool missingCode = !value.isEmpty() && isMissingValueCode(missingMap, value)
        && !(widget->hasConstantValue() && field->getConstantValue() != value);
    if (value.isEmpty()) {
        widget->resetValue(false, false);
    } else if (missingCode) {
        widget->assignValue(QString());
        widget->setStoredValue(QString(), value);
        widget->missingCode = value;
        if (doubleEntry) {
            widget->setValueText(QString());
            widget->missingCode.clear();
            widget->setEntryValue(value);
        }
    } else {
        if (number == 5 || number == 6) {
            value = padKey(value, keyWidth(field));
        }
        const int access = widget->accessLevel;
        setAccess(widget, 0);
        const QString warning = widget->assignValue(value);
        if (widget->textEditor) {
            const QSignalBlocker blocker(widget->textEditor);
            QTextCursor cursor = widget->textEditor->textCursor();
            cursor.setPosition(0);
            widget->textEditor->setTextCursor(cursor);
        }
        if (!doubleEntry && !warning.isEmpty()) {
            bool isMissing = false;
            const QString current = widget->value();
            m_changeReport += QStringLiteral("<br><b>Field %1 %2</b>: %3<br><b>database value</b>: %4"
                                             "<br><b>modified value</b>: %5")
                                  .arg(number + 1)
                                  .arg(escapeHtml(field->getExpandedDescription(true)), escapeHtml(warning),
                                       escapeHtml(value),
                                       current.isEmpty() ? tr("(none)") : escapeHtml(current));
            if (widget->widgetType == FieldWidget::ChoiceBoxes || widget->widgetType == FieldWidget::CheckBox
                || widget->widgetType == FieldWidget::ComboBox)
                m_changeReport += QStringLiteral(" (%1)<br>").arg(escapeHtml(widget->valueLabel(isMissing)));
            else
                m_changeReport += QStringLiteral("<br>");
            if (!*firstReported)
                *firstReported = widget;
        }
        widget->setStoredValue(widget->value(), QString());
        if (doubleEntry) {
            widget->assignValue(QString());
            widget->blankAtLoad = false;
            widget->setEntryValue(widget->value());
        } else {
            const QString current = widget->value();
            widget->illegalMark = !current.isEmpty() && !widget->isLegalValue(current);
            widget->illegalAtLoad = widget->illegalMark;
            if (widget->lineEditor)
                widget->lineEditor->setCursorPosition(0);
        }
        setAccess(widget, permission >= 0 ? permission : access);
    }
    if (!doubleEntry) {
        widget->setEntryValue(widget->missingCode.isEmpty() ? widget->value() : widget->missingCode);
        widget->blankAtLoad = widget->isBlank();
    }
    widget->setModified(false);
    FieldWidget::updateQcMarker(widget, m_record.data());
}

void DataWidget::refreshRecord(const QString &visitText, bool readOnly, bool resetFocus)
{
    m_changeReport.clear();
    if (!webLayout && !m_triggerEntry && m_plate)
        imageName = backgroundNameFor(m_plate->number(), visitText);
    if (webLayout) {
        numberWebRows();
        slotWebFieldVisibleChanged();
    }
    const QSignalBlocker blocker(this);
    for (FieldWidget *widget : std::as_const(m_fields)) {
        // The values follow with the record (setRecord, which also clears the
        // fields the record leaves empty), and so do the rights.
        if (readOnly)
            setAccess(widget, 0);
        if (widget->field && widget->field->getNumber(true) == 6)
            widget->setEditorToolTip(canvasMode == ImageReviewMode
                                         ? tr("Select Plate-Change Barcode/Keys to change subject ID.")
                                         : QString());
    }
    if (resetFocus) {
        currentIndex = 0;
        currentEditor = nullptr;
        resetFieldFocusState();
    }
    if (!m_triggerEntry)
        loadPageImage();
}

// ---- double data entry --------------------------------------------------------------------

void DataWidget::prepareDoubleEntry()
{
    ddeRemaining.clear();
    ddeDone = false;
    for (FieldWidget *widget : std::as_const(m_fields)) {
        if (widget->isKeyField())
            continue;
        if (widget->isInputEnabled() && widget->displayMode != 2)
            ddeRemaining.append(widget);
        else
            widget->setDdeOutcome(6);
    }
}

void DataWidget::fieldProcessed(FieldWidget *widget)
{
    ddeRemaining.removeAll(widget);
    if (!ddeDone && ddeRemaining.isEmpty()) {
        ddeDone = true;
        Q_EMIT DdeProcessed();
    }
}

void DataWidget::markSkipped(int index, bool byEditCheck)
{
    if (ddeRemaining.isEmpty() || index < 0 || index >= m_fields.size())
        return;
    FieldWidget *widget = m_fields.at(index);
    widget->setDdeOutcome(byEditCheck ? 4 : 5);
    fieldProcessed(widget);
}

QString DataWidget::doubleEntryReport() const
{
    QList<FieldWidget *> processed;
    for (FieldWidget *widget : m_fields) {
        if (!widget->isKeyField() && !ddeRemaining.contains(widget))
            processed.append(widget);
    }
    const auto describe = [](const FieldWidget *widget) {
        return widget->field ? widget->field->getExpandedDescription(true).toHtmlEscaped() : QString();
    };
    QString report;
    const int remaining = int(ddeRemaining.size());
    if (remaining > 0) {
        report = tr("<b>%1&nbsp;Fields remain to be processed:</b><br><br>").arg(remaining);
        for (const FieldWidget *widget : ddeRemaining)
            report += QStringLiteral("&nbsp;&nbsp;") + describe(widget) + QStringLiteral("<br>");
        if (!processed.isEmpty())
            report += tr("<br><b>%1&nbsp;Fields already processed:</b><br><br>").arg(processed.size());
    } else {
        report = tr("<b>All fields have been processed:</b><br><br>");
    }
    QStringList groups[4];
    for (const FieldWidget *widget : std::as_const(processed)) {
        const int outcome = widget->doubleEntryOutcome();
        const QString entry = QStringLiteral("&nbsp;&nbsp;") + describe(widget);
        if (outcome >= 1 && outcome <= 3)
            groups[outcome - 1] << entry + QStringLiteral("<br>");
        else if (outcome == 4)
            groups[3] << entry + tr(" (by edit checks)<br>");
        else if (outcome == 5)
            groups[3] << entry + tr(" (by pattern)<br>");
    }
    const QString headings[4] = {tr("&nbsp;No changes:</b><br>"), tr("&nbsp;Old values selected:</b><br>"),
                                 tr("&nbsp;New values entered:</b><br>"), tr("&nbsp;Skipped:</b><br>")};
    for (int i = 0; i < 4; ++i) {
        if (groups[i].isEmpty())
            continue;
        report += QStringLiteral("&nbsp;<b>") + QString::number(groups[i].size()) + headings[i]
            + groups[i].join(QString())
            + QStringLiteral("<br>");
    }
    return report;
}
