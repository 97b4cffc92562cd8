// Field evaluation in the record view: the page's outstanding problems are
// counted after every change and reported to the record data tab; the
// plate-level edit checks run when a page is shown and before it is saved;
// missing-value codes are set and removed on the selected field.
#include "recordview/imgview.h"

#include "fields/fieldtriggers.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "menus/datamenu.h"
#include "model/field.h"
#include "model/study.h"
#include "recordview/datawidget.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

namespace {

bool isLeftOutOfCounts(const FieldWidget *widget)
{
    return widget->displayMode == 2 || widget->displayMode == 3 || (widget->field && widget->field->getBlinded() == 2)
        || !widget->isInputEnabled();
}

} // namespace

FieldWidget *ImgView::selectedFieldWidget = nullptr;

void ImgView::countProblems(bool withPrompt)
{
    m_illegal = m_openQueries = m_missing = m_rejected = 0;
    if (!m_canvas || !m_loaded || m_loaded->fieldCount() == 0)
        return;
    if (withPrompt && m_selectionHandling && modified) {
        promptQueryReplies(tr("Change to legal value"), 3);
        if (selectedFieldWidget)
            slotFieldSelected(selectedFieldWidget);
    }
    if (selectedFieldWidget && m_canvas->fieldWidgets().contains(selectedFieldWidget))
        FieldWidget::updateQcMarker(selectedFieldWidget, m_loaded.data());
    m_openQueries = m_loaded->countOpenQueries();
    QList<RSN_record *> reasons;
    m_loaded->mergedReasons(reasons);
    for (const RSN_record *reason : std::as_const(reasons)) {
        if (reason->status == 2)
            ++m_rejected;
    }
    for (const FieldWidget *widget : m_canvas->fieldWidgets()) {
        if (isLeftOutOfCounts(widget))
            continue;
        if (widget->illegalMark)
            ++m_illegal;
        else if (widget->field && widget->field->isRequired() && widget->isBlank() && !widget->isMarkedMissing())
            ++m_missing;
    }
}

void ImgView::sendEvaluation()
{
    if (!m_canvas || !m_loaded || m_loaded->fieldCount() == 0)
        return;
    bool changed = modified;
    const bool comparing = m_mode == 4 && m_canvas->remainingCount() > 0;
    if (comparing || !modified) {
        if (m_mode != 3 && m_mode != 4)
            return;
        changed = false;
    }
    Q_EMIT ValueChanged(m_loaded.data(), m_illegal, m_openQueries, m_missing, m_rejected, changed);
    if (m_mode == 4 && comparing && m_dataMenu)
        m_dataMenu->setPageSaveEnabled(false, false, false, false);
}

void ImgView::slotEvaluateField()
{
    countProblems(true);
    sendEvaluation();
}

void ImgView::slotValueChanged(FieldWidget *widget)
{
    modified = true;
    if (widget) {
        if (!widget->ecSettingValue) {
            selectedFieldWidget = widget;
            slotEvaluateField();
        } else if (widget->modified) {
            slotEvaluateField();
        }
    }
    if (m_canvas)
        m_canvas->update();
}

void ImgView::slotValueChanged(bool changed)
{
    if (changed)
        modified = true;
    slotEvaluateField();
    if (m_canvas)
        m_canvas->update();
}

void ImgView::slotDdeProcessed()
{
    modified = true;
    m_selectionHandling = false;
    slotEvaluateField();
    m_selectionHandling = true;
}

void ImgView::runPlateEnterChecks()
{
    if (!m_study || !m_canvas || !m_loaded || m_loaded->fieldCount() == 0 || m_missed)
        return;
    bool marked = false;
    for (FieldWidget *widget : m_canvas->fieldWidgets()) {
        if (!widget->isInputEnabled())
            continue;
        selectedFieldWidget = widget;
        setWidgetStateFlagA(true);
        if (!runEnterEditChecks(widget, false))
            return;
        if (widget->modified)
            marked = true;
    }
    setWidgetStateFlagC(-1);
    if (marked)
        slotEvaluateField();
}

bool ImgView::runPlateExitChecks()
{
    if (!m_study || !m_canvas || !m_loaded || m_loaded->fieldCount() == 0 || m_missed)
        return true;
    for (FieldWidget *widget : m_canvas->fieldWidgets()) {
        if (!widget->isInputEnabled())
            continue;
        selectedFieldWidget = widget;
        setWidgetStateFlagA(true);
        if (!runExitEditChecks(widget, false))
            return false;
        if (fieldWidgetsFlagC() >= 0)
            return true;
    }
    return true;
}

// Replies to a field's queries are offered through the query reply dialog of
// the query dialogs; without it nothing is offered.
void ImgView::promptQueryReplies(const QString &text, int kind)
{
    FieldWidget *widget = selectedFieldWidget;
    if (!widget || !m_study)
        return;
    bool missing = false;
    const QString now = widget->valueLabel(missing);
    const QString before = widget->entryValueLabel(missing);
    if (now == before)
        return;
    widget->ecSettingValue = false;
    promptFieldQueryReplies(widget, text, kind);
}

void ImgView::promptFieldQueryReplies(FieldWidget *widget, const QString &text, int kind)
{
    Q_UNUSED(text);
    if (!widget || !widget->field || !m_loaded || m_loaded->fieldCount() == 0)
        return;
    QList<QC_record *> queries;
    m_loaded->queriesOfField(queries, widget->field->getNumber(true));
    for (const QC_record *query : std::as_const(queries)) {
        if ((kind == 3 || kind == 4)
            && (query->refax == 1 || query->usage == 2 || query->status == 0
                || (query->categoryIndex() != 1 && query->categoryIndex() != 2)))
            continue;
        // The reply dialog is the query dialogs' part; nothing to show here yet.
    }
}

void ImgView::slotNewQuery(FieldWidget *fw, QC_record *qc)
{
    Q_UNUSED(fw);
    if (!qc || !m_edit)
        return;
    if (selectedFieldWidget)
        selectedFieldWidget->advanceEntryValue();
    m_edit->addQuery(qc);
    m_selectionHandling = false;
    modified = true;
    slotEvaluateField();
    if (m_canvas)
        m_canvas->update();
    m_selectionHandling = true;
    slotFieldSelected(selectedFieldWidget);
    Q_EMIT PanelField(selectedFieldWidget, m_loaded.data(), true);
}

void ImgView::slotResolveQueryByReason(FieldWidget *w)
{
    if (w && !w->ecSettingValue && m_loaded && m_loaded->fieldCount() > 0)
        promptFieldQueryReplies(w, tr("Added reason"), 2);
}

void ImgView::slotDeleteMissingValue()
{
    slotFieldMarkMissing(tr("No Code"));
}

void ImgView::slotFieldMarkMissing(const QString &mcode_name)
{
    FieldWidget *widget = selectedFieldWidget;
    if (!widget || !m_study)
        return;
    const bool wasBlank = widget->isBlank();
    const bool hadCode = widget->isMarkedMissing();
    widget->advanceEntryValue();
    widget->assignValue(QString());
    bool edited = true;
    if (!mcode_name.contains(tr("No Code"))) {
        const QMap<QString, QString> &map = m_study->missingValueMap();
        const QString code = map.key(mcode_name);
        setLastMissingValueCode(code);
        widget->setValueText(code);
        Q_EMIT MissingMessage(mcode_name);
        promptQueryReplies(tr("Added missing value: ") + code, 4);
    } else if (hadCode) {
        widget->setValueText(QString());
        Q_EMIT MissingMessage(QString());
        setSelectedQueriesText(4);
    } else if (wasBlank) {
        edited = false;
    } else {
        promptQueryReplies(tr("Change to blank value"), 3);
    }
    if (!edited)
        return;
    widget->markChanged();
    modified = true;
    slotEvaluateField();
    if (m_canvas)
        m_canvas->update();
}

void ImgView::slotSetLastMissingValue(const QString &mcode)
{
    FieldWidget *widget = selectedFieldWidget;
    if (!m_study || !widget || mcode.isEmpty())
        return;
    const QString label = m_study->missingValueMap().value(mcode);
    widget->assignValue(QString());
    widget->setValueText(mcode);
    Q_EMIT MissingMessage(label);
    promptQueryReplies(tr("Added missing value: ") + mcode, 4);
    widget->markChanged();
    modified = true;
    slotEvaluateField();
    if (m_canvas)
        m_canvas->update();
}

void ImgView::setSelectedQueriesText(int kind)
{
    FieldWidget *widget = selectedFieldWidget;
    if (!widget || !widget->field || !m_edit || m_edit->fieldCount() == 0 || kind == 1)
        return;
    QList<QC_record *> queries;
    m_edit->queriesOfField(queries, widget->field->getNumber(true));
    bool missing = false;
    const QString label = widget->valueLabel(missing);
    for (QC_record *query : std::as_const(queries)) {
        if (!query->dialogMark)
            continue;
        const QC_record *kept = m_loaded ? m_loaded->findQuery(query->field, query->category()) : nullptr;
        query->status = kept ? kept->status : 1;
        query->fieldValue = label;
    }
}

